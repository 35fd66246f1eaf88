#include "FxVSTA.h"

#include "CFxVSTAHookupImpl.h"
#include "CFxVSTAImpl.h"
#include "CFxVSTASetupImpl.h"

#include <utility>

FxVSTAObjects& FxVSTAGlobals() {
    static FxVSTAObjects objects;
    return objects;
}

CFxVSTAImpl* GetFxVSTA() {
    if (!FxVSTAGlobals().vsta)
        CreateFxVSTA();
    return FxVSTAGlobals().vsta;
}

void CreateFxVSTA() {
    FxVSTAObjects& objects = FxVSTAGlobals();
    // The singleton is stored before the others are made, so that it is in place whatever they ask.
    objects.vsta = new CFxVSTAImpl;
    objects.setup = CreateVSTASetup();
    objects.hookup = CreateVSTAHookup();
}

void ReleaseFxVSTA() {
    FxVSTAObjects& objects = FxVSTAGlobals();
    if (objects.vsta && objects.vsta->IsLoaded()) {
        // The hookup keeps no state of its own, so one made here unloads as well as the stored one.
        CFxVSTAHookupImpl unloader;
        unloader.Unload();
    }
    delete std::exchange(objects.setup, nullptr);
    delete std::exchange(objects.hookup, nullptr);
    delete std::exchange(objects.vsta, nullptr);
}

CFxVSTASetupImpl* CreateVSTASetup() {
    return new CFxVSTASetupImpl;
}

CFxVSTAHookupImpl* CreateVSTAHookup() {
    return new CFxVSTAHookupImpl;
}

CComBSTR FxVSTABstr(const char16_t* text) {
    CComBSTR bstr(text);
    if (text && !bstr)
        AtlThrow(E_OUTOFMEMORY);
    return bstr;
}
