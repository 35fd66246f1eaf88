#pragma once
// The program's drawing database: the SDK's host services make every database of this class. It
// holds the 32 view-derived variables and the 33 per-drawing variables of the variable table, in
// that order and each in id order, and reaches the six header variables USERS1 to USERS5 and
// BINDTYPE by name through the SDK.

#include "CFxDatabase.h"
#include "CFxDatabaseReactor.h"
#include "CFxQuasiVariable.h"
#include "CFxVariable.h"
#include "FxVariableTable.h"
#include "OdRxObjectImpl.h"

#include <vector>

class CFxDatabaseImpl : public CFxDatabase {
    ODRX_DECLARE_MEMBERS(CFxDatabaseImpl);

public:
    CFxDatabaseImpl();
    ~CFxDatabaseImpl() override;

    // The class itself answers with this database; then the class's protocol extensions; then the
    // interface's own answer.
    OdRxObject* queryX(const OdRxClass* protocolClass) const override;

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

    // A CFxDatabaseReactor also hears of the database's variables one by one.
    void addReactor(OdDbDatabaseReactor* reactor) override;
    void removeReactor(OdDbDatabaseReactor* reactor) override;
    // The CFxDatabaseReactors in the order they were added.
    const std::vector<CFxDatabaseReactor*>& GetDatabaseReactors() const {
        return m_variableReactors;
    }

    // Sets a variable back from one of its undo records; other records go to the SDK.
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

    bool m_titled = true;
    std::vector<CFxDatabaseReactor*> m_variableReactors;
};

typedef OdSmartPtr<CFxDatabaseImpl> CFxDatabaseImplPtr;
