/*
 * Builds and tears down the one set of process-wide objects behind the SDK's global accessors. A
 * nesting count makes the outermost pair of calls do the work, under a lock that initialisation
 * and shutdown share. The accessors return raw pointers, so the runtime state keeps ownership and
 * a caller must not hold them past shutdown. The editor has no field of its own: it lives in the
 * system registry and is looked up there by name.
 */
#include "OdRxInit.h"

#include "OdDbInit.h"
#include "OdEditorImpl.h"
#include "OdRxDictionary.h"
#include "OdHatchPatternManager.h"
#include "OdRxObjectImpl.h"
#include "OdRxOverrule.h"

#include <mutex>

namespace {

struct Runtime {
    // Recursive, so that code run during start or shutdown may call back into these functions on
    // the same thread without deadlock.
    std::recursive_mutex mutex;
    int initCount = 0;
    int gsCount = 0;
    OdRxSystemServicesPtr services;
    OdRxDictionaryPtr sysRegistry;
    OdRxDictionaryPtr serviceDictionary;
    OdRxDynamicLinkerPtr linker;
    OdEdCommandStackPtr commands;
    OdMessageTextFunc previousTextFunc = nullptr;
};

// A function-local static is built on first use, so the state is ready even for calls made while
// other static objects are being constructed.
Runtime& runtime() {
    static Runtime r;
    return r;
}

OdString textFromServices(unsigned int code, va_list* args) {
    OdRxSystemServices* services = odSystemServices();
    return services ? services->formatMessage(code, args) : odFormatBuiltInMessage(code, args);
}

} // namespace

void odInitialize(OdRxSystemServices* services) {
    Runtime& r = runtime();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // The first call sees 0 and goes on to build; a nested call sees 1 or more and returns,
    // leaving its services argument unused.
    if (r.initCount++ > 0)
        return;
    r.services =
        services ? OdRxSystemServicesPtr(services) : OdRxObjectImpl<OdRxSystemServices>::createObject();
    r.sysRegistry = odrxCreateRxDictionary(true);
    r.serviceDictionary = odrxCreateRxDictionary(true);
    r.linker = OdRxObjectImpl<OdRxDynamicLinker>::createObject();
    r.commands = OdRxObjectImpl<OdEdCommandStack>::createObject();
    OdRxObjectPtr editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    OdRxDictionaryPtr sysVars = odrxCreateRxDictionary(false);
    odDbInitialize(sysVars);
    OdHatchPatternManager::rxInit();
    r.sysRegistry->putAt(OdString(ODDB_SYSVARDICT_KEY), sysVars);
    r.sysRegistry->putAt(OdString("OdEditor"), editor);
    r.sysRegistry->putAt(OdString("OdRxEvent"), editor);
    r.sysRegistry->putAt(OdString("ServiceDictionary"), r.serviceDictionary);
    r.sysRegistry->putAt(OdString("ClassDictionary"), odrxClassDictionary());
    r.previousTextFunc = odSetMessageTextFunc(&textFromServices);
}

void odUninitialize() {
    Runtime& r = runtime();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // The zero test comes first, so an unmatched call cannot drive the count negative. With two
    // calls open, 2 becomes 1 and nothing is torn down; the next call reaches 0 and goes on.
    if (r.initCount == 0 || --r.initCount > 0)
        return;
    // Modules go first, while the registry, command stack and services they may need to
    // uninitialise are still there.
    r.linker->unloadAll();
    OdRxOverrule::removeAllOverrules();
    OdHatchPatternManager::rxUninit();
    // Put back before the services are released, so that later error texts no longer pass through
    // textFromServices.
    odSetMessageTextFunc(r.previousTextFunc);
    r.commands.release();
    r.linker.release();
    r.serviceDictionary.release();
    r.sysRegistry.release();
    r.services.release();
    // Entries found through the registry are no longer reached by name.
    OdRxDictionary::renewLastStamp();
}

bool odIsInitialized() {
    return runtime().initCount > 0;
}

OdRxSystemServices* odSystemServices() {
    return runtime().services.get();
}

// Counted apart from initCount: odUninitialize leaves this number as it is.
void odgsInitialize() {
    std::lock_guard<std::recursive_mutex> lock(runtime().mutex);
    ++runtime().gsCount;
}

void odgsUninitialize() {
    std::lock_guard<std::recursive_mutex> lock(runtime().mutex);
    if (runtime().gsCount > 0)
        --runtime().gsCount;
}

bool odgsIsInitialized() {
    return runtime().gsCount > 0;
}

OdRxDictionary* odrxSysRegistry() {
    return runtime().sysRegistry.get();
}

OdRxDictionary* odrxServiceDictionary() {
    return runtime().serviceDictionary.get();
}

OdRxDynamicLinker* odrxDynamicLinker() {
    return runtime().linker.get();
}

OdEdCommandStack* odedRegCmds() {
    return runtime().commands.get();
}

OdEditor* odedEditor() {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return nullptr;
    OdRxObjectPtr entry = registry->getAt(OdString("OdEditor"));
    return OdEditorPtr(entry).get(); // the registry keeps the reference
}

OdRxEvent* odrxEvent() {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return nullptr;
    OdRxObjectPtr entry = registry->getAt(OdString("OdRxEvent"));
    return OdRxEventPtr(entry).get();
}
