/*
 * Registers commands in groups, finds them by name and runs them, telling the stack's reactors and
 * the editor about each run. addCommand builds the groups that lookup, listing and removal work
 * on. One recursive mutex guards groups and reactors; notify holds it while it calls reactors, so
 * a reactor can call back into the stack on the same thread. A command itself executes without
 * that lock being taken here. Groups share ownership of their commands, while reactors are plain
 * pointers.
 */
#include "OdEdCommandStack.h"

#include "OdDbCommandContext.h"
#include "OdEdUserIO.h"

#include "OdEdCancel.h"
#include "OdEditorImpl.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdEdCommandStack, OdRxObject,
                                 OdRxObjectImpl<OdEdCommandStack>::createObject())
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbCommandContext, OdEdCommandContext)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEdUserIO, OdRxObject)

namespace {

// The editor's command notifications, when the editor is the SDK's kind.
OdEditorImplPtr currentEditor() {
    // Without a registry the result is null, and callers then leave the editor out.
    OdRxDictionary* registry = odrxSysRegistry();
    return registry ? OdEditorImpl::cast(registry->getAt(OdString("OdEditor"))) : OdEditorImplPtr();
}

} // namespace

// Compares names without regard to case and gives -1 for an unknown group. Callers hold m_mutex,
// since a change to the groups can make the index stale.
int OdEdCommandStack::groupIndex(const OdString& name) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].name.iCompare(name) == 0)
            return static_cast<int>(i);
    return -1;
}

void OdEdCommandStack::addCommand(OdEdCommand* command) {
    if (!command)
        throw OdError(eNullObjectPointer);
    const OdString group = command->groupName();
    const OdString name = command->globalName();
    if (group.isEmpty() || name.isEmpty())
        throw OdError(eInvalidInput);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        int index = groupIndex(group);
        // A group made here is empty, so the duplicate check below cannot throw and leave it
        // behind without commands.
        if (index < 0) {
            m_groups.push_back(Group{group, {}});
            index = static_cast<int>(m_groups.size()) - 1;
        }
        for (const OdEdCommandPtr& existing : m_groups[static_cast<size_t>(index)].commands)
            if (existing->globalName().iCompare(name) == 0)
                throw OdError(eDuplicateKey,
                              OdString("Command ") + name + OdString(" already exists in group ") + group);
        m_groups[static_cast<size_t>(index)].commands.push_back(OdEdCommandPtr(command));
    }
    // The command is already in its group here, so a reactor can look it up.
    notify([&](OdEdCommandStackReactor* r) { r->commandAdded(command); });
}

OdEdCommandPtr OdEdCommandStack::lookupCmd(const OdString& name, int lookupFlags,
                                           const OdString& groupName) const {
    // Flags of 0 or 3 compare both names, 1 only the global and 2 only the local one.
    const bool global = lookupFlags == 0 || (lookupFlags & kGlobalNames);
    const bool local = lookupFlags == 0 || (lookupFlags & kLocalNames);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Groups are searched from the newest back, but the commands within a group in the order they
    // were added.
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group) {
        if (!groupName.isEmpty() && group->name.iCompare(groupName) != 0)
            continue;
        for (const OdEdCommandPtr& cmd : group->commands)
            if ((global && cmd->globalName().iCompare(name) == 0) ||
                (local && cmd->localName().iCompare(name) == 0))
                return cmd;
    }
    return OdEdCommandPtr();
}

OdEdCommandPtr OdEdCommandStack::removeCmd(const OdString& groupName, const OdString& globalName) {
    OdEdCommandPtr removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        int index = groupIndex(groupName);
        if (index < 0)
            return removed;
        for (const OdEdCommandPtr& cmd : m_groups[static_cast<size_t>(index)].commands)
            if (cmd->globalName().iCompare(globalName) == 0)
                removed = cmd;
    }
    if (removed.isNull())
        return removed;
    // Reactors hear of the removal while the command is still registered; removed keeps it alive
    // through the calls and for the caller.
    notify([&](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(removed); });
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The lock was released and reactors have run, so the earlier index may be stale. The command
    // is matched by pointer, so another one added meanwhile under the same name stays.
    int index = groupIndex(groupName);
    if (index >= 0) {
        auto& cmds = m_groups[static_cast<size_t>(index)].commands;
        for (auto it = cmds.begin(); it != cmds.end(); ++it)
            if (it->get() == removed.get()) {
                cmds.erase(it);
                break;
            }
        // An emptied group disappears from groupNames. Adding to it again makes it the newest
        // group, which lookupCmd searches first.
        if (cmds.empty())
            m_groups.erase(m_groups.begin() + index);
    }
    return removed;
}

bool OdEdCommandStack::removeGroup(const OdString& groupName) {
    std::vector<OdEdCommandPtr> commands;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        int index = groupIndex(groupName);
        if (index < 0)
            return false;
        // The loop below runs over this copy, so a reactor that changes the group does not disturb
        // it.
        commands = m_groups[static_cast<size_t>(index)].commands;
    }
    for (const OdEdCommandPtr& cmd : commands)
        notify([&](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(cmd); });
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int index = groupIndex(groupName);
    if (index >= 0)
        m_groups.erase(m_groups.begin() + index);
    // The group existed at the start, so the answer is true even if a reactor has removed it by
    // now.
    return true;
}

std::vector<OdString> OdEdCommandStack::groupNames() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<OdString> names;
    for (const Group& g : m_groups)
        names.push_back(g.name);
    return names;
}

OdArray<OdEdCommandPtr> OdEdCommandStack::groupCommands(const OdString& groupName) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    OdArray<OdEdCommandPtr> result;
    int index = groupIndex(groupName);
    if (index >= 0)
        for (const OdEdCommandPtr& cmd : m_groups[static_cast<size_t>(index)].commands)
            result.append(cmd);
    return result;
}

// Calls go through a snapshot, so reactors may be added or removed during the round. One removed
// by an earlier call is skipped, as it may already be destroyed; one added waits for the next
// event. Another thread's removeReactor waits for the lock until the round ends.
template <class Callback> void OdEdCommandStack::notify(Callback callback) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const OdArray<OdEdCommandStackReactor*> snapshot(m_reactors);
    for (OdEdCommandStackReactor* reactor : snapshot)
        if (m_reactors.contains(reactor))
            callback(reactor);
}

void OdEdCommandStack::executeCommand(OdEdCommand* command, OdEdCommandContext* context) {
    if (!command)
        throw OdError(eNullObjectPointer);
    OdEdCommandPtr keep(command); // the command may be removed while it runs
    // Fetched once, so the start and the end of a run go to the same editor.
    OdEditorImplPtr editor = currentEditor();
    notify([&](OdEdCommandStackReactor* r) { r->commandWillStart(command, context); });
    if (!editor.isNull())
        editor->fire_commandWillStart(command, context);
    // Only the command runs inside the try: an exception thrown by a start or end notification
    // reaches the caller without commandFailed.
    try {
        command->execute(context);
    } catch (const OdEdCancel&) {
        notify([&](OdEdCommandStackReactor* r) { r->commandCancelled(command, context); });
        if (!editor.isNull())
            editor->fire_commandCancelled(command, context);
        throw;
    } catch (...) {
        // OdEdKeyword does not derive from OdEdCancel, so a keyword exception that leaves the
        // command counts as a failure.
        notify([&](OdEdCommandStackReactor* r) { r->commandFailed(command, context); });
        if (!editor.isNull())
            editor->fire_commandFailed(command, context);
        throw;
    }
    notify([&](OdEdCommandStackReactor* r) { r->commandEnded(command, context); });
    if (!editor.isNull())
        editor->fire_commandEnded(command, context);
}

OdEdCommandPtr OdEdCommandStack::fireUnknownCommand(const OdString& name, OdEdCommandContext* context) {
    OdEdCommandPtr supplied;
    notify([&](OdEdCommandStackReactor* r) {
        // Once a reactor has supplied a command, the rest are not asked.
        if (supplied.isNull())
            supplied = r->unknownCommand(name, context);
    });
    OdEditorImplPtr editor = currentEditor();
    // The editor is asked only when the stack's own reactors supplied nothing.
    if (supplied.isNull() && !editor.isNull())
        supplied = editor->fire_unknownCommand(name, context);
    return supplied;
}

void OdEdCommandStack::addReactor(OdEdCommandStackReactor* reactor) {
    if (!reactor)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Duplicates are not filtered: a reactor added twice is called twice for each event.
    m_reactors.append(reactor);
}

void OdEdCommandStack::removeReactor(OdEdCommandStackReactor* reactor) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_reactors.remove(reactor);
}

// A null stack gives a null command.
OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name,
                                      OdEdCommandContext* context) {
    return stack ? stack->fireUnknownCommand(name, context) : OdEdCommandPtr();
}
