// Numbers every automation member refuses before it runs, taken from the type library itself so
// that a member added later is covered: a real that is not finite (NaN, infinite) for a real or
// date parameter, and a real with a fraction for a whole-number or enumeration parameter (2.5 is
// no window state). The late-bound call answers E_INVALIDARG with the position of the argument
// and never reaches the member (which is called here on no object at all). The arguments before
// the bad one are given in their exact types, so that only the bad one can be refused.
#include "QDAR_AC_X.h"

#include "CComTypeInfoHolder.h"
#include "FxAtlBase.h"
#include "FxOleAuto.h"
#include "FxSafeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

bool IsReal(VARTYPE type) {
    return type == VT_R8 || type == VT_R4 || type == VT_DATE;
}

// Values of exactly a parameter's type, and the storage references and arrays point to.
class Arguments {
public:
    ~Arguments() {
        for (VARIANT& value : m_values)
            if (!(value.vt & VT_BYREF))
                VariantClear(&value);
        for (SAFEARRAY* array : m_arrays)
            SafeArrayDestroy(array);
    }
    void Add(VARTYPE type) {
        VARIANT value;
        VariantInit(&value);
        if (type & VT_BYREF) {
            m_storage.push_back(std::make_unique<VARIANT>());
            VariantInit(m_storage.back().get());
            value.vt = type;
            value.byref = m_storage.back().get(); // room for any referenced value
        } else if (type & VT_ARRAY) {
            value.vt = type;
            value.parray = SafeArrayCreateVector(type & ~VT_ARRAY, 0, 0);
            m_arrays.push_back(value.parray);
            value.vt = type;
        } else if (type == VT_BSTR) {
            value.vt = VT_BSTR;
            value.bstrVal = SysAllocString(u"");
        } else if (type != VT_VARIANT) {
            value.vt = type; // numbers zero, objects null
            value.llVal = 0;
        }
        m_values.push_back(value);
    }
    void AddReal(double real) {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_R8;
        value.dblVal = real;
        m_values.push_back(value);
    }
    void AddNothing() {
        VARIANT value;
        VariantInit(&value);
        m_values.push_back(value);
    }
    // The arguments of a late-bound call: the last first, a put's value named.
    DISPPARAMS Params(bool put) {
        m_reversed.assign(m_values.rbegin(), m_values.rend());
        if (put) {
            // The value (the last parameter) comes first and is named; the others follow last first.
            m_reversed.clear();
            m_reversed.push_back(m_values.back());
            for (size_t i = m_values.size() - 1; i-- > 0;)
                m_reversed.push_back(m_values[i]);
        }
        DISPPARAMS params;
        params.rgvarg = m_reversed.data();
        params.cArgs = static_cast<UINT>(m_reversed.size());
        params.rgdispidNamedArgs = put ? &m_named : nullptr;
        params.cNamedArgs = put ? 1 : 0;
        return params;
    }
    // The position in the call's arguments of parameter i.
    UINT PositionOf(size_t i, bool put) const {
        const UINT count = static_cast<UINT>(m_values.size());
        if (put)
            return i + 1 == count ? 0 : static_cast<UINT>(count - 1 - i);
        return static_cast<UINT>(count - 1 - i);
    }

private:
    std::vector<VARIANT> m_values;
    std::vector<VARIANT> m_reversed;
    std::vector<std::unique_ptr<VARIANT>> m_storage;
    std::vector<SAFEARRAY*> m_arrays;
    DISPID m_named = DISPID_PROPERTYPUT;
};

struct Refusal {
    const char* what;
    bool (*applies)(VARTYPE);
    double value;
};

TEST(DispatchArgumentsTest, EveryMemberRefusesNumbersItCannotUse) {
    const Refusal refusals[] = {
        {"NaN", IsReal, std::numeric_limits<double>::quiet_NaN()},
        {"infinity", IsReal, std::numeric_limits<double>::infinity()},
        {"-infinity", IsReal, -std::numeric_limits<double>::infinity()},
        {"2.5 for a whole number", FxIsWholeNumberType, 2.5},
        {"-0.5 for a whole number", FxIsWholeNumberType, -0.5},
    };
    size_t checked = 0;
    for (const FxTypeLibInterface& entry : FxTypeLibrary_QDAR_AC_X().interfaces) {
        if (!entry.dispatch)
            continue;
        for (size_t m = 0; m < entry.dispatch->count; ++m) {
            const FxDispMember& member = entry.dispatch->members[m];
            if (!member.call)
                continue;
            const bool put = member.kind == DISPATCH_PROPERTYPUT;
            for (size_t bad = 0; bad < member.paramCount; ++bad)
                for (const Refusal& refusal : refusals) {
                    if (!refusal.applies(member.params[bad]))
                        continue;
                    Arguments arguments;
                    for (size_t i = 0; i < member.paramCount; ++i) {
                        if (i < bad)
                            arguments.Add(member.params[i]);
                        else if (i == bad)
                            arguments.AddReal(refusal.value);
                        else
                            arguments.AddNothing();
                    }
                    DISPPARAMS params = arguments.Params(put);
                    VARIANT result;
                    VariantInit(&result);
                    UINT argError = ~0u;
                    const std::string name = entry.name.toStdString() + "." +
                                             QString::fromUtf16(member.name).toStdString() + " parameter " +
                                             std::to_string(bad) + ": " + refusal.what;
                    EXPECT_EQ(FxDispInvoke(*entry.dispatch, nullptr, member.id, member.kind, &params, &result,
                                           &argError),
                              E_INVALIDARG)
                        << name;
                    EXPECT_EQ(argError, arguments.PositionOf(bad, put)) << name;
                    ++checked;
                }
        }
    }
    EXPECT_GT(checked, 0u);
}

} // namespace
