#pragma once
// The command stack: commands registered in named groups, found by global or local name and
// executed with begin and end notifications.

#include "OdArray.h"
#include "OdEdCommand.h"
#include "OdEdCommandStackReactor.h"

#include <mutex>
#include <vector>

class OdEdCommandStack : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdCommandStack);

public:
    // Which names lookupCmd compares; 0 means both.
    enum LookupFlags { kGlobalNames = 1, kLocalNames = 2 };

    // Adds the command to its group (made when new). A command whose global name the group already
    // has raises eDuplicateKey; a command without group or global name raises eInvalidInput.
    void addCommand(OdEdCommand* command);
    // Finds a command by name, ignoring case: in the named group only, or in every group, the group
    // added last first. Null when there is none.
    OdEdCommandPtr lookupCmd(const OdString& name, int lookupFlags = 0,
                             const OdString& groupName = OdString()) const;
    // Removes the command of that global name from the group and returns it (null when absent).
    OdEdCommandPtr removeCmd(const OdString& groupName, const OdString& globalName);
    // Removes the group with all its commands; false when there is no such group.
    bool removeGroup(const OdString& groupName);
    std::vector<OdString> groupNames() const;
    OdArray<OdEdCommandPtr> groupCommands(const OdString& groupName) const;

    // Runs the command between commandWillStart and commandEnded. An OdEdCancel ends it with
    // commandCancelled, any other exception with commandFailed; the exception then reaches the
    // caller. The notifications reach this stack's reactors, then the editor's reactors that are
    // command-stack reactors.
    void executeCommand(OdEdCommand* command, OdEdCommandContext* context);
    // Asks the reactors for a command for an unknown name; the first one supplied wins.
    OdEdCommandPtr fireUnknownCommand(const OdString& name, OdEdCommandContext* context);

    // The stack does not own its reactors: one must be removed before it is destroyed.
    void addReactor(OdEdCommandStackReactor* reactor);
    void removeReactor(OdEdCommandStackReactor* reactor);

private:
    struct Group {
        OdString name;
        std::vector<OdEdCommandPtr> commands;
    };
    template <class Callback> void notify(Callback callback);
    int groupIndex(const OdString& name) const;

    mutable std::recursive_mutex m_mutex;
    std::vector<Group> m_groups;
    OdArray<OdEdCommandStackReactor*> m_reactors;
};

typedef OdSmartPtr<OdEdCommandStack> OdEdCommandStackPtr;

// The unknown-command notification of a command stack.
OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name,
                                      OdEdCommandContext* context);
