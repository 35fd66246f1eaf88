/*
 * Sends the notifications around a variable change to the database's reactors and to the SDK's
 * editor. The two database functions share one walk and differ only in the callbacks they make.
 * The editor functions take the pointer that FxVariableEditor returned, so a caller looks it up
 * once and uses it on both sides of the change.
 */
#include "FxDatabaseVariableAccess.h"

#include "OdEditorImpl.h"
#include "OdRxInit.h"

#include <algorithm>

namespace {
// Calls f on each CFxDatabaseReactor of the database in the order they were added, skipping one
// that an earlier call of the same walk removed.
template <class F> void WalkDatabaseReactors(CFxDatabaseImpl* db, F f) {
    // A copy, because a callback that adds or removes a reactor could invalidate iterators into
    // the database's own list.
    const std::vector<CFxDatabaseReactor*> snapshot = db->GetDatabaseReactors();
    const std::vector<CFxDatabaseReactor*>& live = db->GetDatabaseReactors();
    // A reactor added during a will-change walk is not in that snapshot, but the later changed
    // walk copies the list anew and reaches it.
    for (CFxDatabaseReactor* reactor : snapshot)
        if (std::find(live.begin(), live.end(), reactor) != live.end())
            f(reactor);
}
} // namespace

void FireDatabaseVariableWillChange(CFxDatabaseImpl* db, CFxDatabaseReactorFn willChange,
                                    const OdString& name) {
    WalkDatabaseReactors(db, [&](CFxDatabaseReactor* reactor) {
        reactor->headerSysVarWillChange(db, name);
        (reactor->*willChange)(db);
    });
}

void FireDatabaseVariableChanged(CFxDatabaseImpl* db, CFxDatabaseReactorFn changed, const OdString& name) {
    WalkDatabaseReactors(db, [&](CFxDatabaseReactor* reactor) {
        reactor->headerSysVarChanged(db, name);
        (reactor->*changed)(db);
    });
}

OdEditorImpl* FxVariableEditor() {
    OdEditor* editor = odedEditor();
    if (!editor)
        return nullptr;
    // Checked first because the static_cast below verifies nothing at run time.
    if (!editor->isKindOf(OdEditorImpl::desc()))
        throw OdError_NotThatKindOfClass(editor->isA(), OdEditorImpl::desc());
    return static_cast<OdEditorImpl*>(editor);
}

void FireEditorVariableWillChange(OdEditorImpl* editor, OdDbDatabase* db, const OdString& name) {
    if (editor)
        editor->fire_sysVarWillChange(db, name);
}

void FireEditorVariableChanged(OdEditorImpl* editor, OdDbDatabase* db, const OdString& name) {
    if (editor)
        editor->fire_sysVarChanged(db, name);
}
