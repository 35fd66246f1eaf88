#pragma once
// The header variables a drawing database keeps, one row each:
// X(type, NAME, default, access). Access is
//   RW   getNAME and setNAME on the database;
//   RO   getNAME, and the free function odDbSetNAME(db, value, recordUndo);
//   VSET getNAME, with a virtual setNAME written by hand;
//   VGET a virtual getNAME written by hand, and odDbSetNAME.
// The row's position is the variable's undo record code, so append new rows at the end.
// Metric drawings change a few defaults when their default objects are made.

#define ODDB_HEADER_VARIABLES(X)                                                                             \
    X(OdDbObjectId, CLAYER, OdDbObjectId(), VSET)                                                            \
    X(OdDbObjectId, CELTYPE, OdDbObjectId(), RW)                                                             \
    X(OdDbObjectId, TEXTSTYLE, OdDbObjectId(), RW)                                                           \
    X(OdDbObjectId, DIMSTYLE, OdDbObjectId(), RW)                                                            \
    X(OdDbObjectId, CTABLESTYLE, OdDbObjectId(), RW)                                                         \
    X(OdDbObjectId, UCSNAME, OdDbObjectId(), RO)                                                             \
    X(OdDbObjectId, PUCSNAME, OdDbObjectId(), RO)                                                            \
    X(bool, TILEMODE, true, VSET)                                                                            \
    X(bool, USRTIMER, true, VSET)                                                                            \
    X(bool, ORTHOMODE, false, RW)                                                                            \
    X(bool, LWDISPLAY, false, RW)                                                                            \
    X(bool, FILLMODE, true, RW)                                                                              \
    X(bool, MIRRTEXT, false, RW)                                                                             \
    X(bool, PLINEGEN, false, RW)                                                                             \
    X(bool, PSLTSCALE, true, RW)                                                                             \
    X(bool, ANGDIR, false, RW)                                                                               \
    X(bool, PSTYLEMODE, true, RO)                                                                            \
    X(OdInt16, AUNITS, 0, RW)                                                                                \
    X(OdInt16, AUPREC, 0, RW)                                                                                \
    X(OdInt16, LUNITS, 2, RW)                                                                                \
    X(OdInt16, LUPREC, 4, RW)                                                                                \
    X(OdInt16, INSUNITS, 1, RW)                                                                              \
    X(OdInt16, MEASUREMENT, 0, RW)                                                                           \
    X(OdInt16, PDMODE, 0, RW)                                                                                \
    X(OdInt16, SPLINESEGS, 8, RW)                                                                            \
    X(OdInt16, SPLINETYPE, 6, RW)                                                                            \
    X(OdInt16, SURFTAB1, 6, RW)                                                                              \
    X(OdInt16, SURFTAB2, 6, RW)                                                                              \
    X(OdInt16, ATTMODE, 1, RW)                                                                               \
    X(OdInt16, BINDTYPE, 0, RW)                                                                              \
    X(OdInt16, IMAGEFRAME, 1, RW)                                                                            \
    X(OdInt8, OLEFRAME, 2, RW)                                                                               \
    X(OdInt16, USERI1, 0, RW)                                                                                \
    X(OdInt16, USERI2, 0, RW)                                                                                \
    X(OdInt16, USERI3, 0, RW)                                                                                \
    X(OdInt16, USERI4, 0, RW)                                                                                \
    X(OdInt16, USERI5, 0, RW)                                                                                \
    X(double, ELEVATION, 0.0, RW)                                                                            \
    X(double, PELEVATION, 0.0, RW)                                                                           \
    X(double, THICKNESS, 0.0, RW)                                                                            \
    X(double, LTSCALE, 1.0, RW)                                                                              \
    X(double, CELTSCALE, 1.0, RW)                                                                            \
    X(double, TEXTSIZE, 0.2, RW)                                                                             \
    X(double, ANGBASE, 0.0, RW)                                                                              \
    X(double, PDSIZE, 0.0, RW)                                                                               \
    X(double, PLINEWID, 0.0, RW)                                                                             \
    X(double, FILLETRAD, 0.0, RW)                                                                            \
    X(double, USERR1, 0.0, RW)                                                                               \
    X(double, USERR2, 0.0, RW)                                                                               \
    X(double, USERR3, 0.0, RW)                                                                               \
    X(double, USERR4, 0.0, RW)                                                                               \
    X(double, USERR5, 0.0, RW)                                                                               \
    X(OdString, MENUNAME, OdString("acad"), RW)                                                              \
    X(OdString, CPLOTSTYLE, OdString("ByLayer"), RW)                                                         \
    X(OdString, PROJECTNAME, OdString(), RW)                                                                 \
    X(OdString, HYPERLINKBASE, OdString(), RW)                                                               \
    X(OdString, USERS1, OdString(), RW)                                                                      \
    X(OdString, USERS2, OdString(), RW)                                                                      \
    X(OdString, USERS3, OdString(), RW)                                                                      \
    X(OdString, USERS4, OdString(), RW)                                                                      \
    X(OdString, USERS5, OdString(), RW)                                                                      \
    X(OdGePoint3d, INSBASE, (OdGePoint3d(0.0, 0.0, 0.0)), RW)                                                \
    X(OdGePoint3d, PINSBASE, (OdGePoint3d(0.0, 0.0, 0.0)), RW)                                               \
    X(OdGePoint3d, EXTMIN, (OdGePoint3d(1e20, 1e20, 1e20)), RW)                                              \
    X(OdGePoint3d, EXTMAX, (OdGePoint3d(-1e20, -1e20, -1e20)), RW)                                           \
    X(OdGePoint3d, PEXTMIN, (OdGePoint3d(1e20, 1e20, 1e20)), RW)                                             \
    X(OdGePoint3d, PEXTMAX, (OdGePoint3d(-1e20, -1e20, -1e20)), RW)                                          \
    X(OdGePoint2d, LIMMIN, (OdGePoint2d(0.0, 0.0)), RW)                                                      \
    X(OdGePoint2d, LIMMAX, (OdGePoint2d(12.0, 9.0)), RW)                                                     \
    X(OdGePoint2d, PLIMMIN, (OdGePoint2d(0.0, 0.0)), RW)                                                     \
    X(OdGePoint2d, PLIMMAX, (OdGePoint2d(12.0, 9.0)), RW)                                                    \
    X(OdGePoint3d, UCSORG, (OdGePoint3d(0.0, 0.0, 0.0)), RO)                                                 \
    X(OdGeVector3d, UCSXDIR, (OdGeVector3d(1.0, 0.0, 0.0)), RO)                                              \
    X(OdGeVector3d, UCSYDIR, (OdGeVector3d(0.0, 1.0, 0.0)), RO)                                              \
    X(OdGePoint3d, PUCSORG, (OdGePoint3d(0.0, 0.0, 0.0)), RO)                                                \
    X(OdGeVector3d, PUCSXDIR, (OdGeVector3d(1.0, 0.0, 0.0)), RO)                                             \
    X(OdGeVector3d, PUCSYDIR, (OdGeVector3d(0.0, 1.0, 0.0)), RO)                                             \
    X(OdDbDate, TDCREATE, OdDbDate(), RO)                                                                    \
    X(OdDbDate, TDUCREATE, OdDbDate(), RO)                                                                   \
    X(OdDbDate, TDUPDATE, OdDbDate(), RO)                                                                    \
    X(OdDbDate, TDUUPDATE, OdDbDate(), RO)                                                                   \
    X(OdDbDate, TDINDWG, OdDbDate(), RO)                                                                     \
    X(OdDbDate, TDUSRTIMER, OdDbDate(), VGET)                                                                \
    X(OdCodePageId, DWGCODEPAGE, CP_ANSI_1252, RO)                                                          \
    X(OdInt16, REGENMODE, 1, RW)                                                                             \
    X(OdInt16, LIMCHECK, 0, RW)                                                                              \
    X(OdInt16, DIMFIT, 3, RW)
