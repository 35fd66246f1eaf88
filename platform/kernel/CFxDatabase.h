#pragma once
// The kernel's drawing-database interface: the program's database class implements it. Besides
// the database's own operations it has one getter-setter pair per database variable: the six
// header variables it exposes, then the view-derived variables, then the per-drawing variables,
// each list in id order. A setter answers true when the value is in force afterwards.

#include "CFxString.h"
#include "OdCodePageId.h"
#include "OdDbDatabase.h"
#include "OdDbDate.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"
#include "OdTimeStamp.h"

#include <set>

class CFxDatabaseHistory;
class CFxDocumentView;
class CFxFileData;
class CFxGsModel;
class CFxRecentlyErased;
class CFxString;
class CFxUnitsFormatter;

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
    // Reads the drawing file through the program's host services. The code page the drawing's
    // texts were written in goes to codePage when one is given. Null when nothing was read:
    // the read has told the user why, and a file that cannot be opened at all gets "Unable to
    // open file".
    static OdDbDatabasePtr LoadFile(const CFxString& fileName, OdCodePageId* codePage,
                                    const CFxString& password);

    // Whether the model tab is active (TILEMODE on) rather than a sheet.
    bool IsModelLayoutActive() const { return getTILEMODE(); }
    // The block the user draws in: model space on the model tab and inside a sheet's viewport
    // (CVPORT above 1), else the active sheet's paper-space block.
    OdDbObjectId GetActiveBlockId() const {
        if (IsModelLayoutActive() || getCVPORT() > 1)
            return getModelSpaceId();
        return getActiveLayoutBTRId();
    }

    // The database's own operations.
    // Saves the drawing to the target record, or to its own record when target is null; true
    // when the drawing now stands under the target name. noBackup skips the ".bak" copy.
    virtual bool Save(const CFxFileData* target, bool noBackup) = 0;
    // Why the last Save failed (the writer's or the file system's reason); empty after a good one.
    virtual CFxString GetSaveFailure() const { return CFxString(); }
    // Takes (true) or releases (false) this process's hold on the drawing's own file.
    virtual void LockFile(bool lock) = 0;
    // Formats and parses numbers and points in this drawing's units.
    virtual CFxUnitsFormatter* GetUnitsFormatter() = 0;
    virtual CFxFileData* GetFileData() = 0;
    virtual CFxGsModel* GetGsModel() = 0;
    // The objects the last erasing command took away.
    virtual CFxRecentlyErased* GetRecentlyErased() = 0;
    // Opens the undo group of a command that starts and records its name in it.
    virtual void StartUndoRecord(const CFxString& commandName) = 0;
    // Stores LASTPOINT without an undo record or a notification (a request's temporary base).
    virtual bool StoreLastPoint(const OdGePoint3d& point) = 0;
    // Restarts the user timer when this is the active document's drawing.
    virtual void ResetUserTimer() = 0;
    virtual CFxDatabaseHistory* GetDatabaseHistory() = 0;
    // Marks or unmarks an object; always 5100 (RTNORM).
    virtual int SetObjectMarked(const OdDbObjectId& id, bool marked) = 0;
    virtual const std::set<OdDbObjectId>& GetMarkedObjects() const = 0;
    // The time counted by the user timer.
    virtual const OdTimeStamp& GetUserElapsedTime() = 0;
    // Header variables the SDK sets through free functions, recorded for undo.
    virtual bool setDWGCODEPAGE(OdCodePageId value) = 0;
    virtual bool setTDUCREATE(OdDbDate value) = 0;
    virtual bool setTDUUPDATE(OdDbDate value) = 0;
    virtual bool setTDINDWG(OdDbDate value) = 0;
    virtual bool setTDUSRTIMER(OdDbDate value) = 0;
    virtual bool setPSTYLEMODE(bool value) = 0;
    virtual bool setPUCSORG(OdGePoint3d value) = 0;
    virtual bool setPUCSXDIR(OdGeVector3d value) = 0;
    virtual bool setPUCSYDIR(OdGeVector3d value) = 0;
    virtual bool setUCSORG(OdGePoint3d value) = 0;
    virtual bool setUCSXDIR(OdGeVector3d value) = 0;
    virtual bool setUCSYDIR(OdGeVector3d value) = 0;

    // The pairs hide the SDK database's own accessors of the same names (CPLOTSTYLE, IMAGEFRAME,
    // OLEFRAME, USERS1 to USERS5, BINDTYPE), which stay reachable through OdDbDatabase.
#define FX_DATABASE_PAIR(Type, NAME)                                                                         \
    virtual Type get##NAME() const = 0;                                                                      \
    virtual bool set##NAME(Type value) = 0;
    FX_DATABASE_HEADER_VARIABLES(FX_DATABASE_PAIR)
    FX_DATABASE_VIEW_VARIABLES(FX_DATABASE_PAIR)
    FX_DATABASE_DRAWING_VARIABLES(FX_DATABASE_PAIR)
#undef FX_DATABASE_PAIR

    // The view of the drawing's document whose client view record names the viewport; null
    // when there is none.
    virtual CFxDocumentView* FindViewByViewport(OdInt32 viewport) = 0;

protected:
    CFxDatabase() = default;
};

typedef OdSmartPtr<CFxDatabase> CFxDatabasePtr;
