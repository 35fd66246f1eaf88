#pragma once
// The kernel's drawing-database interface: the program's database class implements it. Besides
// the database's own operations it has one getter-setter pair per database variable: the six
// header variables it exposes, then the view-derived variables, then the per-drawing variables,
// each list in id order. A setter answers true when the value is in force afterwards.

#include "OdCodePageId.h"
#include "OdDbDatabase.h"
#include "OdDbDate.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"

// X(Type, NAME) for each list.
#define FX_DATABASE_HEADER_VARIABLES(X)                                                                      \
    X(OdString, USERS1)                                                                                      \
    X(OdString, USERS2)                                                                                      \
    X(OdString, USERS3)                                                                                      \
    X(OdString, USERS4)                                                                                      \
    X(OdString, USERS5)                                                                                      \
    X(short, BINDTYPE)

#define FX_DATABASE_VIEW_VARIABLES(X)                                                                        \
    X(double, BACKZ)                                                                                         \
    X(OdDbObjectId, CTAB)                                                                                    \
    X(OdString, CPLOTSTYLE)                                                                                  \
    X(short, CVPORT)                                                                                         \
    X(OdString, DWGNAME)                                                                                     \
    X(OdString, DWGPREFIX)                                                                                   \
    X(bool, DWGTITLED)                                                                                       \
    X(double, FRONTZ)                                                                                        \
    X(bool, GRIDMODE)                                                                                        \
    X(OdGePoint2d, GRIDUNIT)                                                                                 \
    X(double, SNAPANG)                                                                                       \
    X(OdGePoint2d, SNAPBASE)                                                                                 \
    X(short, SNAPISOPAIR)                                                                                    \
    X(bool, SNAPMODE)                                                                                        \
    X(bool, SNAPSTYL)                                                                                        \
    X(OdGePoint2d, SNAPUNIT)                                                                                 \
    X(OdCodePageId, SYSCODEPAGE)                                                                             \
    X(OdGePoint3d, TARGET)                                                                                   \
    X(bool, UCSFOLLOW)                                                                                       \
    X(short, UCSICON)                                                                                        \
    X(bool, UCSVP)                                                                                           \
    X(OdGePoint3d, VIEWCTR)                                                                                  \
    X(OdGeVector3d, VIEWDIR)                                                                                 \
    X(short, VIEWMODE)                                                                                       \
    X(double, VIEWSIZE)                                                                                      \
    X(double, VIEWTWIST)                                                                                     \
    X(short, WORLDUCS)                                                                                       \
    X(OdString, LOGINNAME)                                                                                   \
    X(OdDbDate, DATE)                                                                                        \
    X(bool, PERSPECTIVE)                                                                                     \
    X(short, IMAGEFRAME)                                                                                     \
    X(signed char, OLEFRAME)

#define FX_DATABASE_DRAWING_VARIABLES(X)                                                                     \
    X(short, ERRNO)                                                                                          \
    X(double, CIRCLERAD)                                                                                     \
    X(short, CMDECHO)                                                                                        \
    X(double, HPANG)                                                                                         \
    X(short, HPBOUND)                                                                                        \
    X(short, HPDOUBLE)                                                                                       \
    X(short, HPDRAWORDER)                                                                                    \
    X(OdString, HPNAME)                                                                                      \
    X(double, HPSCALE)                                                                                       \
    X(double, HPSPACE)                                                                                       \
    X(OdString, INSNAME)                                                                                     \
    X(OdString, LSPALOAD)                                                                                    \
    X(OdGePoint3d, LASTPOINT)                                                                                \
    X(double, OFFSETDIST)                                                                                    \
    X(double, DONUTID)                                                                                       \
    X(double, DONUTOD)                                                                                       \
    X(double, FILLETRAD3D)                                                                                   \
    X(short, UNDOCTL)                                                                                        \
    X(double, AREA)                                                                                          \
    X(short, CMDACTIVE)                                                                                      \
    X(OdString, CMDNAMES)                                                                                    \
    X(short, DIASTAT)                                                                                        \
    X(double, DISTANCE)                                                                                      \
    X(short, HANDLES)                                                                                        \
    X(double, LASTANGLE)                                                                                     \
    X(OdString, LOGFILENAME)                                                                                 \
    X(short, OPENFORMATVERSION)                                                                              \
    X(double, PERIMETER)                                                                                     \
    X(OdString, PREVCMD)                                                                                     \
    X(OdGePoint3d, VSMAX)                                                                                    \
    X(OdGePoint3d, VSMIN)                                                                                    \
    X(short, WRITESTAT)                                                                                      \
    X(short, DBMOD)

class CFxDatabase : public OdDbDatabase {
    ODRX_DECLARE_MEMBERS(CFxDatabase);

public:
    // The pairs hide the SDK database's own accessors of the same names (CPLOTSTYLE, IMAGEFRAME,
    // OLEFRAME, USERS1 to USERS5, BINDTYPE), which stay reachable through OdDbDatabase.
#define FX_DATABASE_PAIR(Type, NAME)                                                                         \
    virtual Type get##NAME() const = 0;                                                                      \
    virtual bool set##NAME(Type value) = 0;
    FX_DATABASE_HEADER_VARIABLES(FX_DATABASE_PAIR)
    FX_DATABASE_VIEW_VARIABLES(FX_DATABASE_PAIR)
    FX_DATABASE_DRAWING_VARIABLES(FX_DATABASE_PAIR)
#undef FX_DATABASE_PAIR

protected:
    CFxDatabase() = default;
};

typedef OdSmartPtr<CFxDatabase> CFxDatabasePtr;
