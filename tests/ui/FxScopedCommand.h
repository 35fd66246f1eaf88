// A command registered under a name for the span of a test: shell items that show only where
// their command exists are checked with and without it.
#pragma once

#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

class FxScopedCommand {
public:
    explicit FxScopedCommand(const char16_t* name) : m_name(name) {
        OdSmartPtr<Command> command = OdRxObjectImpl<Command>::createObject();
        command->name = m_name;
        odedRegCmds()->addCommand(command.get());
    }
    ~FxScopedCommand() { odedRegCmds()->removeCmd(OdString(u"FXSCOPED"), m_name); }
    FxScopedCommand(const FxScopedCommand&) = delete;
    FxScopedCommand& operator=(const FxScopedCommand&) = delete;

private:
    class Command : public OdEdCommand {
    public:
        OdString name;
        const OdString groupName() const override { return OdString(u"FXSCOPED"); }
        const OdString globalName() const override { return name; }
        void execute(OdEdCommandContext*) override {}
    };
    OdString m_name;
};
