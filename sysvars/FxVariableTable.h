#pragma once
// The one table of the program's system variables. Every row is
//   X(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)
// ID      the variable id: the place of its accessors and the opcode of its undo records.
// NAME    the variable's name as registered by name, and the stem of its accessors.
// Type    the value type.
// DEFAULT the value the owner assigns on construction; {} where the owner assigns none.
// LOAD    where the value persists: PerDrawing for the variables a drawing database holds, Host for
//         the program's host variables, Registry for the SDK's registry variables the host keeps.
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
    X(4489, ATTREQ, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                   \
    X(4490, ATTDIA, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                   \
    X(4491, BLIPMODE, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4492, DELOBJ, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                   \
    X(4493, FILEDIA, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                  \
    X(4494, COORDS, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                  \
    X(4495, DRAGMODE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                \
    X(4496, OSMODE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                  \
    X(4497, PICKFIRST, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                \
    X(4498, PICKBOX, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4499, PICKSTYLE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4500, LWDISPSCALE, double, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4501, LWDEFAULT, OdDb::LineWeight, {}, Registry, Any, Stored, Standard, RW, Replay)                    \
    X(4502, FONTALT, OdString, {}, Registry, Any, Stored, Standard, RW, Replay)                              \
    X(4503, PLINETYPE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4504, SAVEROUNDTRIP, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4505, PROXYSHOW, OdDb::ProxyImage, {}, Registry, Any, Stored, Standard, RW, Replay)                    \
    X(4506, TEXTFILL, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4507, PREVIEW_WIDTH, unsigned long, {}, Registry, Any, Stored, Standard, RW, Replay)                   \
    X(4508, PREVIEW_HEIGHT, unsigned long, {}, Registry, Any, Stored, Standard, RW, Replay)                  \
    X(4509, GRIPHOVER, short, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4510, GRIPOBJLIMIT, short, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4511, GRIPTIPS, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                \
    X(4512, HPASSOC, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4513, LOCALROOTPREFIX, OdString, {}, Registry, Any, Stored, Standard, RW, Replay)                      \
    X(4514, LOGFILEMODE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                             \
    X(4515, MAXHATCHDENSITY, unsigned long, {}, Registry, Any, Stored, Standard, RW, Replay)                 \
    X(4516, FIELDDISPLAY, short, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4517, R12SaveDeviation, double, {}, Registry, Any, Stored, Standard, RW, Replay)                       \
    X(4518, R12SaveAccuracy, short, {}, Registry, Any, Stored, Standard, RW, Replay)                         \
    X(4519, AcisSaveAsMode, short, {}, Registry, Any, Stored, Standard, RW, Replay)                          \
    X(4520, UCSVIEW, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4521, SAVEDWGCHECKSUM, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                          \
    X(4522, GRIPBLOCK, short, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4523, GRIPCOLOR, short, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4524, GRIPDYNCOLOR, short, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4525, GRIPHOT, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4526, GRIPS, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                   \
    X(4527, GRIPSIZE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                \
    X(4528, SAVEFIDELITY, short, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4529, DWFOSNAP, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4530, DGNOSNAP, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4531, THUMBSIZE, short, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4532, PUBLISHHATCH, short, {}, Registry, Any, Stored, Standard, RW, Replay)                            \
    X(4533, OPENPARTIAL, short, {}, Registry, Any, Stored, Standard, RW, Replay)                             \
    X(4534, DGNIMPORTMAX, double, {}, Registry, Any, Stored, Standard, RW, Replay)                           \
    X(4535, PDFOSNAP, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                                 \
    X(4536, XFADECTL, short, {}, Registry, Any, Stored, Standard, RW, Replay)                                \
    X(4537, PLINECACHE, bool, {}, Registry, Any, Stored, Standard, RW, Replay)                               \
    X(4538, DxfTextAdjustAlignment, bool, {}, Registry, Any, Stored, Standard, RW, Replay)

// The program's own host variables, ids 4131 to 4436 (4382 and 4408 are unused), kept by the host
// services. Impl getters compute the value elsewhere; the member is then never read.
#define FX_SYSVARS_HOST(X)                                                                                   \
    X(4131, 3DMSENSITIVITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4132, 3DMVELOCITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4133, 3DMOPTIONS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4134, ACADLSPASDOC, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4135, ACISOUTVER, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4136, AFLAGS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4137, APERTURE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4138, APBOX, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                        \
    X(4139, ARLINEDISP, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4140, AUDITCTL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4141, AUTONEW, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4142, AUTONEWNAME, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4143, BACKGROUNDPLOT, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4144, BACTIONCOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4145, BDEPENDENCYHIGHLIGHT, short, {}, Host, Any, Stored, Standard, RW, Replay)                        \
    X(4146, BGRIPOBJCOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                            \
    X(4147, BGRIPOBJSIZE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4148, BIGFONTALT, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4149, BLOCKEDITLOCK, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4150, BPARAMETERCOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4151, BPARAMETERFONT, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4152, BPARAMETERSIZE, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4153, BTMARKDISPLAY, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4154, BVMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4155, CALCINPUT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4156, CHAMMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4157, CENTERMT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4158, CMDDIA, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4159, COMPASS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4160, COPYMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4161, CROSSINGAREACOLOR, short, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4162, CURSORSIZE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4163, CMDINPUTHISTORYMAX, short, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4164, CURSORMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4165, DEFAULTLIGHTING, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4166, DEFAULTLIGHTINGTYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                         \
    X(4167, DEVOPTIONS, long, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4168, DBLCLKEDIT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4169, DCTCUST, OdString, {}, Host, Any, Impl, Impl, RW, Replay)                                        \
    X(4170, DCTMAIN, OdString, {}, Host, Any, Impl, Impl, RW, Replay)                                        \
    X(4171, DEFPLSTYLE, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4172, DEFLPLSTYLE, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4173, DEFPLSTYLETABLE, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4174, DEMANDLOAD, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4175, DIMFIT, short, {}, Host, Range(0, 3), Impl, Impl, RW, Replay)                                    \
    X(4176, DTEXTED, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4177, DRAGP1, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4178, DRAGP2, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4179, DTTOOLAREA, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4180, DTTOOLAREASTYLE, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4181, DXFPREC, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4182, DYNASNAP, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4183, DYNASNAPPOLARMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4184, DYNASNAPSIZE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4185, DYNDIGRIP, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4186, DYNDIVIS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4187, DYNMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4188, DYNPICOORDS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4189, DYNPIFORMAT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4190, DYNPIVIS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4191, DYNPROMPT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4192, DYNTOOLTIPS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4193, EXPERT, long, {}, Host, Any, Stored, Standard, RW, Replay)                                       \
    X(4194, EDGEMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4195, EXPLMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4196, FACETRATIO, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4197, QXTEMPLATE, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4198, FONTMAP, OdString, {}, Host, Any, Impl, Impl, RW, Replay)                                        \
    X(4199, FULLPLOTPATH, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4200, QXMULTISEL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4201, GFANG, short, {}, Host, Any, Stored, Standard, RW, Replay)                                       \
    X(4202, GFCLR1, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4203, GFCLR2, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4204, GFCLRLUM, double, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4205, GFCLRSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4206, GFNAME, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4207, GFSHIFT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4208, GTAUTO, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4209, GTDEFAULT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4210, GTLOCATION, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4211, GRIDDISPLAY, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4212, GRIDMAJOR, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4213, HIDEPRECISION, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4214, HIGHLIGHT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4215, HPGAPTOL, double, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4216, HPOBJWARNING, long, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4217, HPORIGINMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4218, HPSEPARATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4219, IMPLIEDFACE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4220, INETLOCATION, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4221, INIFILENAME, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4222, INPUTHISTORYMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                            \
    X(4223, INSUNITSDEFSOURCE, short, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4224, INSUNITSDEFTARGET, short, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4225, INTELLIGENTUPDATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4226, IMAGEHLT, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4227, ISAVEPERCENT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4228, ISAVEBAK, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4229, LAYERFILTERALERT, long, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4230, LAYOUTREGENCTL, long, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4231, LANGUAGE, long, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4232, LISPINIT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4233, LWUNITS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4234, LOGFILEPATH, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4235, LOCKUI, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4236, MAXSORT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4237, MBUTTONPAN, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4238, MEASUREINIT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4239, MENUCTL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4240, MENUECHO, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4241, MODEMACRO, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4242, MTEXTED, OdString, {}, Host, Any, Impl, Impl, RW, Replay)                                        \
    X(4243, MSTOPONERR, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4244, MTEXTFIXED, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4245, MTJIGSTRING, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4246, NOMUTT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4247, OFFSETGAPTYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4248, OLEHIDE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4249, OLEQUALITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4250, OPENFILTERINDEX, long, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4251, OSNAPCOORD, long, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4252, OSNAPNODELEGACY, long, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4253, OSNAPOVERRIDE, long, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4254, OSNAPHATCH, long, {}, Host, ZeroOrOne, Impl, Impl, RW, Replay)                                   \
    X(4255, OSNAPZ, long, {}, Host, Any, Stored, Standard, RW, Replay)                                       \
    X(4256, OSOPTIONS, long, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4257, PALETTEOPAQUE, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4258, PANSCALE, double, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4259, PAPERUPDATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4260, PEDITACCEPT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4261, PICKADD, long, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4262, PICKAUTO, long, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4263, PICKDRAG, long, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4264, PLOTROTMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4265, PLOTOFFSET, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4266, PLOTTER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4267, PLQUIET, long, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4268, POLARDIST, double, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4269, POLARMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4270, POLYSIDES, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4271, PREVIEWFILTER, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4272, PREVIEWEFFECT, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4273, PROJMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4274, PROXYWEBSEARCH, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4275, PROXYNOTICE, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4276, PSQUALITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4277, PSPROLOG, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4278, PSTYLEPOLICY, long, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4279, PUBLISHALLSHEETS, short, {}, Host, Any, Stored, Standard, RW, Replay)                            \
    X(4280, RASTERDPI, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4281, RASTERTHRESHOLD, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4282, RASTERPREVIEW, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4283, RCLICKCONTEXTMENUTIME, short, {}, Host, Any, Stored, Standard, RW, Replay)                       \
    X(4284, RENDERENGINE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4285, RE_INIT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4286, RECOVERYMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4287, REMEMBERFOLDERS, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4288, REPORTERROR, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4289, RTDISPLAY, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4290, SAVEFILEPATH, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4291, SAVEFILTERINDEX, long, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4292, SAVETIME, long, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4293, SDI, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                          \
    X(4294, SELECTBOX, long, {}, Host, Any, Impl, Impl, RW, Replay)                                          \
    X(4295, SELECTIONPREVIEW, short, {}, Host, Any, Stored, Standard, RW, Replay)                            \
    X(4296, SELECTIONAREA, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4297, SELECTIONAREAOPACITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                        \
    X(4298, SHAPEALT, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4299, SHPNAME, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4300, SHOWLAYERUSAGE, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4301, SHOWHYPERLINKCURSOR, bool, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4302, SIGWARN, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4303, SNAPTYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4304, SHORTCUTMENU, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4305, SOLIDCHECK, bool, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4306, SPACESWITCH, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4307, STARTUP, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4308, SSLOCATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4309, SSMAUTOOPEN, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4310, SSMPOLLTIME, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4311, SSMSHEETSTATUS, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4312, STANDARDSVIOLATION, short, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4313, SUNSTATUS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4314, TABLEINDICATOR, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4315, TABMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4316, TASKBAR, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4317, TBCUSTOMIZE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4318, TEMPOVERRIDES, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4319, TEXTEVAL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4320, TOOLTIPS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4321, TOOLTIPMERGE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4322, TRACKPATH, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4323, TRAYICONS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4324, TRAYNOTIFY, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4325, TRAYTIMEOUT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4326, TREEMAX, long, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4327, TRIMMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4328, TSPACEFAC, double, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4329, TSPACETYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4330, UCSAXISANG, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4331, UCSDETECT, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4332, UCSORTHO, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4333, UNDOZOOMPANGROUPING, bool, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4334, VSBACKGROUNDS, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4335, VSEDGECOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4336, VSEDGEJITTER, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4337, VSEDGEOVERHANG, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4338, VSEDGES, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4339, VSEDGESMOOTH, short, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4340, VSFACECOLORMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4341, VSFACEHIGHLIGHT, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4342, VSFACEOPACITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4343, VSFACESTYLE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4344, VSHALOGAP, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4345, VSHIDEPRECISION, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4346, VSINTERSECTIONCOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                      \
    X(4347, VSINTERSECTIONEDGES, short, {}, Host, Any, Stored, Standard, RW, Replay)                         \
    X(4348, VSINTERSECTIONLTYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                         \
    X(4349, VSISOONTOP, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4350, VSLIGHTINGQUALITY, short, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4351, VSMATERIALMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4352, VSMONOCOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4353, VSOBSCUREDCOLOR, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4354, VSOBSCUREDEDGES, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4355, VSOBSCUREDLTYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4356, VSSHADOWS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4357, VSSILHEDGES, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4358, VSSILHWIDTH, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4359, VTDURATION, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4360, VTENABLE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4361, VTFPS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                       \
    X(4362, WHIPARC, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4363, WHIPTHREAD, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4364, WINDOWAREACOLOR, short, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4365, WMFFOREGND, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4366, WMFBKGND, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4367, XLOADCTL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4368, XLOADPATH, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4369, XREFCTL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4370, XREFTYPE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4371, XREFNOTIFY, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4372, ZINSCALE, double, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4373, ZOOMFACTOR, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4374, ZOOMWHEEL, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4375, ZOUTSCALE, double, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4376, DEBUGMODE, long, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4377, PAGESETUPMANAGER, bool, {}, Host, Any, Stored, Standard, RW, Replay)                             \
    X(4378, POLARANG, double, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4379, POLARADDANG, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4380, CMDLNTEXT, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4381, INITGETFLAG, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4383, ACADPREFIX, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                 \
    X(4384, ACADVER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4385, ACTDB, short, {}, Host, Any, Impl, Impl, RW, Replay)                                             \
    X(4386, BLOCKEDITOR, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4387, CDATE, double, {}, Host, Any, Impl, Standard, RO, Replay)                                        \
    X(4388, CLEANSCREENSTATE, short, {}, Host, Any, Impl, Standard, RO, Replay)                              \
    X(4389, CPROFILE, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                   \
    X(4390, ENTERPRISEMENU, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4391, ERSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4392, QXVERSION, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                \
    X(4393, FULLOPEN, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4394, LASTPROMPT, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                               \
    X(4395, LIGHTLISTSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4396, LOCALE, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                     \
    X(4397, MEMORYSIZE, long, {}, Host, Any, Impl, Standard, RO, Replay)                                     \
    X(4398, MYDOCUMENTSPREFIX, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                          \
    X(4399, OPMSTATE, short, {}, Host, Any, Impl, Standard, RO, Replay)                                      \
    X(4400, PFACEVMAX, short, {}, Host, Any, Stored, Standard, RW, Replay)                                   \
    X(4401, PLATFORM, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                   \
    X(4402, POPUPS, short, {}, Host, Any, Stored, Standard, RW, Replay)                                      \
    X(4403, REFEDITNAME, OdString, {}, Host, Any, Impl, Impl, RW, Replay)                                    \
    X(4404, ROAMABLEROOTPREFIX, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                         \
    X(4405, SAVEFILE, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4406, SAVENAME, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4407, SCREENSIZE, OdGePoint2d, {}, Host, Any, Impl, Standard, RO, Replay)                              \
    X(4409, SCREENBOXES, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4410, SCREENMODE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4411, SSFOUND, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                                  \
    X(4412, TEMPPREFIX, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                 \
    X(4413, VPMAXIMIZEDSTATE, short, {}, Host, Any, Impl, Standard, RO, Replay)                              \
    X(4414, ADCSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4415, APSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4416, ASSISTSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                 \
    X(4417, CLISTATE, short, {}, Host, Any, Impl, Standard, RO, Replay)                                      \
    X(4418, DASHBOARDSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                              \
    X(4419, DRSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4420, MATSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4421, MSMSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4422, PRODUCT, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                    \
    X(4423, PROGRAM, OdString, {}, Host, Any, Impl, Standard, RO, Replay)                                    \
    X(4424, QCSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4425, RENDERPREFSSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                            \
    X(4426, SSMSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                    \
    X(4427, SUNPROPERTIESSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4428, TPSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4429, VSSTATE, short, {}, Host, Any, Stored, Standard, RW, Replay)                                     \
    X(4430, LASTATTACHFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                         \
    X(4431, LASTOPENFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4432, LASTINSERTFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                         \
    X(4433, LASTSHAPEFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                          \
    X(4434, LASTSCRIPTFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                         \
    X(4435, LASTLISPFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)                           \
    X(4436, LASTAPPLOADFOLDER, OdString, {}, Host, Any, Stored, Standard, RW, Replay)

// The variables the host services hold, in the order they construct them.
#define FX_SYSVARS_HOST_SERVICES(X) FX_SYSVARS_REGISTRY(X) FX_SYSVARS_HOST(X)
