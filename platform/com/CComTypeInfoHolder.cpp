#include "CComTypeInfoHolder.h"

#include "FxAtlCom.h"
#include "FxErrorDescription.h"
#include "FxOleAuto.h"

#include <cmath>
#include <vector>

namespace {

// Type information over a dispatch description; the library it came from
// lives as long as the process.
class CFxTypeInfo : public ITypeInfo, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CFxTypeInfo)
    COM_INTERFACE_ENTRY(ITypeInfo)
    END_COM_MAP()

    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
        if (!names || !ids || count == 0)
            return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        const QString wanted = QString::fromUtf16(names[0]);
        for (size_t m = 0; m < m_dispatch->count; ++m)
            if (wanted.compare(QString::fromUtf16(m_dispatch->members[m].name), Qt::CaseInsensitive) == 0) {
                ids[0] = m_dispatch->members[m].id;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME; // parameter names are not served
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(void* instance, MEMBERID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, UINT* argError) override {
        return FxDispInvoke(*m_dispatch, instance, id, flags, params, result, argError);
    }

    const FxDispInterface* m_dispatch = nullptr;
};

// A put whose value is an object also serves a put by reference: object
// properties are declared as plain puts.
bool Serves(const FxDispMember& member, uint16_t flags) {
    if (member.kind & flags)
        return true;
    if (!(flags & DISPATCH_PROPERTYPUTREF) || member.kind != DISPATCH_PROPERTYPUT || member.paramCount == 0)
        return false;
    const VARTYPE value = member.params[member.paramCount - 1];
    return value == VT_DISPATCH || value == VT_UNKNOWN;
}

const FxDispMember* FindMember(const FxDispInterface& dispatch, DISPID id, uint16_t flags) {
    for (size_t m = 0; m < dispatch.count; ++m) {
        const FxDispMember& member = dispatch.members[m];
        if (member.id == id && Serves(member, flags))
            return &member;
    }
    return nullptr;
}

// The values handed to the member; those converted or copied for it are freed after the call,
// the caller's own values lent to it are not.
struct ArgumentList {
    std::vector<VARIANT> values;
    std::vector<bool> lent;
    ~ArgumentList() {
        for (size_t i = 0; i < values.size(); ++i)
            if (!lent[i])
                VariantClear(&values[i]);
    }
};

// The real number a value given as one holds, by value or by reference; false for another kind.
bool RealOf(const VARIANT& value, double& real) {
    const bool byReference = (value.vt & VT_BYREF) != 0;
    switch (value.vt & ~VT_BYREF) {
    case VT_R8:
    case VT_DATE:
        real = byReference ? (value.pdblVal ? *value.pdblVal : 0.0) : value.dblVal;
        return true;
    case VT_R4:
        real = byReference ? (value.byref ? *static_cast<const float*>(value.byref) : 0.0f) : value.fltVal;
        return true;
    default:
        return false;
    }
}

// A number no member can use, refused for every member alike before it is called: a real that
// is not finite (NaN or infinite), and a real with a fraction given for an integer or an
// enumeration (2.5 is no window state), which conversion would round. The words name the member
// and the argument (1 the first the member declares).
HRESULT CheckNumber(const FxDispMember& member, UINT index, const VARIANT& given, const VARIANT& taken) {
    const VARTYPE wanted = member.params[index];
    const QString argument =
        QStringLiteral("%1: argument %2").arg(QString::fromUtf16(member.name)).arg(index + 1);
    double real = 0.0;
    if ((wanted == VT_R8 || wanted == VT_DATE || wanted == VT_R4) && RealOf(taken, real) &&
        !std::isfinite(real))
        return FxReportError(E_INVALIDARG, (argument + QStringLiteral(" must be a finite number, not %1")
                                                           .arg(std::isnan(real) ? QStringLiteral("NaN")
                                                                : real > 0       ? QStringLiteral("infinity")
                                                                           : QStringLiteral("-infinity")))
                                               .toStdU16String());
    if (FxIsWholeNumberType(wanted) && RealOf(given, real) && std::isfinite(real) && real != std::trunc(real))
        return FxReportError(
            E_INVALIDARG, (argument + QStringLiteral(" must be a whole number, not %1").arg(real, 0, 'g', 17))
                              .toStdU16String());
    return S_OK;
}

// One argument as the member's parameter type wants it: an out parameter
// takes the caller's reference of exactly that type, an array parameter an
// array of exactly that type (by value or by reference), a VARIANT any value,
// and every other type is converted. A value the member takes as it is given
// (a reference, an array or a VARIANT not given by reference) is lent: the
// caller keeps owning it for the call, as with any input, so `lent` is set and
// nothing is copied (an AddLine's two point arrays would be copied each call).
HRESULT TakeArgument(VARTYPE wanted, const VARIANT& source, VARIANT& target, bool& lent) {
    lent = false;
    if (wanted & VT_BYREF) {
        if (source.vt != wanted || !source.byref)
            return DISP_E_TYPEMISMATCH;
        target = source; // a reference owns nothing: a shallow copy
        return S_OK;
    }
    if (wanted & VT_ARRAY) {
        const VARTYPE given = source.vt & ~VT_BYREF;
        if (given != wanted || ((source.vt & VT_BYREF) ? !source.pparray : !source.parray))
            return DISP_E_TYPEMISMATCH;
        if (source.vt & VT_BYREF)
            return VariantCopyInd(&target, &source);
        target = source;
        lent = true;
        return S_OK;
    }
    if (wanted == VT_VARIANT) {
        if (source.vt & VT_BYREF)
            return VariantCopyInd(&target, &source);
        target = source;
        lent = true;
        return S_OK;
    }
    return VariantChangeType(&target, &source, 0, wanted);
}

} // namespace

HRESULT FxDispInvoke(const FxDispInterface& dispatch, void* object, DISPID id, uint16_t flags,
                     DISPPARAMS* params, VARIANT* result, UINT* argError) {
    if (!params)
        return E_INVALIDARG;
    const FxDispMember* member = FindMember(dispatch, id, flags);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    const bool put = member->kind == DISPATCH_PROPERTYPUT;
    if (params->cNamedArgs > (put ? 1u : 0u) ||
        (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    const UINT given = params->cArgs;
    if (given > member->paramCount || given + member->optionalCount < member->paramCount)
        return DISP_E_BADPARAMCOUNT;
    if (given && !params->rgvarg)
        return E_INVALIDARG;
    ArgumentList arguments;
    arguments.values.resize(member->paramCount);
    arguments.lent.resize(member->paramCount, false);
    for (UINT i = 0; i < member->paramCount; ++i) {
        VARIANT& target = arguments.values[i];
        if (i >= given) {
            target.vt = VT_ERROR;
            target.scode = DISP_E_PARAMNOTFOUND;
            continue;
        }
        // The arguments arrive last one first; a property's new value is the
        // named argument at the front and is the last parameter.
        const UINT from = put ? (i + 1 == member->paramCount ? 0 : given - 1 - i) : given - 1 - i;
        bool lent = false;
        HRESULT hr = TakeArgument(member->params[i], params->rgvarg[from], target, lent);
        arguments.lent[i] = lent;
        if (SUCCEEDED(hr))
            hr = CheckNumber(*member, i, params->rgvarg[from], target);
        if (FAILED(hr)) {
            if (argError)
                *argError = from;
            return hr;
        }
    }
    VARIANT value;
    const HRESULT hr = member->call(object, arguments.values.data(), &value);
    if (result) {
        VariantClear(result);
        *result = value;
    } else {
        VariantClear(&value);
    }
    return hr;
}

HRESULT CComTypeInfoHolder::Load(LCID lcid) {
    if (m_dispatch)
        return S_OK;
    FxTypeLibrary library;
    const HRESULT hr = LoadRegTypeLib(*m_plibid, m_wMajor, m_wMinor, lcid, library);
    if (FAILED(hr))
        return hr;
    for (const FxTypeLibInterface& entry : library.interfaces)
        if (entry.iid == *m_pguid && entry.dispatch) {
            m_dispatch = entry.dispatch;
            for (size_t m = 0; m < m_dispatch->count; ++m)
                m_names.insert(QString::fromUtf16(m_dispatch->members[m].name).toLower(),
                               m_dispatch->members[m].id);
            return S_OK;
        }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT CComTypeInfoHolder::Loaded(LCID lcid, const FxDispInterface*& dispatch) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const HRESULT hr = Load(lcid);
    dispatch = m_dispatch;
    return hr;
}

void CComTypeInfoHolder::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dispatch = nullptr;
    m_names.clear();
}

HRESULT CComTypeInfoHolder::GetTI(LCID lcid, ITypeInfo** info) {
    if (!info)
        return E_POINTER;
    *info = nullptr;
    const FxDispInterface* dispatch = nullptr;
    HRESULT hr = Loaded(lcid, dispatch);
    if (FAILED(hr))
        return hr;
    CComObject<CFxTypeInfo>* made = nullptr;
    hr = CComObject<CFxTypeInfo>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    made->m_dispatch = dispatch;
    return made->QueryInterface(uuidof<ITypeInfo>(), reinterpret_cast<void**>(info));
}

HRESULT CComTypeInfoHolder::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    const HRESULT hr = Load(lcid);
    if (FAILED(hr))
        return hr;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (!names[0])
        return DISP_E_UNKNOWNNAME;
    auto it = m_names.constFind(QString::fromUtf16(names[0]).toLower());
    if (it == m_names.cend())
        return DISP_E_UNKNOWNNAME;
    ids[0] = *it;
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME; // parameter names are not served
}

HRESULT CComTypeInfoHolder::Invoke(void* object, DISPID id, REFIID iid, LCID lcid, uint16_t flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT* argError) {
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    const FxDispInterface* dispatch = nullptr;
    const HRESULT hr = Loaded(lcid, dispatch);
    if (FAILED(hr))
        return hr;
    return FxDispInvoke(*dispatch, object, id, flags, params, result, argError);
}
