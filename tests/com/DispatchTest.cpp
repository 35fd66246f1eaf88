/*
 * Drives FxDispInvoke over a small hand-written member table and checks what reaches the members
 * and what comes back. Each lambda in the table resets the shared g_received and records the
 * argument types it was handed, so a test reads that record right after a successful call. A
 * refused call is judged by its HRESULT, and in one case by the reported argument index.
 */
#include "CComTypeInfoHolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the vtable side of a member received.
struct Received {
    std::vector<VARTYPE> types;
    std::vector<long> numbers;
    SCODE omitted = 0;
};

Received g_received;

const VARTYPE kThreeParams[] = {VT_I4, VT_I2, VT_VARIANT};
const VARTYPE kOneParam[] = {VT_R8};
const VARTYPE kObjectParam[] = {VT_DISPATCH};

const FxDispMember kMembers[] = {
    {u"Combine", 7, DISPATCH_METHOD, kThreeParams, 3, 1, VT_I4,
     [](void*, VARIANT* a, VARIANT* r) -> HRESULT {
         g_received = Received();
         for (int i = 0; i < 3; ++i)
             g_received.types.push_back(a[i].vt);
         g_received.numbers = {a[0].lVal, a[1].iVal};
         // An omitted optional argument arrives as VT_ERROR, and only then is scode the union
         // member to read.
         if (a[2].vt == VT_ERROR)
             g_received.omitted = a[2].scode;
         r->vt = VT_I4;
         // The weights make the order visible: 1 and 4 give 14, while swapped arguments would give
         // 41.
         r->lVal = a[0].lVal * 10 + a[1].iVal;
         return S_OK;
     }},
    {u"Scale", 8, DISPATCH_PROPERTYPUT, kOneParam, 1, 0, VT_EMPTY,
     [](void*, VARIANT* a, VARIANT*) -> HRESULT {
         g_received = Received();
         g_received.types.push_back(a[0].vt);
         return S_OK;
     }},
    {u"Owner", 9, DISPATCH_PROPERTYPUT, kObjectParam, 1, 0, VT_EMPTY,
     [](void*, VARIANT* a, VARIANT*) -> HRESULT {
         g_received = Received();
         g_received.types.push_back(a[0].vt);
         return S_OK;
     }},
};
const FxDispInterface kInterface = {u"ITest", kMembers, 3};

VARIANT Long(long value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

} // namespace

TEST(DispatchInvokeTest, ArgumentsRightToLeftCoercedAndOptionalOmitted) {
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u" 4 ");
    // rgvarg runs backwards, so index 0 is the second parameter; its text must become a VT_I2 of 4
    // despite the blanks.
    VARIANT args[] = {text, Long(1)}; // called as Combine(1, " 4 ")
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result;
    ASSERT_EQ(S_OK, FxDispInvoke(kInterface, nullptr, 7, DISPATCH_METHOD, &params, &result, nullptr));
    EXPECT_EQ((std::vector<VARTYPE>{VT_I4, VT_I2, VT_ERROR}), g_received.types);
    EXPECT_EQ((std::vector<long>{1, 4}), g_received.numbers);
    EXPECT_EQ(DISP_E_PARAMNOTFOUND, g_received.omitted);
    EXPECT_EQ(14, result.lVal);
    EXPECT_EQ(VT_BSTR, args[0].vt) << "the caller's arguments are left as they were";

    // 70000 is above 32767, the largest VT_I2, so the second parameter cannot be coerced.
    VARIANT overflow[] = {Long(70000), Long(1)};
    params = {overflow, nullptr, 2, 0};
    UINT argError = 99;
    EXPECT_EQ(DISP_E_OVERFLOW,
              FxDispInvoke(kInterface, nullptr, 7, DISPATCH_METHOD, &params, nullptr, &argError));
    // The index counts in rgvarg order: the failing value is the second parameter but sits at
    // position 0.
    EXPECT_EQ(0u, argError);
    // One argument is too few, since only the last of the three parameters may be left out.
    params = {overflow, nullptr, 1, 0};
    EXPECT_EQ(DISP_E_BADPARAMCOUNT,
              FxDispInvoke(kInterface, nullptr, 7, DISPATCH_METHOD, &params, nullptr, nullptr));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              FxDispInvoke(kInterface, nullptr, 9, DISPATCH_METHOD, &params, nullptr, nullptr));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              FxDispInvoke(kInterface, nullptr, 8, DISPATCH_METHOD, &params, nullptr, nullptr))
        << "a property put is not a method";
    VariantClear(&text);
}

TEST(DispatchInvokeTest, PropertyPutTakesTheNamedValue) {
    VARIANT value = Long(3);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    ASSERT_EQ(S_OK, FxDispInvoke(kInterface, nullptr, 8, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr));
    // The VT_I4 value 3 was converted to the declared VT_R8 before the call.
    EXPECT_EQ((std::vector<VARTYPE>{VT_R8}), g_received.types);
    // A put accepts its named argument only under DISPID_PROPERTYPUT, so id 5 is refused.
    DISPID other = 5;
    params = {&value, &other, 1, 1};
    EXPECT_EQ(DISP_E_NONAMEDARGS,
              FxDispInvoke(kInterface, nullptr, 8, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr));
}

TEST(DispatchInvokeTest, AnObjectPropertyTakesAPutByReference) {
    VARIANT object;
    object.vt = VT_DISPATCH;
    object.pdispVal = nullptr;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&object, &named, 1, 1};
    // Owner is declared with DISPATCH_PROPERTYPUT alone, yet the by-reference put finds it because
    // its parameter is VT_DISPATCH.
    ASSERT_EQ(S_OK, FxDispInvoke(kInterface, nullptr, 9, DISPATCH_PROPERTYPUTREF, &params, nullptr, nullptr));
    EXPECT_EQ((std::vector<VARTYPE>{VT_DISPATCH}), g_received.types);
    VARIANT value = Long(3);
    params = {&value, &named, 1, 1};
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              FxDispInvoke(kInterface, nullptr, 8, DISPATCH_PROPERTYPUTREF, &params, nullptr, nullptr))
        << "a number is not put by reference";
}
