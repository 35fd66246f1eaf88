// The application object's children, its active document and the zooms of the active view: each
// application object owns its own children; the zooms change the view between the view-change
// bracket and do nothing without a document; a pick window zooms only to two picked points.

#include "AutomationApplicationFixture.h"
#include "CFxView.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTables.h"
#include "OdOxObject.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// Drives the application object's COM methods and reads the results back from a real view, so a
// zoom is judged by the camera it leaves and not by its return code alone. The fixture hangs the
// view on the document and announces that document before each test. The tests share the document
// manager's active pointer, which one of them clears and puts back. Children are compared by their
// IUnknown pointer, since COM promises that only this interface of an object keeps one address;
// the helper here fetches a child through any getter and returns that pointer.
template <class I> CComPtr<IUnknown> Identity(HRESULT (CFxAcadApplication::*getter)(I**), CFxAcadApplication* app) {
    CComPtr<I> child;
    EXPECT_EQ((app->*getter)(&child.p), S_OK);
    return IdentityOf(child);
}

// Gives the test document a view of known size and camera, so that each expected camera can be
// worked out by hand. The document holds only a plain pointer to the view, which the fixture owns.
class ApplicationViewsTest : public AutomationApplicationTest {
protected:
    void SetUp() override {
        AutomationApplicationTest::SetUp();
        // The base SetUp must have run, as it makes the database and the document used here. The
        // 400 by 300 screen and the 40 by 30 field are both 4:3, so a 4:3 window fits the view
        // without widening either side.
        view.SetScreenRect(QRect(0, 0, 400, 300));
        view.SetCamera(OdGePoint3d(100, 100, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 30);
        view.SetContent(db.get(), db->getModelSpaceId());
        doc()->activeView = &view;
        Announce(true);
    }
    void TearDown() override {
        // The destruction is announced while the document and the collections still exist, because
        // the base TearDown revokes the application. The view pointer is cleared since the view, a
        // member of this class, is destroyed before the members of the base.
        Announce(false);
        doc()->activeView = nullptr;
        AutomationApplicationTest::TearDown();
    }
    // The view's camera as target x, y and field height.
    std::vector<double> Camera() const {
        return {view.GetTarget().x, view.GetTarget().y, view.GetFieldHeight()};
    }

    CFxView view;
};

void ExpectCamera(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    // Sizes come first because the loop indexes both vectors by the length of the first. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << ", value " << i;
}

TEST_F(ApplicationViewsTest, ChildrenBelongToTheirOwnApplication) {
    CFxAcadApplication* processWide = application();
    // The pointers are held to the end of the test, so a child cannot be freed and another made at
    // its address, which would let the comparisons pass by chance.
    const CComPtr<IUnknown> preferences = Identity(&CFxAcadApplication::get_Preferences, processWide);
    EXPECT_EQ(Identity(&CFxAcadApplication::get_Preferences, processWide), preferences) << "read twice";
    const CComPtr<IUnknown> menuBar = Identity(&CFxAcadApplication::get_MenuBar, processWide);
    const CComPtr<IUnknown> menuGroups = Identity(&CFxAcadApplication::get_MenuGroups, processWide);

    CComObject<CFxAcadApplication>* client = nullptr;
    ASSERT_EQ(CComObject<CFxAcadApplication>::CreateInstance(&client), S_OK);
    // CreateInstance hands out an object with a reference count of zero; this reference keeps it
    // alive until the Release below.
    client->AddRef();
    EXPECT_NE(Identity(&CFxAcadApplication::get_Preferences, client), preferences);
    EXPECT_NE(Identity(&CFxAcadApplication::get_MenuBar, client), menuBar);
    // The client's application goes with its children; the process-wide one keeps its own.
    client->Release();
    EXPECT_EQ(Identity(&CFxAcadApplication::get_Preferences, processWide), preferences);
    EXPECT_EQ(Identity(&CFxAcadApplication::get_MenuBar, processWide), menuBar);
    EXPECT_EQ(Identity(&CFxAcadApplication::get_MenuGroups, processWide), menuGroups);

    CComPtr<IAcadMenuBar> bar;
    ASSERT_EQ(processWide->get_MenuBar(&bar), S_OK);
    // Starts at -1 so that a count of 0 proves the getter wrote it.
    LONG count = -1;
    EXPECT_EQ(bar->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    CComPtr<IAcadApplication> parent;
    ASSERT_EQ(bar->get_Parent(&parent), S_OK);
    EXPECT_EQ(IdentityOf(parent), IdentityOf(processWide->GetUnknown()));
    // A null out pointer is answered differently by the two objects: E_POINTER from the menu bar,
    // E_INVALIDARG from the application.
    EXPECT_EQ(bar->get_Parent(nullptr), E_POINTER);
    EXPECT_EQ(processWide->get_Preferences(nullptr), E_INVALIDARG);
}

TEST_F(ApplicationViewsTest, ActiveDocumentAndItsNames) {
    CComObject<CFxAcadApplication>* client = nullptr;
    ASSERT_EQ(CComObject<CFxAcadApplication>::CreateInstance(&client), S_OK);
    client->AddRef();
    Announce(true); // the client's collection makes its own object of the document
    CComPtr<IAcadDocument> foreign;
    ASSERT_EQ(client->get_ActiveDocument(&foreign), S_OK);
    ASSERT_TRUE(foreign);
    // The object stands for the very document that is active, yet it is refused because it came
    // from the client's collection; the manager's active document must stay as it was.
    EXPECT_EQ(application()->put_ActiveDocument(foreign), E_FAIL) << "another application's object";
    EXPECT_EQ(services.manager.active, document.get());
    // Announcements go to every registered reactor, so the process-wide collection loses the
    // document as well. The second call gives it back for the rest of the test and for TearDown.
    Announce(false);
    Announce(true);
    client->Release();

    services.manager.active = nullptr;
    BSTR untouched = SysAllocString(u"as passed");
    // The comparison below is of pointers, not of text: with no active document the getters
    // succeed and neither replace nor clear the caller's string. That is why a single
    // SysFreeString is enough after three calls.
    BSTR name = untouched;
    for (auto getter : {&CFxAcadApplication::get_Name, &CFxAcadApplication::get_FullName,
                        &CFxAcadApplication::get_Path}) {
        EXPECT_EQ((application()->*getter)(&name), S_OK);
        EXPECT_EQ(name, untouched);
    }
    SysFreeString(untouched);
    EXPECT_EQ(application()->get_Name(nullptr), E_INVALIDARG);
    // S_FALSE is a success code, so a caller that tests only for failure sees no error.
    EXPECT_EQ(application()->ZoomExtents(), S_FALSE) << "no active document";
    EXPECT_EQ(application()->ZoomPrevious(), S_FALSE);
    // Put back because the base classes' TearDown follows with the same manager.
    services.manager.active = document.get();
}

TEST_F(ApplicationViewsTest, ZoomsChangeTheViewInsideTheBracket) {
    // The z of 99 differs from the view's 0, so a z carried over would show. The 5 passed with the
    // point becomes the field height.
    VARIANT centre = Point(10, 20, 99);
    EXPECT_EQ(application()->ZoomCenter(centre, 5), S_OK);
    VariantClear(&centre);
    ExpectCamera(Camera(), {10, 20, 5}, "ZoomCenter");
    EXPECT_EQ(view.GetTarget().z, 0) << "the centre's z is dropped";

    VARIANT lower = Point(0, 0, 0);
    VARIANT upper = Point(40, 30, 0);
    EXPECT_EQ(application()->ZoomWindow(lower, upper), S_OK);
    // The window from (0,0) to (40,30) has its middle at (20,15); its height of 30 gets a margin
    // of 2 percent, which makes 30.6.
    ExpectCamera(Camera(), {20, 15, 30 * 1.02}, "ZoomWindow");
    VARIANT text = Bstr(u"abc");
    EXPECT_EQ(application()->ZoomWindow(text, upper), E_INVALIDARG) << "not a point";
    VariantClear(&text);
    VariantClear(&lower);
    VariantClear(&upper);

    EXPECT_EQ(application()->ZoomScaled(2, static_cast<AcZoomScaleType>(0)), S_OK);
    // Factor 2 takes the field height from 30.6 to 15.3 and keeps the target.
    ExpectCamera(Camera(), {20, 15, 15 * 1.02}, "ZoomScaled absolute");
    // Types 1 and 2 are answered as not implemented, while 7, which is no scale type, is an
    // invalid argument.
    EXPECT_EQ(application()->ZoomScaled(2, static_cast<AcZoomScaleType>(1)), E_NOTIMPL);
    EXPECT_EQ(application()->ZoomScaled(2, static_cast<AcZoomScaleType>(2)), E_NOTIMPL);
    EXPECT_EQ(application()->ZoomScaled(2, static_cast<AcZoomScaleType>(7)), E_INVALIDARG);
    ExpectCamera(Camera(), {20, 15, 15 * 1.02}, "refused scales change nothing");

    // Going back lands on 30.6, the camera before the one scale that worked. Had a refused call
    // saved a step, this would still show 15.3.
    EXPECT_EQ(application()->ZoomPrevious(), S_OK);
    ExpectCamera(Camera(), {20, 15, 30 * 1.02}, "ZoomPrevious");

    AddLine(0, 0, 10, 10);
    EXPECT_EQ(application()->ZoomExtents(), S_OK);
    // The line from (0,0) to (10,10) is the only entity the test adds, so the middle of the
    // extents is (5,5).
    EXPECT_NEAR(view.GetTarget().x, 5, 1e-9);
    EXPECT_NEAR(view.GetTarget().y, 5, 1e-9);

    EXPECT_EQ(application()->SetShadeMode(static_cast<AcShadeMode>(3)), S_OK);
    EXPECT_EQ(view.GetRenderMode(), 3);
}

TEST_F(ApplicationViewsTest, PickWindowZoomsOnlyToTwoPickedPoints) {
    const std::vector<double> before = Camera();
    // Each queued string answers one prompt, and an empty one is Enter. Giving up at either corner
    // still returns S_OK, so only the camera tells whether a zoom took place.
    doc()->Queue({""}); // Enter at the first corner: no point
    EXPECT_EQ(application()->ZoomPickWindow(), S_OK);
    ExpectCamera(Camera(), before, "no point, no zoom");
    doc()->Queue({"0,0", ""}); // a point, then Enter at the opposite corner
    EXPECT_EQ(application()->ZoomPickWindow(), S_OK);
    ExpectCamera(Camera(), before, "one point, no zoom");
    doc()->Queue({"0,0", "40,30"});
    EXPECT_EQ(application()->ZoomPickWindow(), S_OK);
    // Picked corners give the same camera as ZoomWindow with the same points, margin included.
    ExpectCamera(Camera(), {20, 15, 30 * 1.02}, "two corners");
}

TEST_F(ApplicationViewsTest, StatusIdTellsTheActiveViewport) {
    const OdDbObjectId active =
        OdDbViewportTable::cast(db->getViewportTableId().openObject())->getAt(OdString("*ACTIVE"));
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    OdDbLayoutPtr layout = OdDbLayout::cast(model->getLayoutId().openObject(OdDb::kForWrite));
    layout->setActiveViewportId(active);
    // Letting go of the smart pointer closes the layout, so it is no longer open for writing when
    // the status is asked for.
    layout.release();

    auto dispatchOf = [](const OdDbObjectId& id) {
        CComPtr<IUnknown> object;
        // Writing to the raw member takes over the returned reference; assigning to the CComPtr
        // would add one that nobody releases.
        object.p = OdOxGetIUnknownOfObject(id, nullptr);
        CComPtr<IDispatch> dispatch;
        object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch.p));
        return dispatch;
    };
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the first check proves that the
    // value was written. The second starts from VARIANT_TRUE and so proves it again.
    VARIANT_BOOL status = 7;
    EXPECT_EQ(application()->get_StatusId(dispatchOf(active), &status), S_OK);
    EXPECT_EQ(status, VARIANT_TRUE);
    EXPECT_EQ(application()->get_StatusId(dispatchOf(AddLine(0, 0, 1, 1)), &status), S_OK);
    EXPECT_EQ(status, VARIANT_FALSE);
    EXPECT_EQ(application()->get_StatusId(nullptr, &status), E_INVALIDARG);
    CComPtr<IAcadPreferences> preferences;
    ASSERT_EQ(application()->get_Preferences(&preferences), S_OK);
    // Preferences do offer IDispatch, so the call gets past the null check and is refused for what
    // the object is.
    EXPECT_EQ(application()->get_StatusId(preferences, &status), E_NOINTERFACE) << "no drawing object";
}

} // namespace
