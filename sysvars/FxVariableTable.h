#pragma once
// The one table of the program's system variables. Every row is
//   X(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)
// ID      the variable id: the place of its accessors and the opcode of its undo records.
// NAME    the variable's name as registered by name, and the stem of its accessors.
// Type    the value type.
// DEFAULT the value the owner assigns on construction; {} where the owner assigns none.
// LOAD    where the value persists: PerDrawing for the variables a drawing database holds.
// CHECK   which new values a setter accepts: Any, NonNegative, ZeroOrOne, Range(low, high) with
//         both ends included, OpenableId (an object id that opens for read).
// GET     how the owner's getter reads it: Stored (the member's value), Impl (a hand-written
//         Get<NAME>Impl), Quasi (the SDK's saved getter, else the member), Sdk (the SDK's saved
//         getter as a bool, off when the SDK fails).
// SET     how the owner's setter writes it: Standard (compare, check, notify, record, store),
//         Impl (a hand-written Set<NAME>Impl), Quasi (the SDK's saved setter, else Standard).
// BYNAME  RW, or RO when the dictionary entry gets no setter.
// UNDO    Replay when an undo record of the id sets the variable back, NoReplay when it is ignored.
//
// Each group is one macro, in id order. The groups that later come here (host variables, the SDK
// registry variables the host keeps) use the same columns.

// Per-drawing variables, ids 4098 to 4130.
#define FX_SYSVARS_DRAWING(X)                                                                                \
    X(4098, ERRNO, short, 0, PerDrawing, Any, Stored, Impl, RW, Replay)                                      \
    X(4099, CIRCLERAD, double, 0.0, PerDrawing, NonNegative, Stored, Standard, RW, Replay)                   \
    X(4100, CMDECHO, short, 1, PerDrawing, ZeroOrOne, Stored, Standard, RW, Replay)                          \
    X(4101, HPANG, double, 0.0, PerDrawing, Range(0.0, 6.283185307179586), Stored, Standard, RW, Replay)     \
    X(4102, HPBOUND, short, 1, PerDrawing, ZeroOrOne, Stored, Standard, RW, Replay)                          \
    X(4103, HPDOUBLE, short, 0, PerDrawing, ZeroOrOne, Stored, Standard, RW, Replay)                         \
    X(4104, HPDRAWORDER, short, 3, PerDrawing, Range(0, 4), Stored, Standard, RW, Replay)                    \
    X(4105, HPNAME, OdString, OdString("ANSI31"), PerDrawing, Any, Stored, Standard, RW, Replay)             \
    X(4106, HPSCALE, double, 1.0, PerDrawing, NonNegative, Stored, Standard, RW, Replay)                     \
    X(4107, HPSPACE, double, 1.0, PerDrawing, NonNegative, Stored, Standard, RW, Replay)                     \
    X(4108, INSNAME, OdString, OdString(), PerDrawing, Any, Stored, Standard, RW, Replay)                    \
    X(4109, LSPALOAD, OdString, OdString(), PerDrawing, Any, Stored, Standard, RW, Replay)                   \
    X(4110, LASTPOINT, OdGePoint3d, OdGePoint3d(0.0, 0.0, 0.0), PerDrawing, Any, Stored, Standard, RW,       \
      Replay)                                                                                                \
    X(4111, OFFSETDIST, double, 1.0, PerDrawing, Any, Stored, Standard, RW, Replay)                          \
    X(4112, DONUTID, double, 0.5, PerDrawing, NonNegative, Stored, Standard, RW, Replay)                     \
    X(4113, DONUTOD, double, 1.0, PerDrawing, NonNegative, Stored, Standard, RW, Replay)                     \
    X(4114, FILLETRAD3D, double, 1.0, PerDrawing, NonNegative, Stored, Standard, RW, Replay)                 \
    X(4115, UNDOCTL, short, 21, PerDrawing, Any, Impl, Impl, RO, Replay)                                     \
    X(4116, AREA, double, 0.0, PerDrawing, Any, Stored, Standard, RO, Replay)                                \
    X(4117, CMDACTIVE, short, 0, PerDrawing, Range(0, 127), Impl, Standard, RO, Replay)                      \
    X(4118, CMDNAMES, OdString, OdString(), PerDrawing, Any, Impl, Standard, RO, Replay)                     \
    X(4119, DIASTAT, short, 0, PerDrawing, Any, Stored, Impl, RO, Replay)                                    \
    X(4120, DISTANCE, double, 0.0, PerDrawing, Any, Stored, Standard, RO, Replay)                            \
    X(4121, HANDLES, short, 1, PerDrawing, Any, Stored, Standard, RO, Replay)                                \
    X(4122, LASTANGLE, double, 0.0, PerDrawing, Any, Stored, Standard, RO, Replay)                           \
    X(4123, LOGFILENAME, OdString, OdString("output.log"), PerDrawing, Any, Stored, Standard, RO, Replay)    \
    X(4124, OPENFORMATVERSION, short, 0, PerDrawing, Any, Impl, Standard, RO, Replay)                        \
    X(4125, PERIMETER, double, 0.0, PerDrawing, Any, Stored, Standard, RO, Replay)                           \
    X(4126, PREVCMD, OdString, OdString(), PerDrawing, Any, Impl, Standard, RO, Replay)                      \
    X(4127, VSMAX, OdGePoint3d, OdGePoint3d(0.0, 0.0, 0.0), PerDrawing, Any, Stored, Standard, RO, Replay)   \
    X(4128, VSMIN, OdGePoint3d, OdGePoint3d(0.0, 0.0, 0.0), PerDrawing, Any, Stored, Standard, RO, Replay)   \
    X(4129, WRITESTAT, short, 1, PerDrawing, ZeroOrOne, Stored, Standard, RO, Replay)                        \
    X(4130, DBMOD, short, 0, PerDrawing, Any, Stored, Impl, RO, Replay)

// View-derived variables, ids 4437 to 4486 with gaps: the SDK computes them from the drawing's
// current view, layout and file; the member keeps a value only for a name the SDK lacks.
#define FX_SYSVARS_VIEW(X)                                                                                   \
    X(4437, BACKZ, double, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                                  \
    X(4438, CTAB, OdDbObjectId, {}, PerDrawing, OpenableId, Quasi, Quasi, RW, Replay)                        \
    X(4439, CPLOTSTYLE, OdString, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                             \
    X(4440, CVPORT, short, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                                    \
    X(4441, DWGNAME, OdString, {}, PerDrawing, Any, Impl, Quasi, RO, NoReplay)                               \
    X(4442, DWGPREFIX, OdString, {}, PerDrawing, Any, Impl, Quasi, RO, NoReplay)                             \
    X(4443, DWGTITLED, bool, {}, PerDrawing, Any, Impl, Quasi, RO, NoReplay)                                 \
    X(4447, FRONTZ, double, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                                 \
    X(4448, GRIDMODE, bool, {}, PerDrawing, ZeroOrOne, Sdk, Quasi, RW, Replay)                               \
    X(4449, GRIDUNIT, OdGePoint2d, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                            \
    X(4455, SNAPANG, double, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                                  \
    X(4456, SNAPBASE, OdGePoint2d, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                            \
    X(4457, SNAPISOPAIR, short, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                               \
    X(4458, SNAPMODE, bool, {}, PerDrawing, ZeroOrOne, Sdk, Quasi, RW, Replay)                               \
    X(4459, SNAPSTYL, bool, {}, PerDrawing, ZeroOrOne, Quasi, Quasi, RW, Replay)                             \
    X(4460, SNAPUNIT, OdGePoint2d, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                            \
    X(4461, SYSCODEPAGE, OdCodePageId, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                      \
    X(4462, TARGET, OdGePoint3d, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                            \
    X(4463, UCSFOLLOW, bool, {}, PerDrawing, ZeroOrOne, Quasi, Quasi, RW, Replay)                            \
    X(4464, UCSICON, short, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                                   \
    X(4465, UCSVP, bool, {}, PerDrawing, ZeroOrOne, Quasi, Quasi, RW, Replay)                                \
    X(4470, VIEWCTR, OdGePoint3d, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                           \
    X(4471, VIEWDIR, OdGeVector3d, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                          \
    X(4472, VIEWMODE, short, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                                \
    X(4473, VIEWSIZE, double, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                               \
    X(4474, VIEWTWIST, double, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                              \
    X(4475, WORLDUCS, short, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                                \
    X(4476, LOGINNAME, OdString, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                            \
    X(4477, DATE, OdDbDate, {}, PerDrawing, Any, Quasi, Quasi, RO, NoReplay)                                 \
    X(4478, PERSPECTIVE, bool, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                                \
    X(4480, IMAGEFRAME, short, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)                                \
    X(4486, OLEFRAME, signed char, {}, PerDrawing, Any, Quasi, Quasi, RW, Replay)

// The variables a drawing database holds, in the order it constructs them.
#define FX_SYSVARS_DATABASE(X) FX_SYSVARS_VIEW(X) FX_SYSVARS_DRAWING(X)
