/*
 * Records finished dimension commands of one drawing by listening to the editor, from construction
 * to destruction. The reactor filters by drawing and command name and pushes a copy onto the
 * stack.
 */
#include "CFxDimensionHistory.h"

#include "OdDbDatabase.h"
#include "OdRxInit.h"

namespace {

// Strips leading underscores and dots and ignores case: "_.dimlinear" becomes "DIMLINEAR" and
// matches.
bool isDimensionCommand(const OdString& globalName) {
    OdString name = globalName;
    while (!name.isEmpty() && (name[0] == u'_' || name[0] == u'.'))
        name = name.mid(1);
    name.makeUpper();
    return name.left(3) == OdString("DIM") || name.left(4) == OdString("QDIM");
}

OdEditor* currentEditor() {
    return odIsInitialized() ? odedEditor() : nullptr;
}

} // namespace

CFxDimensionHistory::CFxDimensionHistory(OdDbDatabase* database) : m_database(database), m_reactor(this) {
    if (OdEditor* editor = currentEditor())
        editor->addReactor(&m_reactor);
}

CFxDimensionHistory::~CFxDimensionHistory() {
    // Must happen before m_reactor is destroyed, or the editor would keep a dangling pointer.
    if (OdEditor* editor = currentEditor())
        editor->removeReactor(&m_reactor);
}

void CFxDimensionHistory::Pop() {
    // Popping an empty history does nothing, whereas Top needs an item.
    if (!m_items.empty())
        m_items.pop_back();
}

void CFxDimensionHistory::Push(const CFxHistoryItem& item) {
    m_items.emplace_back(item.Clone());
}

void CFxDimensionHistory::Reactor::commandEnded(OdEdCommand* command, OdEdCommandContext* context) {
    if (!command || !context || context->baseDatabase() != m_history->m_database)
        return;
    if (isDimensionCommand(command->globalName()))
        m_history->Push(CFxDimensionHistoryItem(CFxString(command->globalName())));
}
