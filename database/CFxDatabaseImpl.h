#pragma once
// The program's drawing database: the SDK's host services make every database of this class. It
// holds the 32 view-derived variables and the 33 per-drawing variables of the variable table, in
// that order and each in id order, and reaches the six header variables USERS1 to USERS5 and
// BINDTYPE by name through the SDK.

#include "CFxDatabase.h"
#include "CFxDatabaseReactor.h"
#include "CFxFileData.h"
#include "CFxString.h"
#include "CFxQuasiVariable.h"
#include "CFxRecentlyErasedImpl.h"
#include "CFxUnitsFormatter.h"
#include "CFxVariable.h"
#include "FxOdrxOwned.h"
#include "FxVariableTable.h"
#include "OdRxObjectImpl.h"

#include <memory>
#include <set>
#include <vector>

class CFxDatabaseHistoryImpl;
class CFxDocumentView;
class CFxGsModel;
class CFxHostAppServicesImpl;
class CFxRefEditHistory;

class CFxDatabaseImpl : public CFxDatabase {
    ODRX_DECLARE_MEMBERS(CFxDatabaseImpl);

public:
    CFxDatabaseImpl();
    ~CFxDatabaseImpl() override;

    // The class itself answers with this database; then the class's protocol extensions; then the
    // interface's own answer.
    OdRxObject* queryX(const OdRxClass* protocolClass) const override;

    // The own file record's name when it has one, else the SDK's.
    OdString getFilename() const override;

    // Defined with the save path (CFxDatabaseSaver).
    bool Save(const CFxFileData* target, bool noBackup) override;
    CFxString GetSaveFailure() const override { return m_saveFailure; }
    void LockFile(bool lock) override;
    CFxUnitsFormatter* GetUnitsFormatter() override { return m_unitsFormatter.get(); }
    CFxFileData* GetFileData() override { return &m_fileData; }
    CFxGsModel* GetGsModel() override { return m_gsModel.get(); }
    CFxRecentlyErased* GetRecentlyErased() override { return m_recentlyErased.get(); }
    // Opens the undo group of a command and writes its group marker. With UNDOCTL bit 16 a run
    // of zooms and pans shares one group: a pan joins the group, a zoom after a zoom adds nothing.
    void StartUndoRecord(const CFxString& commandName) override;
    // The command name of the last undo group; emptied by every replayed record.
    const CFxString& GetLastUndoCommandName() const { return m_lastUndoCommand; }
    CFxDatabaseHistory* GetDatabaseHistory() override;
    int SetObjectMarked(const OdDbObjectId& id, bool marked) override;
    const std::set<OdDbObjectId>& GetMarkedObjects() const override { return m_markedObjects; }

    // The user timer. TDUSRTIMER holds the moment the count (re)started; the elapsed time is
    // brought up to date whenever it is read while USRTIMER is on.
    void ResetUserTimer() override;
    const OdTimeStamp& GetUserElapsedTime() override;
    OdDbDate getTDUSRTIMER() const override;
    void setUSRTIMER(bool timerOn) override;

    // Header setters that record the replaced value for undo and always write.
    bool setDWGCODEPAGE(OdCodePageId value) override;
    bool setTDUCREATE(OdDbDate value) override;
    bool setTDUUPDATE(OdDbDate value) override;
    bool setTDINDWG(OdDbDate value) override;
    bool setTDUSRTIMER(OdDbDate value) override;
    bool setPSTYLEMODE(bool value) override;
    bool setPUCSORG(OdGePoint3d value) override;
    bool setPUCSXDIR(OdGeVector3d value) override;
    bool setPUCSYDIR(OdGeVector3d value) override;
    bool setUCSORG(OdGePoint3d value) override;
    bool setUCSXDIR(OdGeVector3d value) override;
    bool setUCSYDIR(OdGeVector3d value) override;

    // A frozen layer is refused while a current layer exists, except by "_UNISOLATELAYER"; a
    // drawing without a current layer takes the first thawed layer, or thaws the first one.
    void setCLAYER(OdDbObjectId layerId) override;
    // Switches by activating the model layout or the last paper layout.
    void setTILEMODE(bool tileMode) override;

    CFxDocumentView* FindViewByViewport(OdInt32 viewport) override;

    // Stores LASTPOINT without an undo record or a notification.
    bool StoreLastPoint(const OdGePoint3d& point) override;

#define FX_DATABASE_HEADER_PAIR(Type, NAME)                                                                  \
    Type get##NAME() const override;                                                                         \
    bool set##NAME(Type value) override;
    FX_DATABASE_HEADER_VARIABLES(FX_DATABASE_HEADER_PAIR)
#undef FX_DATABASE_HEADER_PAIR
#define FX_DATABASE_VARIABLE_PAIR(ID, NAME, Type, ...)                                                       \
    Type get##NAME() const override;                                                                         \
    bool set##NAME(Type value) override;
    FX_SYSVARS_DATABASE(FX_DATABASE_VARIABLE_PAIR)
#undef FX_DATABASE_VARIABLE_PAIR

    // A CFxDatabaseReactor also hears of the database's variables one by one. It is listed once,
    // however often it is added, so that it hears each change once; removing it unlists it.
    void addReactor(OdDbDatabaseReactor* reactor) override;
    void removeReactor(OdDbDatabaseReactor* reactor) override;
    // The CFxDatabaseReactors in the order they were added.
    const std::vector<CFxDatabaseReactor*>& GetDatabaseReactors() const {
        return m_variableReactors;
    }

    // Replays the program's own undo records (group markers, variable and reference-edit
    // records), each writing its counterpart for the opposite direction; other records go to
    // the SDK.
    void applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* objClass) override;

    // Whether the drawing has a name of its own (DWGTITLED); a new database is titled.
    bool IsTitled() const {
        return m_titled;
    }
    void SetTitled(bool titled) {
        m_titled = titled;
    }

    // The variable objects, as the accessors and the undo replay reach them.
#define FX_VIEW_MEMBER(ID, NAME, Type, ...) OdStaticRxObject<CFxQuasiVariable<ID, Type>> m_##NAME;
#define FX_DRAWING_MEMBER(ID, NAME, Type, ...) OdStaticRxObject<CFxVariable<ID, Type>> m_##NAME;
    FX_SYSVARS_VIEW(FX_VIEW_MEMBER)
    FX_SYSVARS_DRAWING(FX_DRAWING_MEMBER)
#undef FX_VIEW_MEMBER
#undef FX_DRAWING_MEMBER

private:
    // The per-drawing defaults, written straight into the members.
    void SetVariableDefaults();
    // Replays one variable record of the database's own variables; false for an id without a row.
    bool ReplayVariableRecord(OdInt16 id, OdDbDwgFiler* undoFiler);
    // The header and host rows; false for an id without a row.
    bool ReplayHeaderRecord(OdInt16 id, OdDbDwgFiler* undoFiler);
    bool ReplayHostRecord(OdInt16 id, OdDbDwgFiler* undoFiler);
    // The host services the database was made by, else the process's.
    CFxHostAppServicesImpl* HostServices() const;
    void ReplayGroupMarker(OdDbDwgFiler* undoFiler);
    void ReplayRefEditState(OdDbDwgFiler* undoFiler);
    void ReplayRefEditWorkingSet(OdDbDwgFiler* undoFiler);
    void ReplayRefEditBaseTranslation(OdDbDwgFiler* undoFiler);
    CFxRefEditHistory* RefEditStack(const char16_t* name);
    // The first layer that qualifies for a drawing without a current layer.
    OdDbObjectId FallbackLayer();

    OdTimeStamp m_userTimerStart;
    OdTimeStamp m_userElapsed;
    std::set<OdDbObjectId> m_markedObjects;
    std::vector<CFxDatabaseReactor*> m_variableReactors;
    bool m_titled = true;
    FxOdrxPtr<CFxUnitsFormatter> m_unitsFormatter;
    CFxFileData m_fileData;
    CFxString m_saveFailure;
    CFxString m_lastUndoCommand;
    std::unique_ptr<CFxGsModel> m_gsModel;
    FxOdrxPtr<CFxRecentlyErasedImpl> m_recentlyErased;
    std::unique_ptr<CFxDatabaseHistoryImpl> m_history;
};

typedef OdSmartPtr<CFxDatabaseImpl> CFxDatabaseImplPtr;
