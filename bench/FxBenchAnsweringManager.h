// The baseline of the automation benchmarks: a layer-state manager whose Mask
// getter answers, made in a private registry with the type library registered,
// so that a late-bound get travels the whole road of a call.
#pragma once

#include "CFxAcadLayerStateManager.h"
#include "FxRegistry.h"

#include <QTemporaryDir>

class FxBenchAnsweringManager {
public:
    FxBenchAnsweringManager() {
        FxRegistry::SetStorageFolder(m_folder.path());
        const QString module = m_folder.filePath("TARVEKQT");
        FxSetModuleTypeLibrary(module, FxTypeLibrary_QDAR_AC_X());
        RegisterTypeLib(FxTypeLibrary_QDAR_AC_X(), module, m_folder.path());
        CComObject<Answering>* made = nullptr;
        CComObject<Answering>::CreateInstance(&made);
        manager = static_cast<IAcadLayerStateManager*>(made);
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(u"state");
    }

    CComPtr<IAcadLayerStateManager> manager;
    CComVariant name; // the layer state the getter is asked about

private:
    class Answering : public CFxAcadLayerStateManager {
    public:
        HRESULT get_Mask(BSTR, AcLayerStateMask* eMask) override {
            *eMask = acLsAll;
            return S_OK;
        }
    };

    QTemporaryDir m_folder;
};
