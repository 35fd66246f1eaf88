// The selection-set objects and their collection over the document's shared registry: binding,
// indexes, enumeration snapshots, filling and emptying sets, deletion and the filter table.

#include "AutomationDocumentFixture.h"
#include "CFxAcadSelectionSet.h"
#include "CFxAcadSelectionSets.h"
#include "FxAcadPointConversions.h"
#include "FxAcadSelectionFilter.h"
#include "FxSafeArray.h"
#include "OdDbHandle.h"
#include "OdOxObject.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// Exercises the selection-set collection and its sets through their COM interfaces, checking the
// results against the document's registry of kernel sets. Int, Array and Entities build VARIANT
// arguments. The fixture binds one collection to a fresh document for each test and wraps the
// recurring calls. The tests rest on two lifetimes that differ: a kernel set stays in the registry
// until it is deleted, while its automation object lives only as long as someone holds a reference
// and is made again on demand. Registry order is also index order, so the order of Add calls
// decides what an index finds.
VARIANT Int(LONG number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}
// A one-dimensional array of VARIANTs.
VARIANT Array(std::initializer_list<VARIANT> items) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    LONG i = 0;
    for (VARIANT item : items) {
        // SafeArrayPutElement stores its own copy, so the original is cleared straight after.
        // Array therefore consumes its items: a caller can pass Bstr(...) inline and later clears
        // only the returned array.
        SafeArrayPutElement(array, &i, &item);
        VariantClear(&item);
        ++i;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_VARIANT;
    value.parray = array;
    return value;
}
VARIANT Entities(std::initializer_list<IDispatch*> items) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(items.size()));
    LONG i = 0;
    for (IDispatch* item : items) {
        // For VT_DISPATCH the element is the interface pointer itself, not its address as in
        // Array. The array takes its own reference, which VariantClear on the result gives back; a
        // null entry is stored as it is.
        SafeArrayPutElement(array, &i, item);
        ++i;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_DISPATCH;
    value.parray = array;
    return value;
}

class SelectionSetsTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        CComObject<CFxAcadSelectionSets>::CreateInstance(&sets);
        // CreateInstance returns an object with a reference count of zero. This first reference
        // must be taken before anything else borrows the object, or a passing AddRef and Release
        // pair would destroy it.
        keep = sets->GetUnknown();
        sets->SetDocument(document.get());
    }
    // The returned pointer is the client's reference to the new object, so a test that drops it
    // lets the object die while the kernel set stays registered. EXPECT is used because ASSERT
    // macros need a function that returns void.
    CComPtr<IAcadSelectionSet> Add(const char16_t* name) {
        CComPtr<IAcadSelectionSet> set;
        BSTR text = SysAllocString(name);
        EXPECT_EQ(sets->Add(text, &set), S_OK);
        SysFreeString(text);
        return set;
    }
    CComPtr<IAcadEntity> EntityOf(const OdDbObjectId& id) {
        CComPtr<IAcadEntity> entity;
        EXPECT_EQ(FxAutomationObjectOf(id, IID_IAcadEntity, reinterpret_cast<void**>(&entity)), S_OK);
        return entity;
    }
    LONG CountOf(IAcadSelectionSet* set) {
        // Starting at -1 keeps a failed call from looking like an empty set.
        LONG count = -1;
        EXPECT_EQ(set->get_Count(&count), S_OK);
        return count;
    }
    // The objects an enumerator yields.
    std::vector<IUnknown*> Enumerate(IUnknown* unknown) {
        // Next moves the enumerator's own position and nothing resets it, so a given enumerator is
        // good for one pass here.
        CComPtr<IEnumVARIANT> enumerator;
        EXPECT_EQ(unknown->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(&enumerator)),
                  S_OK);
        std::vector<IUnknown*> found;
        VARIANT item;
        VariantInit(&item);
        while (enumerator->Next(1, &item, nullptr) == S_OK) {
            found.push_back(item.pdispVal);
            // This gives back the reference that Next handed out. The collected pointers own
            // nothing and serve for counting only.
            VariantClear(&item);
        }
        return found;
    }

    // A plain pointer to the concrete class, for calls such as SetDocument and FindSelectionSet;
    // keep holds the reference behind it.
    CComObject<CFxAcadSelectionSets>* sets = nullptr;
    CComPtr<IUnknown> keep;
};

TEST_F(SelectionSetsTest, CountAndItemCoverExtensionSets) {
    CComPtr<IAcadSelectionSet> made = Add(u"mine");
    // Sets put straight into the registry stand for those made by an extension, without going
    // through the collection. They take indexes 1 and 2, after "mine" at 0.
    registry().Add(doc()->CreateSelectionSet(0, false));
    registry().Add(doc()->CreateSelectionSet(0, false));
    LONG count = 0;
    EXPECT_EQ(sets->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);

    // No set is named "0", so the text "0" has to be read as index 0. 65536 would become 0 if it
    // were cut to 16 bits and would then wrongly find "mine".
    const struct {
        const char* name;
        VARIANT index;
        HRESULT result;
    } cases[] = {
        {"number 0", Int(0), S_OK},
        {"text 0", Bstr(u"0"), S_OK},
        {"a name", Bstr(u"mine"), S_OK},
        {"a name in other letter case", Bstr(u"MINE"), DISP_E_BADINDEX},
        {"a name no set has", Bstr(u"none"), DISP_E_BADINDEX},
        {"-1", Int(-1), DISP_E_BADINDEX},
        {"65536", Int(65536), DISP_E_BADINDEX},
        {"past the end", Int(3), DISP_E_BADINDEX},
    };
    for (auto c : cases) {
        CComPtr<IAcadSelectionSet> found;
        EXPECT_EQ(sets->Item(c.index, &found), c.result) << c.name;
        if (c.result == S_OK) {
            // Comparing pointers shows that Item hands back the object the client already holds
            // rather than a second one for the same kernel set.
            EXPECT_EQ(static_cast<IAcadSelectionSet*>(found), static_cast<IAcadSelectionSet*>(made))
                << c.name;
        }
        VariantClear(&c.index);
    }
    // An extension's set gets an object on demand.
    CComPtr<IAcadSelectionSet> extension;
    VARIANT one = Int(1);
    ASSERT_EQ(sets->Item(one, &extension), S_OK);
    EXPECT_EQ(CountOf(extension), 0);
}

// Two sets of one name are two sets; an enumerator lists the sets made before it, and its
// snapshot keeps them alive after the clients let go; an object released by all leaves the cache.
TEST_F(SelectionSetsTest, EnumerationSnapshotsAndCacheLifetime) {
    CComPtr<IAcadSelectionSet> first = Add(u"same");
    CComPtr<IAcadSelectionSet> second = Add(u"same");
    EXPECT_NE(static_cast<IAcadSelectionSet*>(first), static_cast<IAcadSelectionSet*>(second));
    CComPtr<IUnknown> before;
    ASSERT_EQ(sets->get__NewEnum(&before), S_OK);
    CComPtr<IAcadSelectionSet> third = Add(u"later");
    // From here only the snapshot in before keeps the first object alive.
    first.Release();
    EXPECT_EQ(Enumerate(before).size(), 2u) << "the set added later is not in the older snapshot";

    CComPtr<IUnknown> after;
    ASSERT_EQ(sets->get__NewEnum(&after), S_OK);
    EXPECT_EQ(Enumerate(after).size(), 3u);
    // Both snapshots must go before third is released. The one in after also holds the third
    // object, so it would otherwise stay in the cache.
    before.Release();
    after.Release();

    // Index 2 is "later", the third set added. The registry owns this kernel set, so the pointer
    // can still serve as a lookup key once the object is gone.
    CFxSelectionSet* kernelSet = registry().GetAt(2);
    EXPECT_NE(sets->FindSelectionSet(kernelSet), nullptr);
    third.Release();
    EXPECT_EQ(sets->FindSelectionSet(kernelSet), nullptr) << "a destroyed object leaves the cache";
    EXPECT_EQ(registry().GetCount(), 3u) << "releasing an object keeps its kernel set";
}

// A set's name outlives its object: a client that let go of every reference (a script run that
// ended) finds the set again by index under the name it was added with; a deleted set's name goes.
TEST_F(SelectionSetsTest, NameSurvivesReleaseOfEveryReference) {
    // The returned pointer is a temporary, so the object is released at the end of the statement.
    Add(u"kept");
    Add(u"deleted")->Delete();
    // Each call gets an object through Item and drops it on return, so no object is carried over
    // from one lookup to the next.
    auto nameAt = [&](LONG index) {
        CComPtr<IAcadSelectionSet> set;
        VARIANT at = Int(index);
        EXPECT_EQ(sets->Item(at, &set), S_OK);
        BSTR name = nullptr;
        EXPECT_EQ(set->get_Name(&name), S_OK);
        // A null BSTR is a valid empty string, so it is mapped to empty text before the
        // comparison.
        const std::u16string text(name ? reinterpret_cast<const char16_t*>(name) : u"");
        SysFreeString(name);
        return text;
    };
    ASSERT_EQ(registry().GetCount(), 1u);
    // With no object in the cache, the name found next cannot come from a surviving one.
    EXPECT_EQ(sets->FindSelectionSet(registry().GetAt(0)), nullptr);
    EXPECT_EQ(nameAt(0), u"kept");
    // The new set takes index 1, which "deleted" held before, so the empty name also shows that
    // nothing is inherited from the former occupant.
    registry().Add(doc()->CreateSelectionSet(0, false));
    EXPECT_EQ(nameAt(1), u"") << "an extension's set has no name";
}

TEST_F(SelectionSetsTest, DetachUnbindsCollectionAndSets) {
    CComPtr<IAcadSelectionSet> set = Add(u"a");
    // Unbinding the collection reaches the sets it handed out as well: the client's object stays
    // alive, but its calls fail.
    sets->SetDocument(nullptr);
    LONG count = 0;
    EXPECT_EQ(sets->get_Count(&count), E_FAIL);
    EXPECT_EQ(set->get_Count(&count), E_FAIL);
    EXPECT_EQ(set->Clear(), E_FAIL);
    CComPtr<IAcadSelectionSet> none;
    EXPECT_EQ(sets->Add(nullptr, &none), E_FAIL);
}

TEST_F(SelectionSetsTest, ItemsAddRemoveEraseAndDelete) {
    const OdDbObjectId a = AddLine(0, 0, 1, 0), b = AddLine(0, 5, 1, 5);
    CComPtr<IAcadSelectionSet> set = Add(u"work");
    CComPtr<IAcadEntity> ea = EntityOf(a), eb = EntityOf(b);

    VARIANT single;
    VariantInit(&single);
    single.vt = VT_DISPATCH;
    // The pointer is borrowed without a reference, so this VARIANT is never cleared and ea must
    // outlive it.
    single.pdispVal = ea;
    EXPECT_EQ(set->AddItems(single), S_OK);
    // The first line is already a member, so adding both gives 2 and not 3.
    VARIANT both = Entities({ea, eb});
    EXPECT_EQ(set->AddItems(both), S_OK);
    EXPECT_EQ(CountOf(set), 2);
    VARIANT nullOne = Entities({ea, nullptr});
    EXPECT_EQ(set->AddItems(nullOne), E_POINTER);
    EXPECT_EQ(set->RemoveItems(single), E_INVALIDARG) << "a single object is not accepted";

    const struct {
        VARIANT index;
        HRESULT result;
    } items[] = {{Int(1), S_OK},
                 {Int(2), DISP_E_BADINDEX},
                 {Int(-1), DISP_E_BADINDEX},
                 {Bstr(u"x"), DISP_E_BADINDEX},
                 {Int(70000), DISP_E_BADINDEX}};
    for (auto c : items) {
        CComPtr<IAcadEntity> entity;
        EXPECT_EQ(set->Item(c.index, &entity), c.result);
        VariantClear(&c.index);
    }
    CComPtr<IUnknown> members;
    ASSERT_EQ(set->get__NewEnum(&members), S_OK);
    EXPECT_EQ(Enumerate(members).size(), 2u);

    // Removing takes the second line out of the set but leaves it in the document, so the Erase
    // below reaches only the first.
    VARIANT justB = Entities({eb});
    EXPECT_EQ(set->RemoveItems(justB), S_OK);
    EXPECT_EQ(CountOf(set), 1);
    // -1 is VARIANT_TRUE, the COM value for true.
    EXPECT_EQ(set->Highlight(-1), S_OK);
    // Erase deletes the members from the document and empties the set, which stays usable with a
    // count of 0. Delete below removes the set itself, after which get_Count fails.
    EXPECT_EQ(set->Erase(), S_OK);
    EXPECT_EQ(CountOf(set), 0);
    EXPECT_TRUE(a.isErased());
    EXPECT_FALSE(b.isErased());

    EXPECT_EQ(set->Delete(), S_OK);
    EXPECT_EQ(set->Delete(), S_OK) << "twice";
    LONG count = 0;
    EXPECT_EQ(set->get_Count(&count), E_FAIL);
    EXPECT_EQ(registry().GetCount(), 0u);
    VariantClear(&both);
    VariantClear(&nullOne);
    VariantClear(&justB);
}

TEST_F(SelectionSetsTest, SelectionModesAndFilters) {
    const OdDbObjectId line = AddLine(0, 0, 1, 0);
    AddLine(5, 5, 6, 5);
    CComPtr<IAcadSelectionSet> set = Add(u"s");
    VARIANT none;
    VariantInit(&none);
    // Each call is given a mode that belongs to the other one: Select refuses a fence, and
    // SelectByPolygon refuses a plain window.
    EXPECT_EQ(set->Select(acSelectionSetFence, Point(0, 0, 0), Point(1, 1, 0), none, none), E_FAIL);
    EXPECT_EQ(set->SelectByPolygon(acSelectionSetWindow, Point(0, 0, 0), none, none), E_FAIL);

    // Filters are parallel arrays of group codes and values. Code 0 is the entity type, and the
    // drawing holds only lines, so this filter matches nothing.
    VARIANT types = Array({Int(0)}), data = Array({Bstr(u"CIRCLE")});
    EXPECT_EQ(set->Select(acSelectionSetLast, none, none, types, data), S_OK);
    EXPECT_EQ(CountOf(set), 1) << "Last ignores the filter";
    EXPECT_EQ(set->Clear(), S_OK);
    // The window from (-1,-1) to (2,1) encloses the line from (0,0) to (1,0) and misses the one at
    // (5,5).
    EXPECT_EQ(set->Select(acSelectionSetWindow, Point(-1, -1, 0), Point(2, 1, 0), none, none), S_OK);
    EXPECT_EQ(CountOf(set), 1);
    set->Clear();
    EXPECT_EQ(set->SelectAtPoint(Point(0.5, 0, 0), none, none), S_OK);
    ASSERT_EQ(CountOf(set), 1);
    // A count of 1 would fit either line, so the member's object id is compared to prove that the
    // pick at (0.5,0) found the right one.
    CComPtr<IAcadEntity> picked;
    VARIANT zero = Int(0);
    ASSERT_EQ(set->Item(zero, &picked), S_OK);
    OdDbObjectId id;
    EXPECT_EQ(FxObjectIdOfEntity(picked, id), S_OK);
    EXPECT_EQ(id, line);
    set->Clear();
    EXPECT_EQ(set->Select(acSelectionSetAll, none, none, types, data), S_OK);
    EXPECT_EQ(CountOf(set), 0) << "no circles";

    // The cancel must be queued before the call, since SelectOnScreen takes its answer from the
    // document's queued input.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(set->SelectOnScreen(none, none), E_ABORT) << "a cancelled selection is no answer";
    VariantClear(&types);
    VariantClear(&data);
}

// The filter table: arrays of unequal length run over FilterData's bounds; handles from text,
// object ids from integer arrays, points from point VARIANTs; bad values are refused.
TEST_F(SelectionSetsTest, FilterConversionTable) {
    const OdDbObjectId line = AddLine(0, 0, 1, 0);
    CComPtr<IAcadEntity> entity = EntityOf(line);
    LONG_PTR raw = 0;
    entity->get_ObjectID(&raw);

    // Three codes meet two values: 0 pairs with "LINE", 8 with "0", and 62 is left without a value
    // and dropped.
    VARIANT types = Array({Int(0), Int(8), Int(62)}), data = Array({Bstr(u"LINE"), Bstr(u"0")});
    OdResBufPtr chain;
    ASSERT_EQ(FxFilterToResBuf(types, data, chain), S_OK);
    ASSERT_FALSE(chain.isNull());
    EXPECT_EQ(chain->restype(), 0);
    ASSERT_FALSE(chain->next().isNull());
    EXPECT_TRUE(chain->next()->next().isNull()) << "two pairs, as FilterData has";
    VariantClear(&types);
    VariantClear(&data);

    OdResBufPtr rb;
    // Handle text is hexadecimal, so "1F" gives 0x1F, which is 31.
    VARIANT handle = Bstr(u"1F");
    ASSERT_EQ(FxFilterValueToResBuf(5, handle, rb), S_OK);
    EXPECT_EQ(rb->getHandle(), OdDbHandle(0x1F));
    VariantClear(&handle);

    SAFEARRAY* ids = SafeArrayCreateVector(VT_I8, 0, 1);
    LONG at = 0;
    // SafeArrayPutElement reads a full eight bytes for a VT_I8 element, while LONG_PTR may be
    // narrower, so the id is widened first.
    LONGLONG value = raw;
    SafeArrayPutElement(ids, &at, &value);
    VARIANT idArray;
    VariantInit(&idArray);
    idArray.vt = VT_ARRAY | VT_I8;
    idArray.parray = ids;
    ASSERT_EQ(FxFilterValueToResBuf(330, idArray, rb), S_OK);
    EXPECT_EQ(rb->getObjectId(), line);
    VariantClear(&idArray);

    SAFEARRAY* unknownIds = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG stray = 12345;
    SafeArrayPutElement(unknownIds, &at, &stray);
    VARIANT strayArray;
    VariantInit(&strayArray);
    strayArray.vt = VT_ARRAY | VT_I4;
    strayArray.parray = unknownIds;
    EXPECT_EQ(FxFilterValueToResBuf(330, strayArray, rb), E_INVALIDARG) << "a number that names no object";
    VariantClear(&strayArray);
    // A bare number is refused for an object id, which has to come in an array, and further down
    // for a point as well.
    VARIANT number = Int(3);
    EXPECT_EQ(FxFilterValueToResBuf(330, number, rb), E_INVALIDARG);

    VARIANT point = Point(1, 2, 3);
    ASSERT_EQ(FxFilterValueToResBuf(10, point, rb), S_OK);
    EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(1, 2, 3));
    VariantClear(&point);
    EXPECT_EQ(FxFilterValueToResBuf(10, number, rb), E_INVALIDARG);
    // Text that cannot become a number fails with the conversion's own code, not with the
    // E_INVALIDARG seen in the refusals above.
    VARIANT word = Bstr(u"many");
    EXPECT_EQ(FxFilterValueToResBuf(62, word, rb), DISP_E_TYPEMISMATCH) << "conversion result unchanged";
    VariantClear(&word);
}

} // namespace
