// The documents collection of an application object: one document object per kernel document
// from its creation to its destruction, reached the same through Item, the enumeration and the
// application's ActiveDocument; index conversions and a detached object after the document goes.

#include "AutomationDocumentFixture.h"
#include "CFxAcadApplication.h"
#include "CFxAcadDocuments.h"
#include "CFxDocumentManagerReactor.h"
#include "FxAcadApplicationRegistration.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

VARIANT Index(LONG position) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = position;
    return value;
}

CComPtr<IUnknown> IdentityOf(IUnknown* object) {
    CComPtr<IUnknown> identity;
    if (object)
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    return identity;
}

class DocumentsCollectionTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        SetFxAcadDocumentsFactory(&CFxAcadDocuments::Create);
        RegisterAcadApplication();
        ASSERT_NE(GetFxAcadApplication(), nullptr);
        ASSERT_EQ(GetFxAcadApplication()->get_Documents(&documents.p), S_OK);
    }
    void TearDown() override {
        documents.Release();
        RevokeAcadApplication();
        SetFxAcadDocumentsFactory(nullptr);
        AutomationDocumentTest::TearDown();
    }
    void Announce(bool created) {
        for (CFxDocumentManagerReactor* reactor :
             std::vector<CFxDocumentManagerReactor*>(services.manager.reactors))
            created ? reactor->DocumentCreated(document.get())
                    : reactor->DocumentDestroyed(document.get(), CFxString("a.dxf"));
    }

    CComPtr<IAcadDocuments> documents;
};

TEST_F(DocumentsCollectionTest, OneObjectPerDocumentReachedEveryWay) {
    LONG count = -1;
    EXPECT_EQ(documents->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    CComPtr<IAcadDocument> item;
    EXPECT_EQ(documents->Item(Index(0), &item), E_FAIL)
        << "a document from before the collection has no object";

    Announce(true);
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
    VariantClear(&first);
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
    services.manager.documents.push_back(nullptr);
    struct Case {
        const char* name;
        VARIANT index;
        HRESULT expected;
    };
    for (Case c :
         {Case{"the string 0", Bstr(u"0"), S_OK}, Case{"a file name", Bstr(u"a.dxf"), DISP_E_TYPEMISMATCH},
          Case{"-1", Index(-1), DISP_E_OVERFLOW}, Case{"65536", Index(65536), DISP_E_OVERFLOW},
          Case{"no document there", Index(1), E_FAIL}}) {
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
