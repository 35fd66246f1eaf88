/*
 * Drives the macro system through the integration component, which each method fetches again from
 * the singleton. Load and Unload keep the singleton's loaded flag in step with the component.
 * GetMacros copies the component's array of names into plain memory for the caller. A recording
 * runs from StartMacroRecording, which hands out an emitter, to StopMacroRecording, which takes it
 * back and deletes it.
 */
#include "CFxVSTAHookupImpl.h"

#include "CCodeDomEmitterProxy.h"
#include "CFxVSTAImpl.h"
#include "FxOwnedSafeArray.h"
#include "FxVSTA.h"
#include "QDAR_AC_X.h"

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// A one-dimensional array of strings, as the component promises.
bool IsNameList(SAFEARRAY* array) {
    VARTYPE type = VT_EMPTY;
    // The order matters: a null array has dimension 0 and fails the first test, so its element
    // type is never asked for.
    return SafeArrayGetDim(array) == 1 && SUCCEEDED(SafeArrayGetVartype(array, &type)) && type == VT_BSTR;
}

// The names made so far, freed unless handed to the caller.
struct NameList {
    std::vector<std::unique_ptr<char16_t[]>> names;

    // Returns a zero-terminated copy made with new[]. A null BSTR has length 0 and becomes an
    // empty string, not a null pointer.
    static char16_t* Copy(BSTR text) {
        const UINT length = SysStringLen(text);
        auto* copy = new (std::nothrow) char16_t[length + 1];
        if (!copy)
            AtlThrow(E_OUTOFMEMORY);
        std::char_traits<char16_t>::copy(copy, text ? text : u"", length);
        copy[length] = 0;
        return copy;
    }
};

} // namespace

bool CFxVSTAHookupImpl::Load(IUnknown* application, const char16_t* hostId) {
    CFxVSTAImpl* vsta = FxVSTAGlobals().vsta;
    if (vsta && vsta->IsLoaded())
        return true;
    IVstaIntegration* integration = FxActiveVSTAIntegration();
    if (!integration)
        return false;
    CComPtr<IAcadApplication> acad;
    // When the object does not offer the interface, acad stays null and the component is still
    // asked to load, with a null application.
    if (application)
        application->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&acad));
    const CComBSTR host = FxVSTABstr(hostId);
    if (FAILED(integration->Load(acad, host)))
        return false;
    // vsta cannot be null here: the component was reached through the same singleton, so a missing
    // singleton has already returned false.
    vsta->SetLoaded(true);
    return true;
}

void CFxVSTAHookupImpl::Unload() {
    if (CFxVSTAImpl* vsta = FxVSTAGlobals().vsta)
        vsta->SetLoaded(false);
    if (IVstaIntegration* integration = FxActiveVSTAIntegration())
        integration->Unload();
}

HRESULT CFxVSTAHookupImpl::GetMacros(char16_t*** names, int* count) {
    IVstaIntegration* integration = FxActiveVSTAIntegration();
    // This test comes before the pointer check, so without a component even null outputs answer
    // S_OK.
    if (!integration)
        return S_OK;
    if (!names || !count)
        return E_POINTER;
    SAFEARRAY* answer = nullptr;
    const HRESULT hr = integration->GetMacros(&answer);
    if (FAILED(hr))
        return hr;
    if (!answer)
        return E_INVALIDARG;
    // From here the array is destroyed on every way out, including the rejection just below.
    FxOwnedSafeArray array(answer);
    if (!IsNameList(answer))
        return E_INVALIDARG;
    array.Lock();
    LONG lower = 0;
    LONG upper = -1;
    FxOwnedSafeArray::Check(SafeArrayGetLBound(answer, 1, &lower));
    FxOwnedSafeArray::Check(SafeArrayGetUBound(answer, 1, &upper));
    // Both bounds are inclusive: 1 and 3 give size 3, read at indices 1, 2 and 3, while 0 and -1
    // give an empty list.
    const LONG size = upper - lower + 1;
    NameList list;
    list.names.reserve(std::size_t(size));
    for (LONG k = 0; k < size; ++k) {
        const LONG index = lower + k;
        CComBSTR element;
        // The call hands out a copy of the string, which element frees at the end of each turn.
        FxOwnedSafeArray::Check(SafeArrayGetElement(answer, &index, &element));
        list.names.emplace_back(NameList::Copy(element));
    }
    auto** copied = new (std::nothrow) char16_t*[std::size_t(size)];
    if (!copied)
        AtlThrow(E_OUTOFMEMORY);
    // Ownership moves only after the last allocation has succeeded; a throw before this point lets
    // list free the names and leaves the outputs untouched. Afterwards the caller owns the outer
    // array and each string, all made with new[].
    for (LONG k = 0; k < size; ++k)
        copied[k] = list.names[std::size_t(k)].release();
    *names = copied;
    *count = int(size);
    return array.Destroy();
}

void CFxVSTAHookupImpl::ExecuteMacro(const char16_t* name) {
    if (IVstaIntegration* integration = FxActiveVSTAIntegration())
        integration->ExecuteMacro(FxVSTABstr(name));
}

void CFxVSTAHookupImpl::EditMacro(const char16_t* name) {
    if (IVstaIntegration* integration = FxActiveVSTAIntegration())
        integration->EditMacro(FxVSTABstr(name));
}

IEmitter* CFxVSTAHookupImpl::StartMacroRecording() {
    IVstaIntegration* integration = FxActiveVSTAIntegration();
    if (!integration)
        return nullptr;
    integration->StartMacroRecording();
    auto* emitter = new (std::nothrow) CCodeDomEmitterProxy(integration);
    // Without an emitter nobody would ever stop the recording that just began.
    if (!emitter)
        integration->StopMacroRecording();
    return emitter;
}

// A null or foreign emitter makes the cast yield null, and deleting null does nothing; the
// component is told to stop either way.
void CFxVSTAHookupImpl::StopMacroRecording(IEmitter* emitter) {
    // Only emitters this host made are destroyed here; the interface has no virtual destructor.
    delete dynamic_cast<CCodeDomEmitterProxy*>(emitter);
    if (IVstaIntegration* integration = FxActiveVSTAIntegration())
        integration->StopMacroRecording();
}
