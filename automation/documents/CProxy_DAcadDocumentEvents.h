// The connection point of `_DAcadDocumentEvents` and the firing routines of the four events a
// document fires. Each event goes to every sink connected when the firing starts, in slot order;
// a failing sink does not keep the others from hearing it.
#pragma once

#include "FxAtlConnections.h"
#include "FxOleAuto.h"
#include "QDAR_AC_X.h"

#include "OdString.h"

// The events that a document fires, with their dispatch ids.
enum class FxDocEvent : DISPID {
    BeginSave = 1,
    EndSave = 2,
    BeginCommand = 6,
    EndCommand = 7,
};

template <class T>
class CProxy_DAcadDocumentEvents : public IConnectionPointImpl<T, &IID__DAcadDocumentEvents> {
public:
    HRESULT Fire_BeginSave(const OdString& name) { return FireText(FxDocEvent::BeginSave, name); }
    HRESULT Fire_EndSave(const OdString& name) { return FireText(FxDocEvent::EndSave, name); }
    HRESULT Fire_BeginCommand(const OdString& name) { return FireText(FxDocEvent::BeginCommand, name); }
    HRESULT Fire_EndCommand(const OdString& name) { return FireText(FxDocEvent::EndCommand, name); }

private:
    // The user's default locale, which the sinks get.
    static constexpr LCID kUserDefaultLocale = 0x0400;

    // Returns the last sink's answer; callers ignore it.
    HRESULT FireText(FxDocEvent event, const OdString& text) {
        HRESULT last = S_OK;
        this->FireEach([&](IUnknown* sink) {
            auto* dispatch = static_cast<IDispatch*>(static_cast<_DAcadDocumentEvents*>(sink));
            VARIANT argument;
            VariantInit(&argument);
            argument.vt = VT_BSTR;
            argument.bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.getLength()));
            DISPPARAMS params{&argument, nullptr, 1, 0};
            VARIANT result;
            VariantInit(&result);
            last = dispatch->Invoke(static_cast<DISPID>(event), IID_NULL, kUserDefaultLocale, DISPATCH_METHOD,
                                    &params, &result, nullptr, nullptr);
            VariantClear(&argument);
            VariantClear(&result);
        });
        return last;
    }
};
