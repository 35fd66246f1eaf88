/*
 * Checks COM-style variants, strings, safe arrays, global memory and GUID text by calling their
 * functions directly and comparing results. Most variant conversions run from a table whose rows
 * build their own source value, while the other tests are written out step by step. Ownership is
 * tested along with the values: two tests read the live BSTR or safe array counters first and
 * expect the same figures after everything is cleared. Those counters are shared by the process,
 * so a value left uncleared between the two readings makes the comparison fail.
 */
#include "FxGlobalMemory.h"
#include "FxGuid.h"
#include "FxSafeArray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The returned variant owns a new BSTR, so the caller must pass it to VariantClear.
VARIANT Text(const char16_t* text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// Fills only the member that vt selects; a type other than R8, I4 or BOOL comes back with its
// value unset. I4 drops a fraction through the cast, and BOOL turns a nonzero value into
// VARIANT_TRUE, which is -1.
VARIANT Number(VARTYPE vt, double value) {
    VARIANT v;
    v.vt = vt;
    if (vt == VT_R8)
        v.dblVal = value;
    else if (vt == VT_I4)
        v.lVal = static_cast<LONG>(value);
    else if (vt == VT_BOOL)
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The source is kept as a function rather than a ready variant, so its BSTR is allocated while the
// row runs, after the live count has been read, and can be cleared with that row.
struct ChangeCase {
    const char* name;
    VARIANT (*make)();
    VARTYPE target;
    HRESULT expected;
    long long value; // integer or boolean result when it succeeds
};

// Has static storage because the row's lambda captures nothing and the variant it returns still
// points here after the lambda ends.
double g_byrefValue = 3.5;

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A true BOOL is
// -1, so the number 7 becomes -1 as BOOL, and BOOL true becomes -1 as I4.
const ChangeCase kChangeCases[] = {
    {"text 1 into UI2", [] { return Text(u"1"); }, VT_UI2, S_OK, 1},
    {"text with blanks", [] { return Text(u"  42 \t"); }, VT_I4, S_OK, 42},
    {"-1 into UI2", [] { return Number(VT_I4, -1); }, VT_UI2, DISP_E_OVERFLOW, 0},
    {"65536 into UI2", [] { return Number(VT_I4, 65536); }, VT_UI2, DISP_E_OVERFLOW, 0},
    {"70000 into I2", [] { return Number(VT_I4, 70000); }, VT_I2, DISP_E_OVERFLOW, 0},
    {"2.5 rounds to 2", [] { return Number(VT_R8, 2.5); }, VT_I4, S_OK, 2},
    {"3.5 rounds to 4", [] { return Number(VT_R8, 3.5); }, VT_I4, S_OK, 4},
    {"-2.5 rounds to -2", [] { return Number(VT_R8, -2.5); }, VT_I2, S_OK, -2},
    {"abc into UI2", [] { return Text(u"abc"); }, VT_UI2, DISP_E_TYPEMISMATCH, 0},
    {"abc into BOOL", [] { return Text(u"abc"); }, VT_BOOL, DISP_E_TYPEMISMATCH, 0},
    {"12abc into I4", [] { return Text(u"12abc"); }, VT_I4, DISP_E_TYPEMISMATCH, 0},
    {"decimal comma refused", [] { return Text(u"1,5"); }, VT_R8, DISP_E_TYPEMISMATCH, 0},
    {"true text into BOOL", [] { return Text(u"True"); }, VT_BOOL, S_OK, -1},
    {"number into BOOL", [] { return Number(VT_I4, 7); }, VT_BOOL, S_OK, -1},
    {"BOOL into I4", [] { return Number(VT_BOOL, 1); }, VT_I4, S_OK, -1},
    {"empty into I4", [] { return VARIANT(); }, VT_I4, S_OK, 0},
    {"empty into BOOL", [] { return VARIANT(); }, VT_BOOL, S_OK, 0},
    {"null refused",
     [] {
         VARIANT v;
         v.vt = VT_NULL;
         return v;
     },
     VT_I4, DISP_E_TYPEMISMATCH, 0},
    {"error refused",
     [] {
         VARIANT v;
         v.vt = VT_ERROR;
         v.scode = DISP_E_PARAMNOTFOUND;
         return v;
     },
     VT_I4, DISP_E_TYPEMISMATCH, 0},
    {"byref double dereferenced",
     [] {
         VARIANT v;
         v.vt = VT_BYREF | VT_R8;
         v.pdblVal = &g_byrefValue;
         return v;
     },
     VT_I4, S_OK, 4},
};

// Reads the member that matches the type tag. No row expects -999, so a result of an unhandled
// type fails the comparison instead of passing by chance.
long long IntegerOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_UI2:
        return v.uiVal;
    case VT_I2:
        return v.iVal;
    case VT_I4:
        return v.lVal;
    case VT_BOOL:
        return v.boolVal;
    default:
        return -999;
    }
}

} // namespace

TEST(VariantChangeTypeTest, Table) {
    const long liveBefore = FxLiveBstrCount();
    for (const ChangeCase& row : kChangeCases) {
        SCOPED_TRACE(row.name);
        VARIANT source = row.make();
        VARIANT result;
        // The result starts as VT_EMPTY, which is what lets the failure branch detect a
        // destination that was touched. EXPECT rather than ASSERT lets the row go on to its
        // VariantClear calls.
        EXPECT_EQ(row.expected, VariantChangeType(&result, &source, 0, row.target));
        if (row.expected == S_OK) {
            EXPECT_EQ(row.target, result.vt);
            EXPECT_EQ(row.value, IntegerOf(result));
        } else {
            EXPECT_EQ(VT_EMPTY, result.vt) << "a failed conversion leaves the destination alone";
        }
        VariantClear(&source);
        VariantClear(&result);
    }
    EXPECT_EQ(liveBefore, FxLiveBstrCount());
}

TEST(VariantChangeTypeTest, TextResultsAndInPlace) {
    VARIANT v = Number(VT_R8, 2.5);
    // Source and destination are the same variant, so the number must be read before the text
    // replaces it.
    ASSERT_EQ(S_OK, VariantChangeType(&v, &v, 0, VT_BSTR));
    EXPECT_EQ(std::u16string(u"2.5"), std::u16string(v.bstrVal));
    ASSERT_EQ(S_OK, VariantChangeType(&v, &v, 0, VT_R8)) << "in place, the text freed";
    EXPECT_DOUBLE_EQ(2.5, v.dblVal);
    VARIANT empty;
    VARIANT text;
    ASSERT_EQ(S_OK, VariantChangeType(&text, &empty, 0, VT_BSTR));
    EXPECT_EQ(0u, SysStringLen(text.bstrVal));
    VariantClear(&text);
}

TEST(BstrTest, HoldsZerosAndNullIsEmpty) {
    // The array has no terminator; the length 3 is passed explicitly, and text[3] below checks the
    // zero that the allocation adds.
    const char16_t raw[] = {u'a', 0, u'b'};
    BSTR text = SysAllocStringLen(raw, 3);
    EXPECT_EQ(3u, SysStringLen(text));
    EXPECT_EQ(6u, SysStringByteLen(text));
    EXPECT_EQ(u'b', text[2]);
    EXPECT_EQ(0, text[3]);
    VARIANT v;
    v.vt = VT_BSTR;
    // From here v owns the string, so clearing v frees it and text needs no SysFreeString of its
    // own.
    v.bstrVal = text;
    VARIANT copy;
    ASSERT_EQ(S_OK, VariantCopy(&copy, &v));
    EXPECT_EQ(3u, SysStringLen(copy.bstrVal)) << "the copy keeps the text after the zero";
    EXPECT_NE(text, copy.bstrVal);
    VariantClear(&copy);
    VariantClear(&v);
    EXPECT_EQ(0u, SysStringLen(nullptr));
    EXPECT_EQ(nullptr, SysAllocString(nullptr));
}

TEST(SafeArrayTest, LowerBoundOneAndBoundsChecks) {
    // The arguments are the lower bound 1 and the count 3, so valid indices are 1 to 3 and the
    // loop below tries the neighbours 0 and 4.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, 3);
    ASSERT_NE(nullptr, array);
    LONG low = 0, high = 0;
    EXPECT_EQ(S_OK, SafeArrayGetLBound(array, 1, &low));
    EXPECT_EQ(S_OK, SafeArrayGetUBound(array, 1, &high));
    EXPECT_EQ(1, low);
    EXPECT_EQ(3, high);
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetLBound(array, 2, &low));
    double value = 7;
    for (LONG i : {0, 4})
        EXPECT_EQ(DISP_E_BADINDEX, SafeArrayPutElement(array, &i, &value)) << i;
    LONG at = 3;
    EXPECT_EQ(S_OK, SafeArrayPutElement(array, &at, &value));
    double read = 0;
    EXPECT_EQ(S_OK, SafeArrayGetElement(array, &at, &read));
    EXPECT_EQ(7, read);
    EXPECT_EQ(E_UNEXPECTED, SafeArrayUnlock(array)) << "unbalanced unlock";
    void* data = nullptr;
    ASSERT_EQ(S_OK, SafeArrayAccessData(array, &data));
    // The raw data counts from zero: index 3 less the lower bound 1 is offset 2.
    EXPECT_EQ(7, static_cast<double*>(data)[2]);
    // A refused destroy leaves the array usable, so it can still be unlocked and then destroyed.
    EXPECT_EQ(DISP_E_ARRAYISLOCKED, SafeArrayDestroy(array));
    EXPECT_EQ(S_OK, SafeArrayUnaccessData(array));
    EXPECT_EQ(S_OK, SafeArrayDestroy(array));
}

TEST(SafeArrayTest, TwoByThreeFirstDimensionFastest) {
    // Each bound is a count and then a lower bound: the first dimension runs 0 to 1, the second 10
    // to 12.
    const SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 10}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(2u, SafeArrayGetDim(array));
    LONG low = 0, high = 0;
    SafeArrayGetLBound(array, 2, &low);
    SafeArrayGetUBound(array, 2, &high);
    EXPECT_EQ(10, low);
    EXPECT_EQ(12, high);
    for (LONG j = 10; j <= 12; ++j)
        for (LONG i = 0; i <= 1; ++i) {
            const LONG at[] = {i, j};
            // The value encodes its indices, so the raw order can be read back: offset 1 holds (1,
            // 10) as 110, and offset 2 holds (0, 11) as 11.
            LONG value = i * 100 + j;
            ASSERT_EQ(S_OK, SafeArrayPutElement(array, at, &value));
        }
    const LONG* data = static_cast<const LONG*>(array->pvData);
    EXPECT_EQ(10, data[0]);
    EXPECT_EQ(110, data[1]);
    EXPECT_EQ(11, data[2]);
    const LONG outside[] = {2, 10};
    LONG read = 0;
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetElement(array, outside, &read));
    SafeArrayDestroy(array);
}

TEST(SafeArrayTest, ForgedArrayIsRefused) {
    // A descriptor filled in by hand instead of made by SafeArrayCreate. Index 5 lies within its
    // claimed 1000 elements, so the refusal cannot come from the bounds check.
    SAFEARRAY forged;
    forged.cDims = 1;
    forged.cbElements = 8;
    forged.rgsabound[0] = {1000, 0};
    LONG at = 5;
    double value = 0;
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(E_INVALIDARG, SafeArrayGetElement(&forged, &at, &value));
    EXPECT_EQ(E_INVALIDARG, SafeArrayPutElement(&forged, &at, &value));
    EXPECT_EQ(E_INVALIDARG, SafeArrayGetVartype(&forged, &vt));
    EXPECT_EQ(E_INVALIDARG, SafeArrayDestroy(&forged));
    EXPECT_EQ(0u, SafeArrayGetDim(&forged));
}

TEST(SafeArrayTest, ClearAndCopyLeaveNothingBehind) {
    const long bstrs = FxLiveBstrCount();
    const long arrays = FxLiveSafeArrayCount();
    {
        SAFEARRAY* inner = SafeArrayCreateVector(VT_BSTR, 0, 2);
        LONG at = 1;
        BSTR text = SysAllocString(u"two");
        SafeArrayPutElement(inner, &at, text); // copied
        SysFreeString(text);
        SAFEARRAY* outer = SafeArrayCreateVector(VT_VARIANT, 0, 1);
        VARIANT element;
        element.vt = VT_ARRAY | VT_BSTR;
        element.parray = inner;
        at = 0;
        SafeArrayPutElement(outer, &at, &element); // deep copy
        // The element owns inner, so this destroys the original array; only the copy inside outer
        // remains.
        VariantClear(&element);
        VARIANT holder;
        holder.vt = VT_ARRAY | VT_VARIANT;
        holder.parray = outer;
        VARIANT copy;
        ASSERT_EQ(S_OK, VariantCopy(&copy, &holder));
        // Four arrays live here: outer, the inner copy it holds, and the duplicates of both made
        // by VariantCopy.
        EXPECT_EQ(arrays + 4, FxLiveSafeArrayCount());
        VARIANT read;
        ASSERT_EQ(S_OK, SafeArrayGetElement(copy.parray, &at, &read));
        at = 1;
        BSTR got = nullptr;
        ASSERT_EQ(S_OK, SafeArrayGetElement(read.parray, &at, &got));
        EXPECT_EQ(std::u16string(u"two"), std::u16string(got));
        SysFreeString(got);
        VariantClear(&read);
        VariantClear(&copy);
        VariantClear(&holder);
    }
    EXPECT_EQ(bstrs, FxLiveBstrCount());
    EXPECT_EQ(arrays, FxLiveSafeArrayCount());
}

TEST(GlobalMemoryTest, LockCountsAndStaleHandles) {
    // GHND asks for movable, zero-filled memory, hence the check that the last byte is 0.
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(16u, GlobalSize(block));
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(0, bytes[15]);
    EXPECT_EQ(bytes, GlobalLock(block));
    // Two locks are held. The first unlock leaves one and returns TRUE; the second reaches zero
    // and returns FALSE with ERROR_SUCCESS; a third returns FALSE with ERROR_NOT_LOCKED. Only the
    // last error tells the two FALSE results apart.
    EXPECT_EQ(TRUE, GlobalUnlock(block));
    EXPECT_EQ(FALSE, GlobalUnlock(block));
    EXPECT_EQ(ERROR_SUCCESS, GetLastError());
    EXPECT_EQ(FALSE, GlobalUnlock(block));
    EXPECT_EQ(ERROR_NOT_LOCKED, GetLastError());
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(nullptr, GlobalFree(block));
    EXPECT_EQ(block, GlobalFree(block)) << "a freed handle is refused";
    EXPECT_EQ(nullptr, GlobalLock(block));
    EXPECT_EQ(0u, GlobalSize(block));
}

TEST(GuidTextTest, RoundTripAndBadText) {
    CLSID clsid;
    ASSERT_EQ(S_OK, CLSIDFromString(u"{4a3e944f-4c05-4f59-afa8-48ddd42f80ab}", &clsid));
    // The text takes 38 characters with its braces, plus the terminator; a buffer of 38 is
    // therefore refused with 0.
    OLECHAR buffer[39];
    EXPECT_EQ(39, StringFromGUID2(clsid, buffer, 39));
    EXPECT_EQ(std::u16string(u"{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}"), std::u16string(buffer));
    EXPECT_EQ(0, StringFromGUID2(clsid, buffer, 38));
    for (const char16_t* bad : {u"", u"4A3E944F-4C05-4F59-AFA8-48DDD42F80AB", u"{4A3E944F-4C05}", u"{zz}"})
        EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(bad, &clsid));
    GUID guid;
    ASSERT_TRUE(FxGuidFromString("4a3e944f-4c05-4f59-afa8-48ddd42f80ab", guid)) << "braces are optional";
    EXPECT_EQ(FxGuidToString(guid), QString("{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}"));
    // Data4 keeps its bytes in text order: AF opens the fourth group and AB ends the last.
    EXPECT_EQ(0xAFu, guid.Data4[0]);
    EXPECT_EQ(0xABu, guid.Data4[7]);
    // Braces must come as a pair or not at all, and nothing may follow them. The last text has the
    // right length but a hyphen two places too far on.
    for (const char* bad :
         {"{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB", "4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}",
          "{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}\n", "{4A3E944F+4C05-4F59-AFA8-48DDD42F80AB}",
          "{4A3E944F-4C05-4F59-AFA8-48DDD42F80AG}", "{4A3E944F-4C05-4F59-AFA848-DDD42F80AB}"})
        EXPECT_FALSE(FxGuidFromString(QString::fromLatin1(bad), guid)) << bad;
}
