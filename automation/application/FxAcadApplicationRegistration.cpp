/*
 * Keeps the process-wide application object, its running-object-table cookie and the functions
 * installed by the program. The embedding query is asked at registration and again at revocation,
 * so it must be installed first and answer alike both times. The factories are only stored here,
 * to be fetched when an application object needs a child.
 */
#include "FxAcadApplicationRegistration.h"

#include "CFxAcadApplication.h"
#include "FxRunningObjects.h"

namespace {

CFxAcadApplication* g_application = nullptr;
DWORD g_rotCookie = 0;
bool (*g_isEmbedding)() = nullptr;

bool IsEmbedding() {
    return g_isEmbedding && g_isEmbedding();
}

} // namespace

CFxAcadApplication* GetFxAcadApplication() {
    return g_application;
}

void RegisterAcadApplication() {
    if (IsEmbedding())
        return;
    CComObject<CFxAcadApplication>* object = nullptr;
    if (FAILED(CComObject<CFxAcadApplication>::CreateInstance(&object)) || !object)
        return;
    g_application = object;
    // The program's own reference, given up in RevokeAcadApplication; the strong table entry holds
    // another.
    object->AddRef();
    RegisterActiveObject(object->GetUnknown(), CLSID_AcadApplication, ACTIVEOBJECT_STRONG, &g_rotCookie);
}

void RevokeAcadApplication() {
    if (IsEmbedding())
        return;
    RevokeActiveObject(g_rotCookie, nullptr);
    g_rotCookie = 0;
    CFxAcadApplication* object = g_application;
    // Cleared before the release, so code running during the object's teardown gets null from
    // GetFxAcadApplication.
    g_application = nullptr;
    if (object)
        object->GetUnknown()->Release();
}

IDispatch* GetAcadApplicationDispatch() {
    if (!g_application)
        return nullptr;
    IDispatch* dispatch = nullptr;
    if (FAILED(g_application->GetUnknown()->QueryInterface(uuidof<IDispatch>(),
                                                           reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CreateAcadApplicationClassObject(IUnknown** classObject) {
    return CFxAcadApplication::CreateClassObject(classObject);
}

void SetFxAcadEmbeddingQuery(bool (*isEmbedding)()) {
    g_isEmbedding = isEmbedding;
}

namespace {

FxAcadDocumentsFactory g_documentsFactory = nullptr;
// Indexed by the enumerator's value, Preferences 0 to MenuGroups 2, so a further child needs a
// longer array.
FxAcadChildFactory g_childFactories[3] = {};

} // namespace

void SetFxAcadDocumentsFactory(FxAcadDocumentsFactory factory) {
    g_documentsFactory = factory;
}

FxAcadDocumentsFactory GetFxAcadDocumentsFactory() {
    return g_documentsFactory;
}

void SetFxAcadChildFactory(FxAcadChild child, FxAcadChildFactory factory) {
    g_childFactories[static_cast<int>(child)] = factory;
}

FxAcadChildFactory GetFxAcadChildFactory(FxAcadChild child) {
    return g_childFactories[static_cast<int>(child)];
}
