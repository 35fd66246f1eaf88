#pragma once
// Receiver of command-stack events. A mix-in interface rather than an SDK object, so that one
// reactor object can also be an editor reactor: a reactor registered with the editor hears the
// command events too when it is also of this type. Every notification does nothing unless
// overridden.

#include "OdEdCommand.h"

class OdEdCommandStackReactor {
public:
    virtual ~OdEdCommandStackReactor() = default;

    virtual void commandAdded(OdEdCommand*) {}
    virtual void commandWillBeRemoved(OdEdCommand*) {}
    virtual void commandWillStart(OdEdCommand*, OdEdCommandContext*) {}
    virtual void commandEnded(OdEdCommand*, OdEdCommandContext*) {}
    virtual void commandCancelled(OdEdCommand*, OdEdCommandContext*) {}
    virtual void commandFailed(OdEdCommand*, OdEdCommandContext*) {}
    // May supply a command for a name that the stack does not know; null supplies none.
    virtual OdEdCommandPtr unknownCommand(const OdString& /*name*/, OdEdCommandContext*) {
        return OdEdCommandPtr();
    }
};
