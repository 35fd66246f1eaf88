#pragma once
// The one table of the program's system variables. Every row is
//   X(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)
// ID      the variable id: the place of its accessors and the opcode of its undo records.
// NAME    the variable's name as registered by name, and the stem of its accessors.
// Type    the value type.
// DEFAULT for a drawing variable, the value the database assigns on construction ({} where it
//         assigns none); for a host variable, the value the settings load gives it when the profile
//         holds no key for it (Fixed: the value every load assigns). Host variables are built
//         zero, false, empty or the origin, never with DEFAULT.
// LOAD    where the value persists: PerDrawing for the variables a drawing database holds; for host
//         variables Stored (read and written straight from the profile), Fixed (never stored, reset
//         by every load) or Setter (the SDK's registry variables, loaded through their setters).
// CHECK   which new values a setter accepts: Any, NonNegative, ZeroOrOne, Range(low, high) with
//         both ends included and compared in the row's own type, OpenableId (an object id that opens for
//         read), LineWeight, AcisOutVersion, SaveFilePath (the named validators of FxVariableChecks.h).
// GET     how the owner's getter reads it: Stored (the member's value), Impl (a hand-written
//         Get<NAME>Impl), Quasi (the SDK's saved getter, else the member), Sdk (the SDK's saved
//         getter as a bool, off when the SDK fails).
// SET     how the owner's setter writes it: Standard (compare, check, notify, record, store),
//         Impl (a hand-written Set<NAME>Impl), Quasi (the SDK's saved setter, else Standard).
// BYNAME  RW, or RO when the dictionary entry gets no setter.
// UNDO    Replay when an undo record of the id sets the variable back, NoReplay when it is ignored.
//
// Each group is one macro, in id order.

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

// The SDK's registry variables that the host services keep for the SDK, ids 4489 to 4538: the SDK
// reads and changes them through the host services' virtual accessors of the same names.
#define FX_SYSVARS_REGISTRY(X)                                                                               \
    X(4489, ATTREQ, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                             \
    X(4490, ATTDIA, bool, false, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                            \
    X(4491, BLIPMODE, bool, false, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                          \
    X(4492, DELOBJ, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                             \
    X(4493, FILEDIA, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                            \
    X(4494, COORDS, short, 1, Setter, Range(0, 2), Stored, Standard, RW, Replay)                             \
    X(4495, DRAGMODE, short, 2, Setter, Range(0, 2), Stored, Standard, RW, Replay)                           \
    X(4496, OSMODE, short, 37, Setter, Range(0, 32767), Stored, Standard, RW, Replay)                        \
    X(4497, PICKFIRST, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                          \
    X(4498, PICKBOX, short, 3, Setter, Range(0, 50), Stored, Standard, RW, Replay)                           \
    X(4499, PICKSTYLE, short, 1, Setter, Range(0, 3), Stored, Standard, RW, Replay)                          \
    X(4500, LWDISPSCALE, double, 0.55, Setter, Range(0.1, 1.0), Stored, Standard, RW, Replay)                \
    X(4501, LWDEFAULT, OdDb::LineWeight, OdDb::LineWeight(25), Setter, LineWeight, Stored, Standard, RW,     \
      Replay)                                                                                                \
    X(4502, FONTALT, OdString, OdString("simplex.shx"), Setter, Any, Stored, Standard, RW, Replay)           \
    X(4503, PLINETYPE, short, 2, Setter, Range(0, 2), Stored, Standard, RW, Replay)                          \
    X(4504, SAVEROUNDTRIP, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                      \
    X(4505, PROXYSHOW, OdDb::ProxyImage, OdDb::ProxyImage(1), Setter, Range(0, 2), Stored, Standard, RW,     \
      Replay)                                                                                                \
    X(4506, TEXTFILL, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                           \
    X(4507, PREVIEW_WIDTH, unsigned long, 180UL, Setter, Any, Stored, Standard, RW, Replay)                  \
    X(4508, PREVIEW_HEIGHT, unsigned long, 85UL, Setter, Any, Stored, Standard, RW, Replay)                  \
    X(4509, GRIPHOVER, short, 3, Setter, Range(1, 255), Stored, Standard, RW, Replay)                        \
    X(4510, GRIPOBJLIMIT, short, 100, Setter, Range(0, 32767), Stored, Standard, RW, Replay)                 \
    X(4511, GRIPTIPS, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4512, HPASSOC, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4513, LOCALROOTPREFIX, OdString, OdString(), Setter, Any, Stored, Standard, RW, Replay)                \
    X(4514, LOGFILEMODE, short, 0, Setter, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4515, MAXHATCHDENSITY, unsigned long, 1000000UL, Setter, Any, Stored, Standard, RW, Replay)            \
    X(4516, FIELDDISPLAY, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                       \
    X(4517, R12SaveDeviation, double, 0.0, Setter, Any, Stored, Standard, RW, Replay)                        \
    X(4518, R12SaveAccuracy, short, 8, Setter, Any, Stored, Standard, RW, Replay)                            \
    X(4519, AcisSaveAsMode, short, 0, Setter, Range(0, 1), Stored, Standard, RW, Replay)                     \
    X(4520, UCSVIEW, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4521, SAVEDWGCHECKSUM, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                    \
    X(4522, GRIPBLOCK, short, 0, Setter, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4523, GRIPCOLOR, short, 160, Setter, Range(1, 255), Stored, Standard, RW, Replay)                      \
    X(4524, GRIPDYNCOLOR, short, 140, Setter, Range(1, 255), Stored, Standard, RW, Replay)                   \
    X(4525, GRIPHOT, short, 1, Setter, Range(1, 255), Stored, Standard, RW, Replay)                          \
    X(4526, GRIPS, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                              \
    X(4527, GRIPSIZE, short, 5, Setter, Range(1, 255), Stored, Standard, RW, Replay)                         \
    X(4528, SAVEFIDELITY, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                       \
    X(4529, DWFOSNAP, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                           \
    X(4530, DGNOSNAP, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                           \
    X(4531, THUMBSIZE, short, 1, Setter, Range(0, 2), Stored, Standard, RW, Replay)                          \
    X(4532, PUBLISHHATCH, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                       \
    X(4533, OPENPARTIAL, short, 1, Setter, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4534, DGNIMPORTMAX, double, 0.0, Setter, Any, Stored, Standard, RW, Replay)                            \
    X(4535, PDFOSNAP, bool, true, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                           \
    X(4536, XFADECTL, short, 50, Setter, Range(0, 90), Stored, Standard, RW, Replay)                         \
    X(4537, PLINECACHE, bool, false, Setter, ZeroOrOne, Stored, Standard, RW, Replay)                        \
    X(4538, DxfTextAdjustAlignment, bool, false, Setter, ZeroOrOne, Stored, Standard, RW, Replay)

// The program's own host variables, ids 4131 to 4436 (4382 and 4408 are unused), kept by the host
// services. Impl getters compute the value elsewhere; the member is then never read.
#define FX_SYSVARS_HOST(X)                                                                                   \
    X(4131, 3DMSENSITIVITY, short, 60, Stored, Range(0, 100), Stored, Standard, RW, Replay)                  \
    X(4132, 3DMVELOCITY, short, 60, Stored, Range(1, 100), Stored, Standard, RW, Replay)                     \
    X(4133, 3DMOPTIONS, short, 19, Stored, Range(0, 31), Stored, Standard, RW, Replay)                       \
    X(4134, ACADLSPASDOC, bool, true, Stored, Any, Stored, Standard, RW, Replay)                             \
    X(4135, ACISOUTVER, short, 70, Stored, AcisOutVersion, Stored, Standard, RW, Replay)                     \
    X(4136, AFLAGS, short, 16, Stored, Range(0, 31), Stored, Standard, RW, Replay)                           \
    X(4137, APERTURE, short, 10, Stored, Range(1, 50), Stored, Standard, RW, Replay)                         \
    X(4138, APBOX, bool, true, Stored, Any, Stored, Standard, RW, Replay)                                    \
    X(4139, ARLINEDISP, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4140, AUDITCTL, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4141, AUTONEW, bool, true, Stored, Any, Stored, Standard, RW, Replay)                                  \
    X(4142, AUTONEWNAME, OdString, OdString("NONAME_"), Stored, Any, Stored, Standard, RW, Replay)           \
    X(4143, BACKGROUNDPLOT, short, 2, Stored, Range(0, 3), Stored, Standard, RW, Replay)                     \
    X(4144, BACTIONCOLOR, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                   \
    X(4145, BDEPENDENCYHIGHLIGHT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)               \
    X(4146, BGRIPOBJCOLOR, OdString, OdString("141"), Stored, Any, Stored, Standard, RW, Replay)             \
    X(4147, BGRIPOBJSIZE, short, 8, Stored, Range(1, 255), Stored, Standard, RW, Replay)                     \
    X(4148, BIGFONTALT, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                     \
    X(4149, BLOCKEDITLOCK, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4150, BPARAMETERCOLOR, OdString, OdString("7"), Stored, Any, Stored, Standard, RW, Replay)             \
    X(4151, BPARAMETERFONT, OdString, OdString("simplex.shx"), Stored, Any, Stored, Standard, RW, Replay)    \
    X(4152, BPARAMETERSIZE, short, 12, Stored, Range(1, 255), Stored, Standard, RW, Replay)                  \
    X(4153, BTMARKDISPLAY, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4154, BVMODE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                             \
    X(4155, CALCINPUT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4156, CHAMMODE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4157, CENTERMT, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4158, CMDDIA, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                             \
    X(4159, COMPASS, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4160, COPYMODE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4161, CROSSINGAREACOLOR, short, 3, Stored, Range(1, 255), Stored, Standard, RW, Replay)                \
    X(4162, CURSORSIZE, short, 5, Stored, Range(1, 100), Stored, Standard, RW, Replay)                       \
    X(4163, CMDINPUTHISTORYMAX, short, 5, Stored, Any, Stored, Standard, RW, Replay)                         \
    X(4164, CURSORMODE, short, 1, Stored, Range(0, 2), Stored, Standard, RW, Replay)                         \
    X(4165, DEFAULTLIGHTING, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                    \
    X(4166, DEFAULTLIGHTINGTYPE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                \
    X(4167, DEVOPTIONS, long, 1L, Stored, Any, Stored, Standard, RW, Replay)                                 \
    X(4168, DBLCLKEDIT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4169, DCTCUST, OdString, OdString(), Stored, Any, Impl, Impl, RW, Replay)                              \
    X(4170, DCTMAIN, OdString, OdString(), Stored, Any, Impl, Impl, RW, Replay)                              \
    X(4171, DEFPLSTYLE, OdString, OdString("ByLayer"), Stored, Any, Stored, Standard, RW, Replay)            \
    X(4172, DEFLPLSTYLE, OdString, OdString("Normal"), Stored, Any, Stored, Standard, RW, Replay)            \
    X(4173, DEFPLSTYLETABLE, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                \
    X(4174, DEMANDLOAD, short, 3, Stored, Range(0, 3), Stored, Standard, RW, Replay)                         \
    X(4175, DIMFIT, short, 3, Stored, Range(0, 3), Impl, Impl, RW, Replay)                                   \
    X(4176, DTEXTED, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                            \
    X(4177, DRAGP1, short, 10, Stored, Any, Stored, Standard, RW, Replay)                                    \
    X(4178, DRAGP2, short, 25, Stored, Any, Stored, Standard, RW, Replay)                                    \
    X(4179, DTTOOLAREA, short, 0, Stored, Range(0, 0), Stored, Standard, RW, Replay)                         \
    X(4180, DTTOOLAREASTYLE, short, 0, Stored, Range(0, 0), Stored, Standard, RW, Replay)                    \
    X(4181, DXFPREC, short, 16, Stored, Range(1, 16), Stored, Standard, RW, Replay)                          \
    X(4182, DYNASNAP, short, 63, Stored, Range(0, 63), Stored, Standard, RW, Replay)                         \
    X(4183, DYNASNAPPOLARMODE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                  \
    X(4184, DYNASNAPSIZE, short, 10, Stored, Range(1, 20), Stored, Standard, RW, Replay)                     \
    X(4185, DYNDIGRIP, short, 31, Stored, Range(0, 31), Stored, Standard, RW, Replay)                        \
    X(4186, DYNDIVIS, short, 1, Stored, Range(0, 2), Stored, Standard, RW, Replay)                           \
    X(4187, DYNMODE, short, 3, Stored, Range(-3, 3), Stored, Standard, RW, Replay)                           \
    X(4188, DYNPICOORDS, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4189, DYNPIFORMAT, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4190, DYNPIVIS, short, 1, Stored, Range(0, 2), Stored, Standard, RW, Replay)                           \
    X(4191, DYNPROMPT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4192, DYNTOOLTIPS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4193, EXPERT, long, 0L, Stored, Range(0, 5), Stored, Standard, RW, Replay)                             \
    X(4194, EDGEMODE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4195, EXPLMODE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4196, FACETRATIO, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4197, QXTEMPLATE, OdString, OdString("standard.dwt"), Stored, Any, Stored, Standard, RW, Replay)       \
    X(4198, FONTMAP, OdString, OdString(), Stored, Any, Impl, Impl, RW, Replay)                              \
    X(4199, FULLPLOTPATH, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                       \
    X(4200, QXMULTISEL, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4201, GFANG, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                              \
    X(4202, GFCLR1, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                         \
    X(4203, GFCLR2, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                         \
    X(4204, GFCLRLUM, double, 1.0, Stored, Any, Stored, Standard, RW, Replay)                                \
    X(4205, GFCLRSTATE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4206, GFNAME, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                             \
    X(4207, GFSHIFT, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4208, GTAUTO, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                             \
    X(4209, GTDEFAULT, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4210, GTLOCATION, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4211, GRIDDISPLAY, short, 3, Stored, Range(0, 15), Stored, Standard, RW, Replay)                       \
    X(4212, GRIDMAJOR, short, 3, Stored, Range(1, 100), Stored, Standard, RW, Replay)                        \
    X(4213, HIDEPRECISION, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4214, HIGHLIGHT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4215, HPGAPTOL, double, 0.0, Stored, Range(0.0, 5000.0), Stored, Standard, RW, Replay)                 \
    X(4216, HPOBJWARNING, long, 10000L, Stored, Any, Stored, Standard, RW, Replay)                           \
    X(4217, HPORIGINMODE, short, 0, Stored, Range(0, 15), Stored, Standard, RW, Replay)                      \
    X(4218, HPSEPARATE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4219, IMPLIEDFACE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4220, INETLOCATION, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                   \
    X(4221, INIFILENAME, OdString, OdString("APPLICATION.INI"), Stored, Any, Stored, Standard, RW, Replay)   \
    X(4222, INPUTHISTORYMODE, short, 15, Stored, Range(0, 15), Stored, Standard, RW, Replay)                 \
    X(4223, INSUNITSDEFSOURCE, short, 0, Stored, Range(0, 20), Stored, Standard, RW, Replay)                 \
    X(4224, INSUNITSDEFTARGET, short, 0, Stored, Range(0, 20), Stored, Standard, RW, Replay)                 \
    X(4225, INTELLIGENTUPDATE, short, 20, Stored, Range(0, 100), Stored, Standard, RW, Replay)               \
    X(4226, IMAGEHLT, bool, true, Stored, Any, Stored, Standard, RW, Replay)                                 \
    X(4227, ISAVEPERCENT, short, 50, Stored, Range(0, 100), Stored, Standard, RW, Replay)                    \
    X(4228, ISAVEBAK, bool, true, Stored, Any, Stored, Standard, RW, Replay)                                 \
    X(4229, LAYERFILTERALERT, long, 2L, Stored, Range(0, 3), Stored, Standard, RW, Replay)                   \
    X(4230, LAYOUTREGENCTL, long, 2L, Stored, Range(0, 2), Stored, Standard, RW, Replay)                     \
    X(4231, LANGUAGE, long, 0L, Stored, Range(0, 20), Stored, Standard, RW, Replay)                          \
    X(4232, LISPINIT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4233, LWUNITS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4234, LOGFILEPATH, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                    \
    X(4235, LOCKUI, short, 0, Stored, Range(0, 15), Stored, Standard, RW, Replay)                            \
    X(4236, MAXSORT, short, 1000, Stored, Range(0, 32767), Stored, Standard, RW, Replay)                     \
    X(4237, MBUTTONPAN, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4238, MEASUREINIT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4239, MENUCTL, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4240, MENUECHO, short, 0, Stored, Range(0, 16), Stored, Standard, RW, Replay)                          \
    X(4241, MODEMACRO, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                      \
    X(4242, MTEXTED, OdString, OdString("Internal"), Stored, Any, Impl, Impl, RW, Replay)                    \
    X(4243, MSTOPONERR, bool, true, Stored, Any, Stored, Standard, RW, Replay)                               \
    X(4244, MTEXTFIXED, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                         \
    X(4245, MTJIGSTRING, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                    \
    X(4246, NOMUTT, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                             \
    X(4247, OFFSETGAPTYPE, short, 0, Stored, Range(0, 2), Stored, Standard, RW, Replay)                      \
    X(4248, OLEHIDE, short, 0, Stored, Range(0, 4), Stored, Standard, RW, Replay)                            \
    X(4249, OLEQUALITY, short, 3, Stored, Range(0, 4), Stored, Standard, RW, Replay)                         \
    X(4250, OPENFILTERINDEX, long, 0L, Stored, Range(0, 6), Stored, Standard, RW, Replay)                    \
    X(4251, OSNAPCOORD, long, 2L, Stored, Range(0, 2), Stored, Standard, RW, Replay)                         \
    X(4252, OSNAPNODELEGACY, long, 0L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                    \
    X(4253, OSNAPOVERRIDE, long, 0L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4254, OSNAPHATCH, long, 0L, Stored, ZeroOrOne, Impl, Impl, RW, Replay)                                 \
    X(4255, OSNAPZ, long, 0L, Stored, Any, Stored, Standard, RW, Replay)                                     \
    X(4256, OSOPTIONS, long, 3L, Stored, Range(0, 3), Stored, Standard, RW, Replay)                          \
    X(4257, PALETTEOPAQUE, short, 0, Stored, Range(0, 3), Stored, Standard, RW, Replay)                      \
    X(4258, PANSCALE, double, 0.5, Stored, NonNegative, Stored, Standard, RW, Replay)                        \
    X(4259, PAPERUPDATE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4260, PEDITACCEPT, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4261, PICKADD, long, 1L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4262, PICKAUTO, long, 1L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4263, PICKDRAG, long, 0L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4264, PLOTROTMODE, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                        \
    X(4265, PLOTOFFSET, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4266, PLOTTER, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                        \
    X(4267, PLQUIET, long, 0L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4268, POLARDIST, double, 0.0, Stored, NonNegative, Stored, Standard, RW, Replay)                       \
    X(4269, POLARMODE, short, 0, Stored, Range(0, 15), Stored, Standard, RW, Replay)                         \
    X(4270, POLYSIDES, short, 4, Stored, Range(3, 1024), Stored, Standard, RW, Replay)                       \
    X(4271, PREVIEWFILTER, short, 7, Stored, Range(0, 63), Stored, Standard, RW, Replay)                     \
    X(4272, PREVIEWEFFECT, short, 2, Stored, Range(0, 3), Stored, Standard, RW, Replay)                      \
    X(4273, PROJMODE, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                           \
    X(4274, PROXYWEBSEARCH, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                     \
    X(4275, PROXYNOTICE, bool, true, Stored, Any, Stored, Standard, RW, Replay)                              \
    X(4276, PSQUALITY, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                          \
    X(4277, PSPROLOG, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                       \
    X(4278, PSTYLEPOLICY, long, 0L, Stored, Range(0, 1), Stored, Standard, RW, Replay)                       \
    X(4279, PUBLISHALLSHEETS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                   \
    X(4280, RASTERDPI, short, 300, Stored, Range(100, 32767), Stored, Standard, RW, Replay)                  \
    X(4281, RASTERTHRESHOLD, short, 0, Stored, Range(0, 2000), Stored, Standard, RW, Replay)                 \
    X(4282, RASTERPREVIEW, bool, true, Stored, Any, Stored, Standard, RW, Replay)                            \
    X(4283, RCLICKCONTEXTMENUTIME, short, 250, Stored, Range(100, 10000), Stored, Standard, RW, Replay)      \
    X(4284, RENDERENGINE, short, 1, Stored, Range(0, 5), Stored, Standard, RW, Replay)                       \
    X(4285, RE_INIT, short, 0, Stored, Range(0, 16), Stored, Standard, RW, Replay)                           \
    X(4286, RECOVERYMODE, short, 1, Stored, Range(0, 2), Stored, Standard, RW, Replay)                       \
    X(4287, REMEMBERFOLDERS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                    \
    X(4288, REPORTERROR, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4289, RTDISPLAY, bool, false, Stored, Any, Stored, Standard, RW, Replay)                               \
    X(4290, SAVEFILEPATH, OdString, OdString(), Stored, SaveFilePath, Stored, Standard, RW, Replay)          \
    X(4291, SAVEFILTERINDEX, long, 0L, Stored, Range(0, 26), Stored, Standard, RW, Replay)                   \
    X(4292, SAVETIME, long, 10L, Stored, Range(0, 600), Stored, Standard, RW, Replay)                        \
    X(4293, SDI, bool, false, Stored, Any, Stored, Standard, RW, Replay)                                     \
    X(4294, SELECTBOX, long, 3L, Stored, Any, Impl, Impl, RW, Replay)                                        \
    X(4295, SELECTIONPREVIEW, short, 3, Stored, Range(0, 3), Stored, Standard, RW, Replay)                   \
    X(4296, SELECTIONAREA, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4297, SELECTIONAREAOPACITY, short, 25, Stored, Range(0, 100), Stored, Standard, RW, Replay)            \
    X(4298, SHAPEALT, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                       \
    X(4299, SHPNAME, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                        \
    X(4300, SHOWLAYERUSAGE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                     \
    X(4301, SHOWHYPERLINKCURSOR, bool, true, Stored, Any, Stored, Standard, RW, Replay)                      \
    X(4302, SIGWARN, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4303, SNAPTYPE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4304, SHORTCUTMENU, short, 11, Stored, Range(0, 63), Stored, Standard, RW, Replay)                     \
    X(4305, SOLIDCHECK, bool, true, Stored, Any, Stored, Standard, RW, Replay)                               \
    X(4306, SPACESWITCH, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4307, STARTUP, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4308, SSLOCATE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4309, SSMAUTOOPEN, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4310, SSMPOLLTIME, short, 60, Stored, Range(20, 600), Stored, Standard, RW, Replay)                    \
    X(4311, SSMSHEETSTATUS, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                     \
    X(4312, STANDARDSVIOLATION, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                 \
    X(4313, SUNSTATUS, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4314, TABLEINDICATOR, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                     \
    X(4315, TABMODE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4316, TASKBAR, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4317, TBCUSTOMIZE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4318, TEMPOVERRIDES, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4319, TEXTEVAL, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4320, TOOLTIPS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4321, TOOLTIPMERGE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                       \
    X(4322, TRACKPATH, short, 0, Stored, Range(0, 3), Stored, Standard, RW, Replay)                          \
    X(4323, TRAYICONS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4324, TRAYNOTIFY, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4325, TRAYTIMEOUT, short, 0, Stored, Range(0, 10), Stored, Standard, RW, Replay)                       \
    X(4326, TREEMAX, long, 10000000L, Stored, Any, Stored, Standard, RW, Replay)                             \
    X(4327, TRIMMODE, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4328, TSPACEFAC, double, 1.0, Stored, Range(0.25, 4.0), Stored, Standard, RW, Replay)                  \
    X(4329, TSPACETYPE, short, 1, Stored, Range(1, 2), Stored, Standard, RW, Replay)                         \
    X(4330, UCSAXISANG, short, 90, Stored, Any, Stored, Standard, RW, Replay)                                \
    X(4331, UCSDETECT, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4332, UCSORTHO, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4333, UNDOZOOMPANGROUPING, bool, true, Stored, Any, Stored, Standard, RW, Replay)                      \
    X(4334, VSBACKGROUNDS, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                      \
    X(4335, VSEDGECOLOR, OdString, OdString("7"), Stored, Any, Stored, Standard, RW, Replay)                 \
    X(4336, VSEDGEJITTER, short, -2, Stored, Range(-3, 3), Stored, Standard, RW, Replay)                     \
    X(4337, VSEDGEOVERHANG, short, -6, Stored, Range(-100, 100), Stored, Standard, RW, Replay)               \
    X(4338, VSEDGES, short, 1, Stored, Range(0, 2), Stored, Standard, RW, Replay)                            \
    X(4339, VSEDGESMOOTH, short, 1, Stored, Range(0, 180), Stored, Standard, RW, Replay)                     \
    X(4340, VSFACECOLORMODE, short, 0, Stored, Range(0, 3), Stored, Standard, RW, Replay)                    \
    X(4341, VSFACEHIGHLIGHT, short, -30, Stored, Range(-100, 100), Stored, Standard, RW, Replay)             \
    X(4342, VSFACEOPACITY, short, -60, Stored, Range(-100, 100), Stored, Standard, RW, Replay)               \
    X(4343, VSFACESTYLE, short, 1, Stored, Range(0, 2), Stored, Standard, RW, Replay)                        \
    X(4344, VSHALOGAP, short, 0, Stored, Range(0, 100), Stored, Standard, RW, Replay)                        \
    X(4345, VSHIDEPRECISION, short, 0, Stored, Any, Stored, Standard, RW, Replay)                            \
    X(4346, VSINTERSECTIONCOLOR, OdString, OdString("7"), Stored, Any, Stored, Standard, RW, Replay)         \
    X(4347, VSINTERSECTIONEDGES, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                \
    X(4348, VSINTERSECTIONLTYPE, short, 1, Stored, Range(1, 11), Stored, Standard, RW, Replay)               \
    X(4349, VSISOONTOP, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4350, VSLIGHTINGQUALITY, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                  \
    X(4351, VSMATERIALMODE, short, 0, Stored, Range(0, 2), Stored, Standard, RW, Replay)                     \
    X(4352, VSMONOCOLOR, OdString, OdString("RGB:255,255,255"), Stored, Any, Stored, Standard, RW, Replay)   \
    X(4353, VSOBSCUREDCOLOR, OdString, OdString("BYENTITY"), Stored, Any, Stored, Standard, RW, Replay)      \
    X(4354, VSOBSCUREDEDGES, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                    \
    X(4355, VSOBSCUREDLTYPE, short, 1, Stored, Range(0, 11), Stored, Standard, RW, Replay)                   \
    X(4356, VSSHADOWS, short, 0, Stored, Range(0, 2), Stored, Standard, RW, Replay)                          \
    X(4357, VSSILHEDGES, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4358, VSSILHWIDTH, short, 5, Stored, Range(1, 25), Stored, Standard, RW, Replay)                       \
    X(4359, VTDURATION, short, 750, Stored, Range(0, 5000), Stored, Standard, RW, Replay)                    \
    X(4360, VTENABLE, short, 3, Stored, Range(0, 7), Stored, Standard, RW, Replay)                           \
    X(4361, VTFPS, short, 7, Stored, Range(1, 30), Stored, Standard, RW, Replay)                             \
    X(4362, WHIPARC, short, 1, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4363, WHIPTHREAD, short, 1, Stored, Range(0, 3), Stored, Standard, RW, Replay)                         \
    X(4364, WINDOWAREACOLOR, short, 5, Stored, Range(1, 255), Stored, Standard, RW, Replay)                  \
    X(4365, WMFFOREGND, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                         \
    X(4366, WMFBKGND, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4367, XLOADCTL, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                           \
    X(4368, XLOADPATH, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                      \
    X(4369, XREFCTL, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                            \
    X(4370, XREFTYPE, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                           \
    X(4371, XREFNOTIFY, short, 2, Stored, Range(0, 2), Stored, Standard, RW, Replay)                         \
    X(4372, ZINSCALE, double, 0.5, Stored, NonNegative, Stored, Standard, RW, Replay)                        \
    X(4373, ZOOMFACTOR, short, 60, Stored, Range(3, 100), Stored, Standard, RW, Replay)                      \
    X(4374, ZOOMWHEEL, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                          \
    X(4375, ZOUTSCALE, double, 2.0, Stored, NonNegative, Stored, Standard, RW, Replay)                       \
    X(4376, DEBUGMODE, long, 8192L, Stored, Any, Stored, Standard, RW, Replay)                               \
    X(4377, PAGESETUPMANAGER, bool, false, Stored, Any, Stored, Standard, RW, Replay)                        \
    X(4378, POLARANG, double, 90.0, Stored, Range(0.0, 360.0), Stored, Standard, RW, Replay)                 \
    X(4379, POLARADDANG, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                    \
    X(4380, CMDLNTEXT, OdString, OdString(), Stored, Any, Stored, Standard, RW, Replay)                      \
    X(4381, INITGETFLAG, short, 0, Stored, Range(0, 1), Stored, Standard, RW, Replay)                        \
    X(4383, ACADPREFIX, OdString, OdString(), Fixed, Any, Impl, Standard, RO, Replay)                        \
    X(4384, ACADVER, OdString, OdString("17.0"), Fixed, Any, Stored, Standard, RO, Replay)                   \
    X(4385, ACTDB, short, -1, Fixed, Any, Impl, Impl, RO, Replay)                                            \
    X(4386, BLOCKEDITOR, short, 0, Fixed, Any, Stored, Standard, RO, Replay)                                 \
    X(4387, CDATE, double, 0.0, Fixed, NonNegative, Impl, Standard, RO, Replay)                              \
    X(4388, CLEANSCREENSTATE, short, 0, Fixed, Any, Impl, Standard, RO, Replay)                              \
    X(4389, CPROFILE, OdString, OdString("<<Unnamed Profile>>"), Fixed, Any, Impl, Standard, RO, Replay)     \
    X(4390, ENTERPRISEMENU, OdString, OdString("."), Fixed, Any, Stored, Standard, RO, Replay)               \
    X(4391, ERSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                             \
    X(4392, QXVERSION, OdString, OdString("8.00"), Fixed, Any, Stored, Standard, RO, Replay)                 \
    X(4393, FULLOPEN, short, 0, Fixed, Any, Stored, Standard, RO, Replay)                                    \
    X(4394, LASTPROMPT, OdString, OdString(), Fixed, Any, Stored, Standard, RO, Replay)                      \
    X(4395, LIGHTLISTSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                      \
    X(4396, LOCALE, OdString, OdString(), Fixed, Any, Impl, Standard, RO, Replay)                            \
    X(4397, MEMORYSIZE, long, 0L, Fixed, Any, Impl, Standard, RO, Replay)                                    \
    X(4398, MYDOCUMENTSPREFIX, OdString, OdString("pathname"), Fixed, Any, Impl, Standard, RO, Replay)       \
    X(4399, OPMSTATE, short, 0, Fixed, Range(0, 2), Impl, Standard, RO, Replay)                              \
    X(4400, PFACEVMAX, short, 4, Fixed, Any, Stored, Standard, RO, Replay)                                   \
    X(4401, PLATFORM, OdString, OdString(), Fixed, Any, Impl, Standard, RO, Replay)                          \
    X(4402, POPUPS, short, 1, Fixed, Any, Stored, Standard, RO, Replay)                                      \
    X(4403, REFEDITNAME, OdString, OdString(), Fixed, Any, Impl, Impl, RO, Replay)                           \
    X(4404, ROAMABLEROOTPREFIX, OdString, OdString("pathname"), Fixed, Any, Impl, Standard, RO, Replay)      \
    X(4405, SAVEFILE, OdString, OdString(), Fixed, Any, Stored, Standard, RO, Replay)                        \
    X(4406, SAVENAME, OdString, OdString(), Fixed, Any, Stored, Standard, RO, Replay)                        \
    X(4407, SCREENSIZE, OdGePoint2d, OdGePoint2d(0.0, 0.0), Fixed, Any, Impl, Standard, RO, Replay)          \
    X(4409, SCREENBOXES, short, 0, Fixed, Any, Stored, Standard, RO, Replay)                                 \
    X(4410, SCREENMODE, short, 3, Fixed, Any, Stored, Standard, RO, Replay)                                  \
    X(4411, SSFOUND, OdString, OdString(), Fixed, Any, Stored, Standard, RO, Replay)                         \
    X(4412, TEMPPREFIX, OdString, OdString("pathname"), Fixed, Any, Impl, Standard, RO, Replay)              \
    X(4413, VPMAXIMIZEDSTATE, short, 0, Fixed, Any, Impl, Standard, RO, Replay)                              \
    X(4414, ADCSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                            \
    X(4415, APSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                             \
    X(4416, ASSISTSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                         \
    X(4417, CLISTATE, short, 0, Fixed, Range(0, 1), Impl, Standard, RO, Replay)                              \
    X(4418, DASHBOARDSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                      \
    X(4419, DRSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                             \
    X(4420, MATSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                            \
    X(4421, MSMSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                            \
    X(4422, PRODUCT, OdString, OdString(), Fixed, Any, Impl, Standard, RO, Replay)                           \
    X(4423, PROGRAM, OdString, OdString(), Fixed, Any, Impl, Standard, RO, Replay)                           \
    X(4424, QCSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                             \
    X(4425, RENDERPREFSSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                    \
    X(4426, SSMSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                            \
    X(4427, SUNPROPERTIESSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                  \
    X(4428, TPSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                             \
    X(4429, VSSTATE, short, 0, Fixed, Range(0, 1), Stored, Standard, RO, Replay)                             \
    X(4430, LASTATTACHFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)               \
    X(4431, LASTOPENFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)                 \
    X(4432, LASTINSERTFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)               \
    X(4433, LASTSHAPEFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)                \
    X(4434, LASTSCRIPTFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)               \
    X(4435, LASTLISPFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)                 \
    X(4436, LASTAPPLOADFOLDER, OdString, OdString(), Stored, Any, Stored, Standard, RO, Replay)

// The variables the host services hold, in the order they construct them.
#define FX_SYSVARS_HOST_SERVICES(X) FX_SYSVARS_REGISTRY(X) FX_SYSVARS_HOST(X)
