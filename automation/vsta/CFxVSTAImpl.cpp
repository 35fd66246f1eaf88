/*
 * Holds the connection to the integration component and the loaded flag, and gives access to the
 * setup and hookup objects kept beside the singleton. The constructor tries to create the
 * component once; a failure shows a message and leaves the pointer null, which callers must test
 * for.
 */
#include "CFxVSTAImpl.h"

#include "CFxSystemServices.h"
#include "CFxVSTAHookupImpl.h"
#include "CFxVSTASetupImpl.h"
#include "FxClassObjects.h"
#include "FxVSTA.h"
#include "QDAR_AC_X.h"

#include <QCoreApplication>

namespace {

// The class of the external integration component.
constexpr CLSID kClsidVstaIntegration = {
    0xC01AC88E, 0x3AEF, 0x4C32, {0xBD, 0xB1, 0xBA, 0xF9, 0xF3, 0x86, 0x70, 0x33}};

// MB_SYSTEMMODAL: the box stays in front of every window of the program.
constexpr int kBoxFlags = 0x1000;

void ShowLoadBox(const char* text) {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    // The callers' QT_TRANSLATE_NOOP only marks the text for the translation tools; the actual
    // lookup happens here.
    services->MessageBox(CFxString(QCoreApplication::translate("VSTA", text)),
                         CFxString(QCoreApplication::translate("VSTA", "Load VSTA Integration")), kBoxFlags);
}

} // namespace

CFxVSTAImpl::CFxVSTAImpl() {
    // The result code is not kept, because a failed creation leaves m_integration null and that is
    // what the next test reads.
    CoCreateInstance(kClsidVstaIntegration, nullptr, CLSCTX_ALL, IID_IVstaIntegration,
                     reinterpret_cast<void**>(&m_integration));
    if (!m_integration)
        ShowLoadBox(QT_TRANSLATE_NOOP("VSTA", "VSTA Application Integration failed to load!"));
}

CFxVSTAImpl::~CFxVSTAImpl() = default;

bool CFxVSTAImpl::IsLoaded() {
    return m_loaded;
}

CFxVSTASetup* CFxVSTAImpl::GetSetup() {
    CFxVSTASetupImpl* setup = FxVSTAGlobals().setup;
    if (!setup)
        ShowLoadBox(QT_TRANSLATE_NOOP("VSTA", "VSTASetup was not loaded!"));
    return setup;
}

CFxVSTAHookup* CFxVSTAImpl::GetHookup() {
    CFxVSTAHookupImpl* hookup = FxVSTAGlobals().hookup;
    if (!hookup)
        ShowLoadBox(QT_TRANSLATE_NOOP("VSTA", "VSTAHookup was not loaded!"));
    return hookup;
}

void CFxVSTAImpl::SetLoaded(bool loaded) {
    // Changes the flag only, without calling the component. ReleaseFxVSTA reads it to decide
    // whether an unload is still due.
    m_loaded = loaded;
}

IVstaIntegration* CFxVSTAImpl::GetIntegration() const {
    // The pointer carries no added reference, so a caller that keeps it beyond the singleton's
    // life must take its own, as CCodeDomEmitterProxy does.
    return m_integration;
}

IVstaIntegration* FxActiveVSTAIntegration() {
    // Unlike GetFxVSTA, this never creates the singleton.
    CFxVSTAImpl* vsta = FxVSTAGlobals().vsta;
    return vsta ? vsta->GetIntegration() : nullptr;
}
