// A small run-time module: while loaded it contributes the command group "SDKTESTMODULE" with
// one command, whose global name is "_MODHELLO" and local name "MODHALLO".

#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdRxModule.h"

namespace {

const OdChar* const kGroup = u"SDKTESTMODULE";

class HelloCommand : public OdEdCommand {
public:
    const OdString groupName() const override { return kGroup; }
    const OdString globalName() const override { return u"_MODHELLO"; }
    const OdString localName() const override { return u"MODHALLO"; }
    OdInt32 flags() const override { return kTransparent; }
    void execute(OdEdCommandContext*) override {}
};

class SdkTestModule : public OdRxModule {
public:
    void initApp() override { odedRegCmds()->addCommand(OdRxObjectImpl<HelloCommand>::createObject()); }
    void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SdkTestModule)
