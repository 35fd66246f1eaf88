// Shell shared by the command modules. Loading a module adds the commands of its table to the
// module's command group; unloading removes the group with every command in it, including any
// that were added to the group later.
//
// Header only: a module resolves the SDK from the program that loads it and links nothing itself.
#pragma once

#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdRxModule.h"

#include <vector>

// One command of a module's table.
struct FxModuleCommandDef {
    const OdChar* globalName;
    const OdChar* localName;
    OdInt32 flags;
    void (*execute)(OdEdCommandContext* context);
};

class FxModuleCommand : public OdEdCommand {
public:
    FxModuleCommand(const OdString& group, const FxModuleCommandDef& def, OdRxModule* module)
        : m_group(group), m_def(def), m_module(module) {}

    const OdString groupName() const override { return m_group; }
    const OdString globalName() const override { return OdString(m_def.globalName); }
    const OdString localName() const override { return OdString(m_def.localName); }
    OdInt32 flags() const override { return m_def.flags; }
    void execute(OdEdCommandContext* context) override { m_def.execute(context); }
    OdRxModule* module() const override { return m_module; }

private:
    OdString m_group;
    FxModuleCommandDef m_def;
    OdRxModule* m_module;
};

class FxCommandModule : public OdRxModule {
public:
    FxCommandModule(const OdChar* group, std::vector<FxModuleCommandDef> commands)
        : m_group(group), m_commands(std::move(commands)) {}

    void initApp() override {
        OdEdCommandStack* stack = odedRegCmds();
        if (!stack)
            return;
        for (const FxModuleCommandDef& def : m_commands)
            stack->addCommand(OdRxObjectImpl<FxModuleCommand>::createObject(m_group, def, this));
    }

    void uninitApp() override {
        if (OdEdCommandStack* stack = odedRegCmds())
            stack->removeGroup(m_group);
    }

    const OdString& commandGroup() const { return m_group; }

private:
    OdString m_group;
    std::vector<FxModuleCommandDef> m_commands;
};

// Defines the module class <Name>Module with its command group and table, and its entry point.
#define FX_DEFINE_COMMAND_MODULE(Name, Group, ...)                                                           \
    namespace {                                                                                              \
    class Name##Module : public FxCommandModule {                                                            \
    public:                                                                                                  \
        Name##Module() : FxCommandModule(Group, {__VA_ARGS__}) {}                                            \
    };                                                                                                       \
    }                                                                                                        \
    ODRX_DEFINE_DYNAMIC_MODULE(Name##Module)
