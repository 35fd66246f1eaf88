// The documents collection of an application object: one document object per kernel document
// from its creation to its destruction, reached the same through Item, the enumeration and the
// application's ActiveDocument; index conversions and a detached object after the document goes.

#include "AutomationApplicationFixture.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

using DocumentsCollectionTest = AutomationApplicationTest;

// Follows one document through its life: known to the manager only, announced and given an object,
// then closed while a client still holds that object.
TEST_F(DocumentsCollectionTest, OneObjectPerDocumentReachedEveryWay) {
    LONG count = -1;
    EXPECT_EQ(documents->get_Count(&count), S_OK);
    // The count comes from the manager's list and not from the objects made, so it is 1 although
    // Item cannot yet answer for that document.
    EXPECT_EQ(count, 1);
    CComPtr<IAcadDocument> item;
    EXPECT_EQ(documents->Item(Index(0), &item), E_FAIL)
        << "a document from before the collection has no object";

    Announce(true);
    // The announcement creates the object, so the index that failed just above now succeeds.
    ASSERT_EQ(documents->Item(Index(0), &item), S_OK);
    CComPtr<IAcadDocument> active;
    ASSERT_EQ(GetFxAcadApplication()->get_ActiveDocument(&active), S_OK);
    EXPECT_EQ(IdentityOf(active), IdentityOf(item));

    CComPtr<IUnknown> enumUnknown;
    ASSERT_EQ(documents->get__NewEnum(&enumUnknown), S_OK);
    CComPtr<IEnumVARIANT> items;
    enumUnknown->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(&items.p));
    VARIANT first;
    VariantInit(&first);
    ULONG fetched = 0;
    ASSERT_EQ(items->Next(1, &first, &fetched), S_OK);
    EXPECT_EQ(first.vt, VT_DISPATCH);
    EXPECT_EQ(IdentityOf(first.pdispVal), IdentityOf(item));
    // The enumerator's variant carries a reference of its own, which clearing it releases.
    VariantClear(&first);
    // The single document has been handed out, so asking for one more gives S_FALSE, the
    // enumerator's sign for fewer items than requested.
    EXPECT_EQ(items->Next(1, &first, &fetched), S_FALSE);

    EXPECT_EQ(GetFxAcadApplication()->put_ActiveDocument(item), S_OK);

    Announce(false);
    BSTR name = nullptr;
    EXPECT_EQ(item->get_Name(&name), E_FAIL) << "the client's old object is detached";
    CComPtr<IAcadDocument> gone;
    EXPECT_EQ(documents->Item(Index(0), &gone), E_FAIL);
    EXPECT_EQ(GetFxAcadApplication()->put_ActiveDocument(item), E_FAIL) << "no longer one of ours";
}

TEST_F(DocumentsCollectionTest, IndexConversionsAnswerTheirOwnErrors) {
    Announce(true);
    // The null entry makes the list two long, so index 1 is within the count but has no document
    // behind it.
    services.manager.documents.push_back(nullptr);
    struct Case {
        const char* name;
        VARIANT index;
        HRESULT expected;
    };
    // The loop takes copies because VariantClear changes the variant. The string 0 is converted to
    // position 0, and a name is not looked up. 65536 must be refused as it stands: cut to 16 bits
    // it would become 0 and find the first document.
    for (Case c : {Case{"the string 0", Bstr(u"0"), S_OK},
                   Case{"a name no drawing has", Bstr(u"nope.dxf"), DISP_E_BADINDEX},
                   Case{"-1", Index(-1), DISP_E_BADINDEX}, Case{"65536", Index(65536), DISP_E_BADINDEX},
                   Case{"no document there", Index(1), DISP_E_BADINDEX}}) {
        CComPtr<IAcadDocument> item;
        EXPECT_EQ(documents->Item(c.index, &item), c.expected) << c.name;
        VariantClear(&c.index);
    }
    EXPECT_EQ(documents->Item(Index(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(documents->get__NewEnum(nullptr), E_POINTER);
    services.manager.documents.pop_back();
    Announce(false);
}

} // namespace

namespace {

TEST_F(DocumentsCollectionTest, WithoutDocumentsNothingIsFound) {
    services.manager.documents.clear();
    services.manager.active = nullptr;
    LONG count = -1;
    EXPECT_EQ(documents->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    // Closing all documents when there are none is a success, not an error.
    EXPECT_EQ(documents->Close(), S_OK);
    CComPtr<IAcadDocument> item;
    // An empty list makes position 0 a bad index, unlike the E_FAIL given for a position whose
    // document exists but has no object.
    EXPECT_EQ(documents->Item(Index(0), &item), DISP_E_BADINDEX);
    CComPtr<IAcadDocument> active;
    EXPECT_EQ(application()->get_ActiveDocument(&active), S_OK);
    EXPECT_FALSE(active);
}

TEST_F(DocumentsCollectionTest, SecondDocumentByStringAndEnumerationByAddressSurvivingACloseDuringIt) {
    // The second document shares the first one's drawing, so only the document itself can tell
    // their objects apart.
    auto other = std::make_unique<AutomationDocument>(db.get());
    services.manager.documents.push_back(other.get());
    Announce(true);
    Announce(true, other.get());

    CComPtr<IAcadDocument> second;
    VARIANT one = Bstr(u"1");
    ASSERT_EQ(documents->Item(one, &second), S_OK);
    VariantClear(&one);
    services.manager.active = other.get();
    CComPtr<IAcadDocument> active;
    ASSERT_EQ(application()->get_ActiveDocument(&active), S_OK);
    EXPECT_EQ(IdentityOf(active), IdentityOf(second));

    CComPtr<IUnknown> enumUnknown;
    // The enumerator takes its list of objects here, before either document is closed, and keeps
    // to it.
    ASSERT_EQ(documents->get__NewEnum(&enumUnknown), S_OK);
    CComPtr<IEnumVARIANT> items;
    enumUnknown->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(&items.p));
    // The lower kernel address comes first; closing it while the client enumerates leaves a live,
    // detached object in the snapshot.
    CFxDocument* lower = std::min<CFxDocument*>(document.get(), other.get());
    CComPtr<IAcadDocument> lowerObject;
    // Item counts by the manager's order while the enumeration goes by address, so the lower
    // document has to be translated back to its position, 0 for the fixture's document and 1 for
    // the other.
    ASSERT_EQ(documents->Item(Index(lower == document.get() ? 0 : 1), &lowerObject), S_OK);
    Announce(false, lower);
    VARIANT got[2];
    ULONG fetched = 0;
    // Both objects are still delivered although one document is already closed, which is why the
    // result is S_OK for a request of two.
    ASSERT_EQ(items->Next(2, got, &fetched), S_OK);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(IdentityOf(got[0].pdispVal), IdentityOf(lowerObject));
    BSTR name = nullptr;
    EXPECT_EQ(lowerObject->get_Name(&name), E_FAIL);
    for (VARIANT& value : got)
        VariantClear(&value);

    // Announces the end of whichever document was not closed above, so each gets exactly one
    // closing call before the list is restored.
    Announce(false, lower == document.get() ? other.get() : document.get());
    services.manager.documents.pop_back();
}

TEST_F(DocumentsCollectionTest, OpenConvertsItsArgumentsBeforeOpening) {
    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    VARIANT missing;
    VariantInit(&missing);
    // VT_ERROR is how automation passes an optional argument that the caller left out.
    missing.vt = VT_ERROR;
    BSTR name = SysAllocString(u"b.dxf");
    CComPtr<IAcadDocument> opened;
    // The conversions succeeded and the call reached the manager, whose recorded name and mode are
    // checked next; only its empty result makes the call fail.
    EXPECT_EQ(documents->Open(name, yes, missing, &opened), E_FAIL) << "the manager opened nothing";
    EXPECT_EQ(services.manager.openMode, 2);
    EXPECT_EQ(services.manager.openName, CFxString("b.dxf"));

    VARIANT abc = Bstr(u"abc");
    // The text abc cannot be converted to a boolean, so the call stops before the manager and its
    // counter stays at the 1 from the first call.
    EXPECT_EQ(documents->Open(name, abc, missing, &opened), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(services.manager.opens, 1) << "a bad flag opens nothing";
    EXPECT_EQ(documents->Open(name, missing, missing, nullptr), E_INVALIDARG);
    VariantClear(&abc);
    SysFreeString(name);
}

} // namespace
