// The connection point of `_DAcadApplicationEvents` and its firing functions:
// each event is delivered to every connected sink in slot order, and a failing
// sink does not keep the others from hearing it.
#pragma once

#include "FxAtlConnections.h"
#include "FxOleAuto.h"
#include "QDAR_AC_X.h"

#include "OdString.h"

// The events that the application fires, with their dispatch ids.
enum class FxAppEvent : DISPID {
    BeginLisp = 15,
    EndLisp = 16,
    BeginCommand = 17,
    EndCommand = 18,
    BeginSave = 19,
    EndSave = 20,
    BeginOpen = 21,
    EndOpen = 22,
    LispCancelled = 24,
};

template <class T>
class CProxy_DAcadApplicationEvents : public IConnectionPointImpl<T, &IID__DAcadApplicationEvents> {
public:
    HRESULT Fire_BeginLisp(const OdString& firstLine) { return FireText(FxAppEvent::BeginLisp, firstLine); }
    HRESULT Fire_EndLisp() { return FireNoArgument(FxAppEvent::EndLisp); }
    HRESULT Fire_LispCancelled() { return FireNoArgument(FxAppEvent::LispCancelled); }
    HRESULT Fire_BeginCommand(const OdString& name) { return FireText(FxAppEvent::BeginCommand, name); }
    HRESULT Fire_EndCommand(const OdString& name) { return FireText(FxAppEvent::EndCommand, name); }
    HRESULT Fire_BeginSave(const OdString& name) { return FireText(FxAppEvent::BeginSave, name); }
    HRESULT Fire_EndSave(const OdString& name) { return FireText(FxAppEvent::EndSave, name); }
    HRESULT Fire_EndOpen(const OdString& name) { return FireText(FxAppEvent::EndOpen, name); }

    // The name goes by reference; whatever a sink stores there is freed and not
    // used, so the drawing opens under the name the notification carried.
    HRESULT Fire_BeginOpen(const OdString& name) {
        BSTR text = SysAllocStringLen(name.c_str(), static_cast<UINT>(name.getLength()));
        HRESULT last = S_OK;
        this->FireEach([&](IUnknown* sink) {
            BSTR slot = text;
            VARIANT argument;
            VariantInit(&argument);
            argument.vt = VT_BSTR | VT_BYREF;
            argument.pbstrVal = &slot;
            last = Invoke(sink, FxAppEvent::BeginOpen, &argument, 1);
            if (slot != text)
                SysFreeString(slot);
        });
        SysFreeString(text);
        return last;
    }

private:
    static HRESULT Invoke(IUnknown* sink, FxAppEvent event, VARIANT* arguments, UINT count) {
        auto* dispatch = static_cast<IDispatch*>(static_cast<_DAcadApplicationEvents*>(sink));
        DISPPARAMS params{arguments, nullptr, count, 0};
        VARIANT result;
        VariantInit(&result);
        const HRESULT hr = dispatch->Invoke(static_cast<DISPID>(event), IID_NULL, 1024, DISPATCH_METHOD,
                                            &params, &result, nullptr, nullptr);
        VariantClear(&result);
        return hr;
    }

    HRESULT FireText(FxAppEvent event, const OdString& text) {
        BSTR value = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.getLength()));
        HRESULT last = S_OK;
        this->FireEach([&](IUnknown* sink) {
            VARIANT argument;
            VariantInit(&argument);
            argument.vt = VT_BSTR;
            argument.bstrVal = SysAllocStringLen(value, SysStringLen(value));
            last = Invoke(sink, event, &argument, 1);
            VariantClear(&argument);
        });
        SysFreeString(value);
        return last;
    }

    HRESULT FireNoArgument(FxAppEvent event) {
        HRESULT last = S_OK;
        this->FireEach([&](IUnknown* sink) { last = Invoke(sink, event, nullptr, 0); });
        return last;
    }
};
