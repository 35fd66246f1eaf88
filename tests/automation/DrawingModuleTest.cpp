// The SDK's automation module: loaded by name for every drawing database the SDK constructs, its
// database object serves the document object's drawing members (spaces, tables, layouts, objects
// by handle and id, elevations, limits); without the module documents still work and only those
// members fail.

#include "AutomationApplicationFixture.h"
#include "OdDbDatabase.h"
#include "FxSafeArray.h"
#include "OdDbHandle.h"
#include "OdOxObject.h"
#include "OdOxOleLinkManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fxautotest;

namespace {

CFxString TextOf(BSTR text) {
    const CFxString result(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return result;
}

// Works on a drawing made after the base set-up, with a document object taken from the collection
// as a client would get it.
class DrawingModuleTest : public AutomationApplicationTest {
protected:
    void SetUp() override {
        AutomationApplicationTest::SetUp();
        drawing = NewDrawing();
        // The new drawing is attached before the document is announced, so the object made by the
        // announcement starts out with it.
        document->AttachDatabase(drawing.get());
        Announce(true);
        ASSERT_EQ(documents->Item(Index(0), &object), S_OK);
    }
    // The closing announcement detaches the object first. The document then gets the base
    // fixture's drawing back before this one is released, so it is never left pointing at a
    // destroyed database.
    void TearDown() override {
        Announce(false);
        object.Release();
        document->AttachDatabase(db.get());
        drawing.release();
        // The module name is set through the class and not through an instance, so a test that
        // changed it would otherwise affect the drawings of later tests.
        CFxAcadDocuments::SetDatabaseModuleName(OdString("OdaX_3.05_9.tx"));
        AutomationApplicationTest::TearDown();
    }
    // The cast is unchecked and relies on this host creating its databases as CFxDatabaseImpl.
    CFxDatabaseImplPtr NewDrawing() {
        OdDbDatabasePtr made = host.createDatabase();
        return CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    // Adds a line to model space and returns its id. The block record is open for writing only
    // until this function returns, so automation calls made afterwards can open it.
    OdDbObjectId AddLineTo(OdDbDatabase* database, double x) {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(x, 1, 0));
        return space->appendOdDbEntity(line);
    }

    CFxDatabaseImplPtr drawing;
    CComPtr<IAcadDocument> object;
};

TEST_F(DrawingModuleTest, LinkedDrawingServesSpacesAndTables) {
    // The premise of the rest: constructing the drawing was enough to link an object to it, with
    // no call from the test.
    ASSERT_NE(OdOxGetOleLinkManager()->GetLinkedObject(drawing.get()), nullptr);
    const OdDbObjectId first = AddLineTo(drawing.get(), 1);
    AddLineTo(drawing.get(), 2);

    CComPtr<IAcadModelSpace> model;
    ASSERT_EQ(object->get_ModelSpace(&model), S_OK);
    LONG count = 0;
    EXPECT_EQ(model->get_Count(&count), S_OK);
    // A new model space is empty, so the two lines just added are all it holds.
    EXPECT_EQ(count, 2);
    CComPtr<IAcadEntity> entity;
    ASSERT_EQ(model->Item(Index(0), &entity), S_OK);
    BSTR handle = nullptr;
    ASSERT_EQ(entity->get_Handle(&handle), S_OK);
    EXPECT_EQ(TextOf(handle), CFxString(first.getHandle().ascii()));
    CComPtr<IAcadEntity> none;
    // Positions start at zero, so 2 is the first one past the two lines.
    EXPECT_EQ(model->Item(Index(2), &none), DISP_E_BADINDEX) << "no entity at that position";
    CComPtr<IUnknown> enumUnknown;
    ASSERT_EQ(model->get__NewEnum(&enumUnknown), S_OK);
    CComPtr<IEnumVARIANT> items;
    enumUnknown->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(&items.p));
    VARIANT got[3];
    ULONG fetched = 0;
    // Three items are requested and two exist, so the call reports S_FALSE with the true number.
    // Only those two slots are cleared, because the third was never initialised.
    EXPECT_EQ(items->Next(3, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i)
        VariantClear(&got[i]);

    CComPtr<IAcadLayers> layers;
    ASSERT_EQ(object->get_Layers(&layers), S_OK);
    CComPtr<IAcadLayer> zero;
    VARIANT name = Bstr(u"0");
    // A string index is taken as a name here, whereas the documents collection turns the string 0
    // into a position.
    ASSERT_EQ(layers->Item(name, &zero), S_OK) << "by name";
    VariantClear(&name);
    BSTR layerName = nullptr;
    ASSERT_EQ(zero->get_Name(&layerName), S_OK);
    EXPECT_EQ(TextOf(layerName), CFxString("0"));
    VARIANT unknown = Bstr(u"NoSuchLayer");
    CComPtr<IAcadLayer> missing;
    EXPECT_EQ(layers->Item(unknown, &missing), DISP_E_BADINDEX) << "no layer of that name";
    VariantClear(&unknown);

    // Wraps the count call of each collection in one common signature, since the collections are
    // unrelated interface types.
    struct Table {
        const char* name;
        std::function<HRESULT(LONG*)> count;
    };
    CComPtr<IAcadBlocks> blocks;
    CComPtr<IAcadLineTypes> linetypes;
    CComPtr<IAcadTextStyles> styles;
    CComPtr<IAcadDimStyles> dimStyles;
    CComPtr<IAcadLayouts> layouts;
    ASSERT_EQ(object->get_Blocks(&blocks), S_OK);
    ASSERT_EQ(object->get_Linetypes(&linetypes), S_OK);
    ASSERT_EQ(object->get_TextStyles(&styles), S_OK);
    ASSERT_EQ(object->get_DimStyles(&dimStyles), S_OK);
    ASSERT_EQ(object->get_Layouts(&layouts), S_OK);
    for (const Table& table : {Table{"blocks", [&](LONG* n) { return blocks->get_Count(n); }},
                               Table{"linetypes", [&](LONG* n) { return linetypes->get_Count(n); }},
                               Table{"text styles", [&](LONG* n) { return styles->get_Count(n); }},
                               Table{"dimension styles", [&](LONG* n) { return dimStyles->get_Count(n); }},
                               Table{"layouts", [&](LONG* n) { return layouts->get_Count(n); }}}) {
        LONG n = 0;
        EXPECT_EQ(table.count(&n), S_OK) << table.name;
        // A new drawing already has entries in each of these tables, so zero would mean that the
        // collection reads the wrong table or none.
        EXPECT_GT(n, 0) << table.name;
    }
    CComPtr<IAcadLayout> modelLayout;
    VARIANT model_ = Bstr(u"model");
    // The drawing's layout is named Model; the lower case spelling must find it too.
    ASSERT_EQ(layouts->Item(model_, &modelLayout), S_OK) << "layout names ignore case";
    VariantClear(&model_);
}

// Goes round in a circle: a line's handle gives its object, the object gives its id, and the id
// must lead to an object again.
TEST_F(DrawingModuleTest, ObjectsByHandleAndIdElevationAndLimits) {
    const OdDbObjectId line = AddLineTo(drawing.get(), 3);
    const OdString hex = line.getHandle().ascii();
    // The handle is passed as hexadecimal text, with its length given explicitly.
    BSTR handle = SysAllocStringLen(hex.c_str(), static_cast<UINT>(hex.getLength()));
    CComPtr<IDispatch> byHandle;
    ASSERT_EQ(object->HandleToObject(handle, &byHandle), S_OK);
    SysFreeString(handle);
    CComPtr<IAcadObject> typed;
    byHandle->QueryInterface(IID_IAcadObject, reinterpret_cast<void**>(&typed.p));
    LONG_PTR id = 0;
    ASSERT_EQ(typed->get_ObjectID(&id), S_OK);
    CComPtr<IDispatch> byId;
    EXPECT_EQ(object->ObjectIdToObject(id, &byId), S_OK);
    CComPtr<IDispatch> bogus;
    // The number 12345 was never given out as an id, so it must be refused as a bad index.
    EXPECT_EQ(object->ObjectIdToObject(12345, &bogus), DISP_E_BADINDEX);
    BSTR notHex = SysAllocString(u"zz");
    // Text that is not hexadecimal is a bad argument, while FFFF below is a well-formed handle
    // that merely has no object, and the two get different errors.
    EXPECT_EQ(object->HandleToObject(notHex, &bogus), E_INVALIDARG);
    SysFreeString(notHex);
    BSTR unused = SysAllocString(u"FFFF");
    EXPECT_EQ(object->HandleToObject(unused, &bogus), DISP_E_BADINDEX) << "a handle of no object";
    SysFreeString(unused);

    EXPECT_EQ(object->put_ElevationModelSpace(2.5), S_OK);
    double elevation = 0;
    EXPECT_EQ(object->get_ElevationModelSpace(&elevation), S_OK);
    EXPECT_EQ(elevation, 2.5);

    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 4);
    const double values[4] = {1, 2, 30, 40};
    for (LONG i = 0; i < 4; ++i)
        SafeArrayPutElement(array, &i, &values[i]);
    VARIANT limits;
    VariantInit(&limits);
    limits.vt = VT_ARRAY | VT_R8;
    limits.parray = array;
    EXPECT_EQ(object->put_Limits(limits), S_OK);
    // Clearing the variant destroys the array it owns, so the values read back below can only come
    // from the drawing.
    VariantClear(&limits);
    VARIANT back;
    VariantInit(&back);
    ASSERT_EQ(object->get_Limits(&back), S_OK);
    double read[4] = {};
    for (LONG i = 0; i < 4; ++i)
        SafeArrayGetElement(back.parray, &i, &read[i]);
    EXPECT_EQ(std::vector<double>(read, read + 4), std::vector<double>(values, values + 4));
    VariantClear(&back);
    VARIANT three = Point(1, 2, 3);
    EXPECT_EQ(object->put_Limits(three), E_INVALIDARG) << "three values are not limits";
    VariantClear(&three);

    CComPtr<IAcadGroups> groups;
    // The linked object gives this answer itself; a missing link would have shown as E_FAIL.
    EXPECT_EQ(object->get_Groups(&groups), E_NOTIMPL);
}

TEST_F(DrawingModuleTest, WithoutTheModuleDocumentsWorkAndDrawingMembersFail) {
    // The name has to change before the next drawing is made, because the module is used when a
    // database is constructed. The fixture's own drawing keeps its link.
    CFxAcadDocuments::SetDatabaseModuleName(OdString("NoSuchModule_3.05_9.tx"));
    CFxDatabaseImplPtr unlinked = NewDrawing();
    EXPECT_EQ(OdOxGetOleLinkManager()->GetLinkedObject(unlinked.get()), nullptr);
    // Swaps the drawing under the existing document object, which then has no linked object to
    // pass its members to.
    document->AttachDatabase(unlinked.get());
    CComPtr<IAcadModelSpace> model;
    EXPECT_EQ(object->get_ModelSpace(&model), E_FAIL);
    CComPtr<IAcadLayer> layer;
    EXPECT_EQ(object->get_ActiveLayer(&layer), S_OK) << "the document's own members still work";
    // Puts the linked drawing back before the local one goes out of scope.
    document->AttachDatabase(drawing.get());
}

TEST_F(DrawingModuleTest, DestroyedDrawingLetsGoOfItsObject) {
    CFxDatabaseImplPtr temporary = NewDrawing();
    // Serves only as a key for the link manager once the drawing is gone; it must not be
    // dereferenced then.
    OdDbDatabase* address = temporary.get();
    // Holds the linked object beyond the life of its drawing, as a client might.
    CComPtr<IUnknown> linked(OdOxGetOleLinkManager()->GetLinkedObject(address));
    ASSERT_TRUE(linked);
    // Drops the test's only reference, which destroys the database and must remove its link.
    temporary.release();
    EXPECT_EQ(OdOxGetOleLinkManager()->GetLinkedObject(address), nullptr);
    CComPtr<IAcadDatabase> database;
    linked->QueryInterface(IID_IAcadDatabase, reinterpret_cast<void**>(&database.p));
    CComPtr<IAcadModelSpace> model;
    // The interface still answers, but with a failure and not by reaching for the destroyed
    // drawing.
    EXPECT_EQ(database->get_ModelSpace(&model), E_FAIL) << "a held object no longer reaches the drawing";
}

} // namespace
