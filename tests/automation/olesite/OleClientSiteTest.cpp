/*
 * Checks how the client site writes an edited OLE object back into its frame in a drawing. The
 * fixture builds a database with a frame and a line, a fake OLE object and a site; Begin joins
 * object, frame and starting size, and SaveObject is then the call under test. Between the two a
 * test changes the fake's shared state, and afterwards it reads the frame's corners and compound
 * document from the database. That state outlives a test, so SetUp resets it before it creates a
 * fake.
 */
#include "CFxOleClientSite.h"
#include "FakeOleObject.h"

#include "FxGlobalMemory.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbOle2Frame.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// This text is no real compound file. Finding it again after a save proves that the frame was not
// written.
const std::string kOldDocument = "old compound document";

struct OleClientSite : ::testing::Test {
    void SetUp() override {
        // The reset comes before the fake is created, so that the count of live objects starts at
        // 0 and then includes it.
        FakeOleObject::State() = FakeOleState();
        db = services.createDatabase();
        // The corners are given as upper left, upper right, lower left and lower right. The frame
        // is 20 wide and 10 high, to match the fake's extent of 2000 by 1000.
        frameId = Append(MakeFrame(
            {OdGePoint3d(0, 10, 0), OdGePoint3d(20, 10, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0)}));
        // The line is an entity that is not a frame, for the save that has to fail.
        lineId = Append(OdDbLine::createObject());
        CComObject<FakeOleObject>* fake = nullptr;
        ASSERT_EQ(CComObject<FakeOleObject>::CreateInstance(&fake), S_OK);
        // A new CComObject starts without references, so this assignment makes the fixture its
        // first owner. The cast picks one of the two interfaces the fake derives from.
        object = static_cast<IOleObject*>(fake);
        // The raw pointer reaches Attach and SetExtent, which the COM interface lacks, while
        // siteRef is the reference that keeps the site alive.
        siteRef = CFxOleClientSite::Create(&site);
        ASSERT_NE(site, nullptr);
    }
    OdDbOle2FramePtr MakeFrame(const OdRectangle3d& corners) {
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setDatabaseDefaults(db);
        frame->setPosition(corners);
        std::string bytes = kOldDocument;
        frame->setCompoundDocument(static_cast<OdUInt32>(bytes.size()),
                                   OdFlatMemStream::createNew(bytes.data(), bytes.size()));
        return frame;
    }
    OdDbObjectId Append(OdDbEntityPtr entity) {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
            ->appendOdDbEntity(entity);
    }
    // Editing begins on the frame with the object's extent as the fake reports it now.
    void Begin(const OdDbObjectId& id) {
        site->Attach(object, id);
        // The extent is read at this moment, so a test that changes it after Begin has changed the
        // object's size since editing began.
        site->SetExtent(FakeOleObject::State().extent.cx, FakeOleObject::State().extent.cy);
    }
    OdRectangle3d Corners(const OdDbObjectId& id) {
        OdRectangle3d corners;
        OdDbOle2Frame::cast(id.safeOpenObject())->position(corners);
        return corners;
    }
    std::string Document(const OdDbObjectId& id) {
        OdDbOle2FramePtr frame = OdDbOle2Frame::cast(id.safeOpenObject());
        OdFlatMemStreamPtr stream = OdFlatMemStream::createNew();
        frame->getCompoundDocument(stream);
        return std::string(reinterpret_cast<const char*>(stream->data()), stream->length());
    }
    // What the object's data reads in a compound document.
    static std::string Contents(const std::string& document) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, document.size());
        std::memcpy(GlobalLock(block), document.data(), document.size());
        GlobalUnlock(block);
        CComPtr<ILockBytes> bytes;
        CComPtr<IStorage> storage;
        CComPtr<IStream> stream;
        std::string read;
        // TRUE hands the memory block to the lock bytes, which free it on their last release. A
        // failure at any step gives an empty string, so a document that is no compound file fails
        // the comparison instead of stopping the test.
        if (SUCCEEDED(CreateILockBytesOnHGlobal(block, TRUE, &bytes)) &&
            SUCCEEDED(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                                 &storage)) &&
            SUCCEEDED(
                storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            char buffer[256];
            ULONG count = 0;
            stream->Read(buffer, sizeof buffer, &count);
            read.assign(buffer, count);
        }
        return read;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbObjectId frameId;
    OdDbObjectId lineId;
    CComPtr<IOleObject> object;
    CFxOleClientSite* site = nullptr;
    CComPtr<IOleClientSite> siteRef;
};

void ExpectPoint(const OdGePoint3d& actual, const OdGePoint3d& expected, const char* what) {
    // The corners come from multiplications with rounding, above all in the turned frame, so they
    // are compared within a small tolerance.
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

} // namespace

TEST_F(OleClientSite, AnObjectThatIsNotDirtyWritesNothing) {
    Begin(frameId);
    FakeOleObject::State().dirty = S_FALSE;
    // The width is doubled although the object says it is unchanged. The frame must ignore this,
    // and the empty list of calls shows that the object was not even asked to save.
    FakeOleObject::State().extent.cx *= 2;
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    EXPECT_EQ(Document(frameId), kOldDocument);
    ExpectPoint(Corners(frameId).upRight, OdGePoint3d(20, 10, 0), "unchanged");
    EXPECT_TRUE(FakeOleObject::State().calls.empty());
}

// The saved object becomes the frame's compound document: the whole memory block of the new
// compound file, which holds the object's class and data.
TEST_F(OleClientSite, ASaveWritesTheObjectsNewCompoundFileIntoTheFrame) {
    Begin(frameId);
    FakeOleObject::State().data = "edited";
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    const std::string document = Document(frameId);
    EXPECT_EQ(Contents(document), "edited");

    // The same object saved the same way into a block of its own gives a block of that size.
    CComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    CComPtr<IStorage> storage;
    ASSERT_EQ(
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage),
        S_OK);
    CComPtr<IPersistStorage> persist;
    ASSERT_EQ(object->QueryInterface(uuidof<IPersistStorage>(), reinterpret_cast<void**>(&persist)), S_OK);
    // OleSave writes the class into the storage and then has the object save its data, as the
    // site's own save is expected to do.
    ASSERT_EQ(OleSave(persist, storage, FALSE), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes, &block), S_OK);
    // GlobalSize gives the size of the whole block, so a document cut down to the bytes in use
    // would fail here.
    EXPECT_EQ(document.size(), GlobalSize(block));
    CLSID clsid{};
    EXPECT_EQ(ReadClassStg(storage, &clsid), S_OK);
    EXPECT_EQ(clsid, kFakeOleClass);
}

TEST_F(OleClientSite, TheFrameFollowsTheObjectsSizeAndKeepsItsUpperLeftCorner) {
    Begin(frameId);
    // The width goes from 2000 to 4000, a factor of 2, and the height stays. The frame grows from
    // 20 to 40 to the right and remains 10 high.
    FakeOleObject::State().extent.cx *= 2;
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    const OdRectangle3d corners = Corners(frameId);
    ExpectPoint(corners.upLeft, OdGePoint3d(0, 10, 0), "upper left");
    ExpectPoint(corners.upRight, OdGePoint3d(40, 10, 0), "upper right");
    ExpectPoint(corners.lowLeft, OdGePoint3d(0, 0, 0), "lower left");
    ExpectPoint(corners.lowRight, OdGePoint3d(40, 0, 0), "lower right");
}

TEST_F(OleClientSite, ATurnedFrameStaysTurned) {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const OdGePoint3d ul(5, 5, 0);
    // Both directions have length 1 and stand at right angles, turned by 30 degrees. The frame
    // must be scaled along them and not along the axes of the drawing.
    const OdGeVector3d across(c, s, 0), down(s, -c, 0);
    const OdDbObjectId turned =
        Append(MakeFrame({ul, ul + across * 20, ul + down * 10, ul + across * 20 + down * 10}));
    Begin(turned);
    // The factors differ: 3000 / 2000 = 1.5 makes the width 30, and 500 / 1000 = 0.5 makes the
    // height 5.
    FakeOleObject::State().extent = {3000, 500};
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    const OdRectangle3d corners = Corners(turned);
    ExpectPoint(corners.upLeft, ul, "upper left");
    ExpectPoint(corners.upRight, ul + across * 30, "upper right");
    ExpectPoint(corners.lowLeft, ul + down * 5, "lower left");
    ExpectPoint(corners.lowRight, ul + across * 30 + down * 5, "lower right");
}

// Each save scales by the change since the size the frame was given last, so saves of an object
// whose size did not change leave the frame as it is.
TEST_F(OleClientSite, SavesWithoutAChangeOfSizeKeepTheFramesSize) {
    Begin(frameId);
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    ExpectPoint(Corners(frameId).lowRight, OdGePoint3d(20, 0, 0), "unchanged twice");
    // The first save after this scales by 4000 / 2000 = 2 and gives a width of 40. The second
    // scales by 4000 / 4000 = 1; measured from the starting size it would double the frame again
    // to 80.
    FakeOleObject::State().extent.cx *= 2;
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    ExpectPoint(Corners(frameId).lowRight, OdGePoint3d(40, 0, 0), "doubled once");
}

// An object that began with no size gives nothing to scale by: the frame keeps its size, and the
// next change of size scales from the size the object had at that save.
TEST_F(OleClientSite, AnObjectThatBeganWithoutASizeLeavesTheFramesSize) {
    site->Attach(object, frameId);
    // A width of 0 cannot be divided by. The save still writes the data, and it takes 2000 by 1000
    // as the size to compare with next time.
    site->SetExtent(0, 1000);
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    EXPECT_EQ(Contents(Document(frameId)), FakeOleObject::State().data);
    ExpectPoint(Corners(frameId).lowRight, OdGePoint3d(20, 0, 0), "unchanged");
    // The factor is now 1000 / 2000 = 0.5, which brings the width from 20 to 10.
    FakeOleObject::State().extent = {1000, 1000};
    EXPECT_EQ(siteRef->SaveObject(), S_OK);
    ExpectPoint(Corners(frameId).lowRight, OdGePoint3d(10, 0, 0), "halved");
}

TEST_F(OleClientSite, AWriteBackThatFailsIsReportedAndChangesNothing) {
    // Each failing case begins anew with another target, and SaveObject has to report it with
    // E_FAIL.
    Begin(lineId);
    EXPECT_EQ(siteRef->SaveObject(), E_FAIL) << "not an OLE frame";
    OdDbLinePtr line = OdDbLine::cast(lineId.safeOpenObject());
    EXPECT_EQ(line->endPoint(), OdGePoint3d());
    Begin(OdDbObjectId());
    EXPECT_EQ(siteRef->SaveObject(), E_FAIL) << "no object";
    OdDbOle2Frame::cast(frameId.safeOpenObject(OdDb::kForWrite))->erase();
    Begin(frameId);
    EXPECT_EQ(siteRef->SaveObject(), E_FAIL) << "an erased frame";
    // An erased object opens only when the second argument allows it. Taking back the erasure
    // makes the frame readable again, so its old document can be compared.
    OdDbOle2Frame::cast(frameId.openObject(OdDb::kForWrite, true))->erase(false);
    EXPECT_EQ(Document(frameId), kOldDocument);
    site->Attach(nullptr, frameId);
    EXPECT_EQ(siteRef->SaveObject(), E_FAIL) << "no OLE object";
}

TEST_F(OleClientSite, TheOtherMembersAndInterfaces) {
    // The pointers start with a value that is not null, so the null found afterwards must have
    // been written by the call. They are never used as objects.
    IMoniker* moniker = reinterpret_cast<IMoniker*>(this);
    EXPECT_EQ(siteRef->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_CONTAINER, &moniker), E_NOTIMPL);
    EXPECT_EQ(moniker, nullptr);
    IOleContainer* container = reinterpret_cast<IOleContainer*>(this);
    EXPECT_EQ(siteRef->GetContainer(&container), E_NOTIMPL);
    EXPECT_EQ(container, nullptr);
    EXPECT_EQ(siteRef->RequestNewObjectLayout(), E_NOTIMPL);
    EXPECT_EQ(siteRef->ShowObject(), S_OK);
    EXPECT_EQ(siteRef->OnShowWindow(TRUE), S_OK);
    void* asked = this;
    EXPECT_EQ(siteRef->QueryInterface(uuidof<IOleObject>(), &asked), E_NOINTERFACE);
    EXPECT_EQ(asked, nullptr);
    CComPtr<IUnknown> unknown;
    EXPECT_EQ(siteRef->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // Asking for IUnknown must give the site's own address, by which COM tells whether two
    // pointers mean the same object.
    EXPECT_EQ(unknown.p, static_cast<IUnknown*>(siteRef.p));
}

// The site keeps the object it edits until it is given another one or goes.
TEST_F(OleClientSite, TheSiteHoldsItsObject) {
    Begin(frameId);
    // This drops the fixture's reference, so the site's is the one that keeps the fake alive,
    // until null is attached in its place.
    object.Release();
    EXPECT_EQ(FakeOleObject::State().live, 1);
    site->Attach(nullptr, frameId);
    EXPECT_EQ(FakeOleObject::State().live, 0);
    CComObject<FakeOleObject>* fake = nullptr;
    ASSERT_EQ(CComObject<FakeOleObject>::CreateInstance(&fake), S_OK);
    // The second fake gets no reference from the test, so the site is its sole owner.
    site->Attach(static_cast<IOleObject*>(fake), frameId);
    EXPECT_EQ(FakeOleObject::State().live, 1);
    // Releasing the last reference destroys the site and its object with it. The raw site pointer
    // must not be used after this line.
    siteRef.Release();
    EXPECT_EQ(FakeOleObject::State().live, 0);
}
