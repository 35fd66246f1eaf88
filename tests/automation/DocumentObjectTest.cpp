// The document object over a real drawing: its children and binding, the current layer, text
// style and snap mode, viewports and model/paper switching on a sheet, the database members'
// hand-over to the linked database object and the order of its error answers.

#include "AutomationDocumentFixture.h"
#include "CFxAcadDocument.h"
#include "CFxAcadSelectionSet.h"
#include "CFxAcadSelectionSets.h"
#include "CFxDatabaseEnvironment.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "FxAcadApplicationRegistration.h"
#include "FxWinWindows.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewport.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"
#include "OdOxObject.h"
#include "OdOxOleLinkManager.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// Takes over the string it is given: the BSTR is freed here, so the caller must not read or free
// it afterwards. The length comes from SysStringLen and not from a terminator, so the whole string
// is compared.
CFxString TextOf(BSTR text) {
    const CFxString result(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return result;
}

// Works for any interface with a get_Name of the usual shape. The check is an EXPECT because a
// function that returns a value cannot use gtest's ASSERT macros.
template <class I> CFxString NameOf(I* record) {
    BSTR name = nullptr;
    EXPECT_EQ(record->get_Name(&name), S_OK);
    return TextOf(name);
}

// Asks for the automation object of a database object directly as interface I. The out pointer is
// the CComPtr's own member, so the reference handed out is released by the CComPtr and needs no
// extra AddRef here.
template <class I> CComPtr<I> ObjectOf(const OdDbObjectId& id) {
    CComPtr<I> object;
    EXPECT_EQ(FxAutomationObjectOf(id, I::kIid, reinterpret_cast<void**>(&object.p)), S_OK);
    return object;
}

// An environment with an active document, as the program has while a client calls.
class ActiveEnvironment : public CFxDatabaseEnvironment {
public:
    bool HasActiveDocument() const override { return true; }
};

// A linked database object that answers only ElevationModelSpace, with a value of its own.
class FakeLinkedDatabase : public CComObjectRootEx<CComMultiThreadModel>,
                           public IDispatchImpl<IAcadDatabase, &IID_IAcadDatabase, &LIBID_QDAR_AC_X,
                                                kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    // QueryInterface answers for these two interfaces, so the document can ask a linked object
    // held as plain IUnknown for IAcadDatabase.
    BEGIN_COM_MAP(FakeLinkedDatabase)
    COM_INTERFACE_ENTRY(IAcadDatabase)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
    HRESULT get_ElevationModelSpace(double* value) override {
        *value = 7.5;
        return S_OK;
    }
// Each use defines one override that answers E_NOTIMPL without touching its arguments. That code
// differs from the E_FAIL a document gives with no linked object, so a test can tell which side
// answered. The override keyword turns a signature that no longer matches the interface into a
// compile error.
#define FX_FAKE(name, params)                                                                                \
    HRESULT name params override {                                                                           \
        return E_NOTIMPL;                                                                                    \
    }
    FX_FAKE(get_ModelSpace, (IAcadModelSpace**))
    FX_FAKE(get_PaperSpace, (IAcadPaperSpace**))
    FX_FAKE(get_Blocks, (IAcadBlocks**))
    FX_FAKE(CopyObjects, (VARIANT, VARIANT, VARIANT, VARIANT*))
    FX_FAKE(get_Groups, (IAcadGroups**))
    FX_FAKE(get_DimStyles, (IAcadDimStyles**))
    FX_FAKE(get_Layers, (IAcadLayers**))
    FX_FAKE(get_Linetypes, (IAcadLineTypes**))
    FX_FAKE(get_Dictionaries, (IAcadDictionaries**))
    FX_FAKE(get_RegisteredApplications, (IAcadRegisteredApplications**))
    FX_FAKE(get_TextStyles, (IAcadTextStyles**))
    FX_FAKE(get_UserCoordinateSystems, (IAcadUCSs**))
    FX_FAKE(get_Views, (IAcadViews**))
    FX_FAKE(get_Viewports, (IAcadViewports**))
    FX_FAKE(put_ElevationModelSpace, (double))
    FX_FAKE(get_ElevationPaperSpace, (double*))
    FX_FAKE(put_ElevationPaperSpace, (double))
    FX_FAKE(get_Limits, (VARIANT*))
    FX_FAKE(put_Limits, (VARIANT))
    FX_FAKE(HandleToObject, (BSTR, IDispatch**))
    FX_FAKE(ObjectIdToObject, (LONG_PTR, IDispatch**))
    FX_FAKE(get_Layouts, (IAcadLayouts**))
    FX_FAKE(get_PlotConfigurations, (IAcadPlotConfigurations**))
    FX_FAKE(get_Preferences, (IAcadDatabasePreferences**))
    FX_FAKE(get_FileDependencies, (IAcadFileDependencies**))
    FX_FAKE(get_SummaryInfo, (IAcadSummaryInfo**))
    FX_FAKE(get_SectionManager, (IAcadSectionManager**))
    FX_FAKE(get_Materials, (IAcadMaterials**))
#undef FX_FAKE
};

// Gives each test a document over a fresh drawing and one automation object bound to it. Tests
// call the client's members through acad and the class's own members, such as SetDocument and
// GetDatabase, through object.
class DocumentObjectTest : public AutomationDocumentTest {
protected:
    // The order matters: the base class provides the document and services, the drawing is
    // replaced and attached, and only then is the automation object created and bound, so it first
    // sees the document with its final drawing.
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        // The drawing of the program's own host services, which keep the registry variables.
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(fxHost.createDatabase().get()));
        document->AttachDatabase(db.get());
        // The services must name the same host that created the drawing, so that a system variable
        // set through the document is the one the tests read back from fxHost.
        services.hostServices = &fxHost;
        RegisterAcadApplication();
        // CreateInstance returns an object whose reference count is still zero; the next line
        // takes the first reference, and without it the first balanced AddRef and Release would
        // destroy the object.
        ASSERT_EQ(CComObject<CFxAcadDocument>::CreateInstance(&object), S_OK);
        keep = object->GetUnknown();
        object->SetDocument(document.get());
        object->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(&acad.p));
    }
    // Undoes SetUp from the outside in. The object is unbound while keep still holds it, because
    // releasing keep may destroy it and leave the raw pointer dangling.
    void TearDown() override {
        CFxDatabaseEnvironment::Install(nullptr);
        acad.Release();
        object->SetDocument(nullptr);
        keep.Release();
        RevokeAcadApplication();
        // The base class outlives fxHost, which is a member of this fixture, so the pointer to it
        // is cleared before the base class cleans up.
        services.hostServices = nullptr;
        AutomationDocumentTest::TearDown();
    }
    // The record gets its name before it is added, since a symbol table finds its records by name.
    // The table is open for writing only inside this function: the smart pointer closes it on
    // return, so a member called next can open it again.
    OdDbObjectId AddRecord(const OdDbObjectId& tableId, OdDbSymbolTableRecordPtr record, const char* name) {
        record->setName(OdString(name));
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite));
        return table->add(record);
    }
    // A viewport on the sheet, in the sheet block's order.
    OdDbObjectId AddViewport(const OdDbObjectId& blockId) {
        // Appending puts the new viewport last in the block. The order of the calls is therefore
        // the order in which the code under test meets the viewports, and the MSpace tests rely on
        // it.
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        OdDbViewportPtr viewport = OdDbViewport::createObject();
        return block->appendOdDbEntity(viewport);
    }

    OdStaticRxObject<CFxHostAppServicesImpl> fxHost;
    // Not an owning pointer: it is valid only while keep or another reference holds the object,
    // which is until the end of TearDown.
    CComObject<CFxAcadDocument>* object = nullptr;
    CComPtr<IUnknown> keep;
    CComPtr<IAcadDocument> acad;
};

// Each case sets the mode, then checks both the stored OSMODE variable and the value read back
// through the same object.
TEST_F(DocumentObjectTest, ObjectSnapModeIsOnOnlyForTrue) {
    struct Case {
        VARIANT_BOOL put;
        short osmode;
        VARIANT_BOOL read;
    };
    // VARIANT_TRUE is -1, so 5 is neither of the two legal values. It must count as off: the
    // variable becomes 0 and the member reads back VARIANT_FALSE, although a plain test for
    // nonzero would have turned snapping on.
    for (const Case& c : {Case{VARIANT_FALSE, 0, VARIANT_FALSE}, Case{VARIANT_TRUE, 1, VARIANT_TRUE},
                          Case{5, 0, VARIANT_FALSE}}) {
        // Starting from 37, which no case expects, shows that the put really wrote the variable,
        // also in the cases that expect 0.
        fxHost.setOSMODE(37);
        EXPECT_EQ(acad->put_ObjectSnapMode(c.put), S_OK);
        EXPECT_EQ(fxHost.getOSMODE(), c.osmode) << "put " << c.put;
        // The 9 is no legal answer, so a getter that returns S_OK without writing its result fails
        // the comparison.
        VARIANT_BOOL read = 9;
        EXPECT_EQ(acad->get_ObjectSnapMode(&read), S_OK);
        EXPECT_EQ(read, c.read) << "put " << c.put;
    }
}

// A wrapper bound to its drawing again and again is one reactor of the editor, and none once it is
// gone: an entry left behind was called after the wrapper was freed (a later variable change
// crashed).
TEST_F(DocumentObjectTest, BindingAgainLeavesOneReactorAndReleaseLeavesNone) {
    OdEditor* editor = odedEditor();
    ASSERT_NE(editor, nullptr);
    // Counts the live list on each call. The cast reaches the implementation class because the
    // test needs its reactor list.
    const auto count = [&] { return static_cast<OdEditorImpl*>(editor)->reactors().size(); };
    // The fixture's own object is already bound at this point, so the test compares with this
    // starting count and not with zero.
    const auto bound = count();
    CComObject<CFxAcadDocument>* other = nullptr;
    ASSERT_EQ(CComObject<CFxAcadDocument>::CreateInstance(&other), S_OK);
    // CreateInstance leaves the count at zero. This is the only reference the test takes, so the
    // Release further down is meant to be the last one and to destroy the wrapper while its
    // document is still attached.
    other->AddRef();
    for (int i = 0; i < 3; ++i)
        other->SetDocument(document.get());
    // Three bindings to the same document may add one entry in total; a count of bound + 3 would
    // mean that each SetDocument registers anew.
    EXPECT_EQ(count(), bound + 1);
    other->Release();
    EXPECT_EQ(count(), bound);
}

TEST_F(DocumentObjectTest, ActiveTextStyleIsSetAndFallsBackToStandard) {
    const OdDbObjectId notes =
        AddRecord(db->getTextStyleTableId(), OdDbTextStyleTableRecord::createObject(), "Notes");
    EXPECT_EQ(acad->put_ActiveTextStyle(ObjectOf<IAcadTextStyle>(notes)), S_OK);
    EXPECT_EQ(db->getTEXTSTYLE(), notes);
    CComPtr<IAcadTextStyle> current;
    ASSERT_EQ(acad->get_ActiveTextStyle(&current), S_OK);
    EXPECT_EQ(NameOf(current.p), CFxString("Notes"));

    // A null id stands for a drawing without a current text style. The getter then has to do more
    // than answer Standard: it also writes that style's id into TEXTSTYLE, which the last check
    // reads from the database.
    db->setTEXTSTYLE(OdDbObjectId());
    // The smart pointer is emptied before its address is passed again, because an out parameter
    // overwrites the raw pointer without releasing what it held.
    current.Release();
    ASSERT_EQ(acad->get_ActiveTextStyle(&current), S_OK);
    EXPECT_EQ(NameOf(current.p), CFxString("Standard"));
    EXPECT_EQ(db->getTEXTSTYLE(), db->getTextStyleStandardId()) << "made current on the way";
}

TEST_F(DocumentObjectTest, FrozenActiveLayerIsRefusedWithAMessageAndStillSucceeds) {
    ActiveEnvironment environment;
    CFxDatabaseEnvironment::Install(&environment);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    // The record is frozen before it enters the table, so it is never a thawed layer of this
    // drawing.
    record->setIsFrozen(true);
    const OdDbObjectId frozen = AddRecord(db->getLayerTableId(), record, "Frozen");
    const OdDbObjectId before = db->getCLAYER();

    // The return code alone does not show the refusal. A client sees S_OK, and only the unchanged
    // CLAYER and the printed message tell that the layer was not made current.
    EXPECT_EQ(acad->put_ActiveLayer(ObjectOf<IAcadLayer>(frozen)), S_OK);
    EXPECT_EQ(db->getCLAYER(), before);
    EXPECT_NE(services.printed.find("Cannot set CLAYER to that value."), std::string::npos)
        << services.printed;
    CComPtr<IAcadLayer> layer;
    ASSERT_EQ(acad->get_ActiveLayer(&layer), S_OK);
    // Layer 0 is the current layer of a new drawing, and it is still the one answered after the
    // refused change.
    EXPECT_EQ(NameOf(layer.p), CFxString("0"));
}

TEST_F(DocumentObjectTest, ArgumentErrors) {
    // Holds a document object behind a viewport pointer type. Only the IUnknown methods, which
    // every COM interface has in the same place, may be called through it; a viewport member would
    // land on an unrelated method.
    CComPtr<IAcadViewport> noIdentity;
    // Any object without the drawing objects' identity interface.
    object->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(&noIdentity.p));
    struct Case {
        const char* name;
        HRESULT hr;
        HRESULT expected;
    };
    // The calls run while this list is built, in the order written, so all of them are done before
    // the first result is compared. The last entry passes a null out pointer and still expects
    // E_FAIL: the link to the database object is looked up before the argument is checked.
    for (const Case& c : {
             Case{"Regen 5", acad->Regen(static_cast<AcRegenType>(5)), E_INVALIDARG},
             Case{"ActiveSpace 2", acad->put_ActiveSpace(static_cast<AcActiveSpace>(2)), E_INVALIDARG},
             Case{"WindowState 0", acad->put_WindowState(static_cast<AcWindowState>(0)), E_INVALIDARG},
             Case{"WindowState 4", acad->put_WindowState(static_cast<AcWindowState>(4)), E_INVALIDARG},
             Case{"null out", acad->get_Name(nullptr), E_INVALIDARG},
             Case{"null layer", acad->put_ActiveLayer(nullptr), E_INVALIDARG},
             Case{"null viewport", acad->put_ActiveViewport(nullptr), E_INVALIDARG},
             Case{"viewport without identity", acad->put_ActiveViewport(noIdentity), E_POINTER},
             Case{"class id to null", object->GetClassID(nullptr), E_INVALIDARG},
             Case{"application to null", object->GetApplicationObject(nullptr), E_INVALIDARG},
             Case{"no linked database", acad->get_ModelSpace(nullptr), E_FAIL},
         })
        EXPECT_EQ(c.hr, c.expected) << c.name;
}

TEST_F(DocumentObjectTest, DetachedObjectFailsFirstButStillNamesItsApplication) {
    // One stored path feeds both members: Name answers its last part, plan.dxf, and FullName the
    // whole of it.
    db->GetFileData()->SetFilename(CFxString("/drawings/plan.dxf"));
    BSTR name = nullptr;
    ASSERT_EQ(acad->get_Name(&name), S_OK);
    EXPECT_EQ(TextOf(name), CFxString("plan.dxf"));
    ASSERT_EQ(acad->get_FullName(&name), S_OK);
    EXPECT_EQ(TextOf(name), CFxString("/drawings/plan.dxf"));

    // From here on the object is alive but has no document, which is the state a client is left
    // with when it keeps an object after its drawing is closed.
    object->SetDocument(nullptr);
    EXPECT_EQ(acad->get_Name(&name), E_FAIL);
    EXPECT_EQ(acad->get_Name(nullptr), E_FAIL) << "the document is checked before the argument";
    CComPtr<IAcadModelSpace> space;
    EXPECT_EQ(acad->get_ModelSpace(&space), E_FAIL);
    EXPECT_EQ(acad->Save(), E_FAIL);
    void* database = nullptr;
    EXPECT_EQ(object->GetDatabase(&database), E_FAIL);

    // The application is found without going through the document, so both ways of asking for it
    // must still succeed on the detached object.
    CComPtr<IAcadApplication> application;
    EXPECT_EQ(acad->get_Application(&application), S_OK);
    CComPtr<IDispatch> viaRetrieve;
    EXPECT_EQ(object->GetApplicationObject(&viaRetrieve), S_OK);
    EXPECT_TRUE(viaRetrieve);
}

TEST_F(DocumentObjectTest, ChildrenStayTheSameAndPickfirstIsNewEachTime) {
    // Both pointers are held at once, so equal addresses mean one object and not a second one
    // placed where a freed one had been.
    CComPtr<IAcadPlot> plot1, plot2;
    EXPECT_EQ(acad->get_Plot(&plot1), S_OK);
    EXPECT_EQ(acad->get_Plot(&plot2), S_OK);
    EXPECT_EQ(plot1.p, plot2.p);
    CComPtr<IAcadUtility> utility;
    EXPECT_EQ(acad->get_Utility(&utility), S_OK);
    EXPECT_TRUE(utility);

    // The main selection set is made and registered by hand. Registering the kernel set does not
    // yet create an automation object for it, which is why the next call fails.
    doc()->mainSet = doc()->CreateSelectionSet(0, false);
    registry().Add(doc()->mainSet);
    CComPtr<IAcadSelectionSet> active;
    EXPECT_EQ(acad->get_ActiveSelectionSet(&active), E_FAIL) << "no object kept for the main set yet";
    EXPECT_FALSE(active);
    CComPtr<IAcadSelectionSets> sets;
    ASSERT_EQ(acad->get_SelectionSets(&sets), S_OK);
    CComPtr<IAcadSelectionSet> item;
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 0;
    // Asking the collection for position 0 creates the object for the main set and keeps it. From
    // then on ActiveSelectionSet finds that same object, as the pointer comparisons below show.
    ASSERT_EQ(sets->Item(first, &item), S_OK);
    CComPtr<IAcadSelectionSet> again;
    EXPECT_EQ(acad->get_ActiveSelectionSet(&active), S_OK);
    EXPECT_EQ(acad->get_ActiveSelectionSet(&again), S_OK);
    EXPECT_EQ(active.p, item.p);
    EXPECT_EQ(again.p, active.p);

    // The first object is still held when the second is requested, so a different address proves a
    // new object.
    CComPtr<IDispatch> pick1, pick2;
    EXPECT_EQ(acad->get_PickfirstSelectionSet(&pick1), S_OK);
    EXPECT_EQ(acad->get_PickfirstSelectionSet(&pick2), S_OK);
    EXPECT_NE(pick1.p, pick2.p);
}

TEST_F(DocumentObjectTest, DatabaseIsTheDocumentItselfAndBaseDatabaseNamesTheDrawing) {
    CComPtr<IAcadDatabase> database;
    ASSERT_EQ(acad->get_Database(&database), S_OK);
    // COM guarantees a stable pointer only for IUnknown, so two interfaces are compared for
    // identity through it; their own pointers may differ within one object.
    CComPtr<IUnknown> a, b;
    database->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a.p));
    acad->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b.p));
    EXPECT_EQ(a.p, b.p);

    GUID clsid{};
    EXPECT_EQ(object->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_AcadDocument);
    void* drawing = nullptr;
    EXPECT_EQ(object->GetDatabase(&drawing), S_OK);
    // GetDatabase hands the drawing out as an untyped pointer, so it must be the OdDbDatabase
    // address. The cast matters because a base class part may lie at another address than the
    // whole object.
    EXPECT_EQ(drawing, static_cast<OdDbDatabase*>(db.get()));
}

TEST_F(DocumentObjectTest, DatabaseMembersGoToTheLinkedObject) {
    double elevation = 0;
    // Nothing is linked to the drawing yet, so the document has nobody to ask and fails by itself.
    EXPECT_EQ(acad->get_ElevationModelSpace(&elevation), E_FAIL);
    CComObject<FakeLinkedDatabase>* linked = nullptr;
    CComObject<FakeLinkedDatabase>::CreateInstance(&linked);
    // Takes the first reference to the new object, which starts at zero, and keeps it alive for
    // the whole test whatever the link manager does with its own.
    CComPtr<IUnknown> hold(linked->GetUnknown());
    // The link is stored per database. The document object was bound long before and still finds
    // it on the next call, so the lookup happens at call time and is not remembered from binding.
    OdOxGetOleLinkManager()->SetLinkedObject(db.get(), hold);
    EXPECT_EQ(acad->get_ElevationModelSpace(&elevation), S_OK);
    EXPECT_EQ(elevation, 7.5);
    EXPECT_EQ(acad->get_Layers(nullptr), E_NOTIMPL) << "the linked object's answer, unchanged";
    // Removing the link brings back the failure seen at the start, so no earlier answer or object
    // is kept in the document.
    OdOxGetOleLinkManager()->SetLinkedObject(db.get(), nullptr);
    EXPECT_EQ(acad->get_ElevationModelSpace(&elevation), E_FAIL);
}

// Entering a viewport is seen as a change of the layout's active viewport: the overall one means
// the sheet itself is active, any other one means model space is reached through that viewport.
TEST_F(DocumentObjectTest, MSpaceSwitchesBetweenTheSheetAndItsViewports) {
    ASSERT_EQ(acad->put_ActiveSpace(acPaperSpace), S_OK);
    AcActiveSpace space = acModelSpace;
    EXPECT_EQ(acad->get_ActiveSpace(&space), S_OK);
    EXPECT_EQ(space, acPaperSpace);
    const OdDbObjectId sheetBlock = db->getPaperSpaceId();
    // The viewport appended first plays the sheet's overall viewport. Two more follow it, so the
    // test can tell that MSpace enters the first real one and not the last.
    const OdDbObjectId overall = AddViewport(sheetBlock);
    const OdDbObjectId first = AddViewport(sheetBlock);
    AddViewport(sheetBlock);
    OdDbLayoutPtr layout = CFxAcadDocument::CurrentSpaceLayout(document.get(), true);
    ASSERT_FALSE(layout.isNull());
    layout->setActiveViewportId(overall);
    const OdDbObjectId layoutId = layout->objectId();
    // Closes the layout, which was just modified; the members called below and the lambda need to
    // open it themselves.
    layout.release();

    // Opens the layout anew for each look, so it sees what the last call stored and leaves nothing
    // open in between.
    auto active = [&] { return OdDbLayout::cast(layoutId.openObject())->activeViewportId(); };
    VARIANT_BOOL mode = 9;
    EXPECT_EQ(acad->get_MSpace(&mode), S_OK);
    EXPECT_EQ(mode, VARIANT_FALSE);
    EXPECT_EQ(acad->put_MSpace(VARIANT_TRUE), S_OK);
    EXPECT_EQ(active(), first);
    EXPECT_EQ(acad->get_MSpace(&mode), S_OK);
    EXPECT_EQ(mode, VARIANT_TRUE);
    EXPECT_EQ(acad->put_MSpace(VARIANT_TRUE), S_OK);
    EXPECT_EQ(active(), first) << "already in a viewport";
    EXPECT_EQ(acad->put_MSpace(VARIANT_FALSE), S_OK);
    EXPECT_EQ(active(), overall);

    // Selecting a viewport by object has the same effect as entering it through MSpace, starting
    // here from the overall viewport.
    CComPtr<IAcadPViewport> viewport = ObjectOf<IAcadPViewport>(first);
    EXPECT_EQ(acad->put_ActivePViewport(viewport), S_OK);
    EXPECT_EQ(active(), first);
}

// The only viewport on the sheet is the overall one, which cannot be entered, so there is nothing
// to switch to and the call must fail and not pick the sheet itself.
TEST_F(DocumentObjectTest, MSpaceOnASheetWithoutViewportsFails) {
    ASSERT_EQ(acad->put_ActiveSpace(acPaperSpace), S_OK);
    const OdDbObjectId overall = AddViewport(db->getPaperSpaceId());
    OdDbLayoutPtr layout = CFxAcadDocument::CurrentSpaceLayout(document.get(), true);
    layout->setActiveViewportId(overall);
    layout.release();
    EXPECT_EQ(acad->put_MSpace(VARIANT_TRUE), E_FAIL);
}

TEST_F(DocumentObjectTest, UndoMarkGathersChangesAndUcsBecomesCurrent) {
    EXPECT_EQ(acad->StartUndoMark(), S_OK);
    // The mark is visible on the database as a blocked undo state, which must last until the
    // matching EndUndoMark.
    EXPECT_TRUE(db->isUndoBlocked());
    EXPECT_EQ(acad->EndUndoMark(), S_OK);
    EXPECT_FALSE(db->isUndoBlocked());

    // Having no current named UCS is not an error: the call succeeds and leaves the out pointer
    // null, so a client has to test the pointer as well as the result.
    CComPtr<IAcadUCS> none;
    EXPECT_EQ(acad->get_ActiveUCS(&none), S_OK);
    EXPECT_FALSE(none) << "no named UCS is current";
    const OdDbObjectId ucs = AddRecord(db->getUCSTableId(), OdDbUCSTableRecord::createObject(), "Front");
    EXPECT_EQ(acad->put_ActiveUCS(ObjectOf<IAcadUCS>(ucs)), S_OK);
    CComPtr<IAcadUCS> current;
    ASSERT_EQ(acad->get_ActiveUCS(&current), S_OK);
    EXPECT_EQ(NameOf(current.p), CFxString("Front"));
}

TEST_F(DocumentObjectTest, ResizedDocumentWindowKeepsItsPlaceInItsParent) {
    QWidget frame;
    frame.setGeometry(200, 150, 800, 600);
    // The document window is a child of the frame, so its geometry is relative to the frame while
    // window rectangles are in screen coordinates. The resize has to convert between the two.
    auto* window = new QWidget(&frame);
    window->setGeometry(30, 40, 300, 200);
    window->setWindowTitle(QStringLiteral("plan.dxf[*]"));
    frame.show();
    doc()->documentWindow = window;

    RECT rect;
    ASSERT_TRUE(GetWindowRect(reinterpret_cast<HWND>(window->winId()), &rect));
    // The expected corner is computed from where the frame really is, because a window manager may
    // place it elsewhere than at the requested 200, 150.
    const QPoint onScreen = frame.mapToGlobal(QPoint(30, 40));
    EXPECT_EQ(QPoint(rect.left, rect.top), onScreen) << "a child's rectangle is in screen pixels";

    EXPECT_EQ(acad->put_Width(350), S_OK);
    EXPECT_EQ(acad->put_Height(220), S_OK);
    // Width and height are set one after the other, 300 by 200 becoming 350 by 200 and then 350 by
    // 220. The position must stay at 30, 40; using the screen corner as a position in the parent
    // would move the window by the frame's own offset.
    EXPECT_EQ(window->geometry(), QRect(30, 40, 350, 220));
    int width = 0, height = 0;
    EXPECT_EQ(acad->get_Width(&width), S_OK);
    EXPECT_EQ(acad->get_Height(&height), S_OK);
    EXPECT_EQ(width, 350);
    EXPECT_EQ(height, 220);
    AcWindowState state = acMax;
    EXPECT_EQ(acad->get_WindowState(&state), S_OK);
    EXPECT_EQ(state, acNorm);
    BSTR title = nullptr;
    EXPECT_EQ(acad->get_WindowTitle(&title), S_OK);
    EXPECT_EQ(TextOf(title), CFxString("plan.dxf")) << "the title as shown, without the placeholder";
    // Qt shows the [*] placeholder as an asterisk for a modified window and as nothing otherwise,
    // so the same stored title now reads differently.
    window->setWindowModified(true);
    EXPECT_EQ(acad->get_WindowTitle(&title), S_OK);
    EXPECT_EQ(TextOf(title), CFxString("plan.dxf*"));
    // The frame deletes its child window when it goes out of scope, so the document must forget
    // the pointer first.
    doc()->documentWindow = nullptr;
}

} // namespace
