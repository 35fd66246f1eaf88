// Opening an OLE object of a drawing in process: the object's class is served by a fake server
// registered in the process's class table, so the whole road runs: the frame's compound document
// is loaded, the object gets the program's names and the client site and is shown, and its saves
// come back into the frame.
#include "CFxInteractionServices.h"
#include "CFxOleClientSite.h"
#include "CFxOleHost.h"
#include "CFxScriptedAnswers.h"
#include "FakeOleObject.h"

#include "CRaDuvuzarer.h"
#include "FxClassObjects.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbOle2Frame.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The factory is a member of the fixture, so its AddRef and Release return constants and do not
// delete it. Each successful CreateInstance makes a new FakeOleObject; what the objects have in
// common is the static FakeOleObject::State(), which is where a test reads what happened to them.
class FakeOleFactory : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        *object = nullptr;
        // The fake cannot be part of an outer object, so a request to aggregate is refused with
        // the out pointer already null.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        CComObject<FakeOleObject>* fake = nullptr;
        HRESULT hr = CComObject<FakeOleObject>::CreateInstance(&fake);
        if (FAILED(hr))
            return hr;
        // A new CComObject starts with a count of zero. This temporary reference holds it during
        // QueryInterface, and the Release below then either leaves the caller's reference as the
        // only one or, when the interface was refused, deletes the object.
        fake->AddRef();
        hr = fake->QueryInterface(iid, object);
        fake->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// The fake object's data as a compound document, the way its server saves it.
std::string SavedDocument() {
    CComObject<FakeOleObject>* fake = nullptr;
    CComObject<FakeOleObject>::CreateInstance(&fake);
    // This pointer takes the first reference to the new object and drops it on return, so only the
    // copied bytes leave the function.
    CComPtr<IPersistStorage> persist(static_cast<IPersistStorage*>(fake));
    CComPtr<ILockBytes> bytes;
    CComPtr<IStorage> storage;
    HGLOBAL block = nullptr;
    // TRUE makes the memory block belong to the ILockBytes object, which frees it when released.
    // The bytes are therefore copied into the string while that object still lives, and the
    // storage is committed before its block is asked for. A failing step gives an empty string,
    // which SetUp turns into a failed assertion.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) ||
        FAILED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                            &storage)) ||
        FAILED(OleSave(persist, storage, FALSE)) || FAILED(storage->Commit(STGC_DEFAULT)) ||
        FAILED(GetHGlobalFromILockBytes(bytes, &block)))
        return std::string();
    const std::string document(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return document;
}

struct OleHost : ::testing::Test {
    void SetUp() override {
        // The state is reset twice. The first reset and the text prepare what SavedDocument
        // writes; the second, after saving, wipes the text, so a test that later finds "as stored"
        // knows it was loaded from the frame.
        FakeOleObject::State() = FakeOleState();
        FakeOleObject::State().data = "as stored";
        document = SavedDocument();
        ASSERT_FALSE(document.empty());
        FakeOleObject::State() = FakeOleState();
        db = services.createDatabase();
        // The first test expects the object to be told the last part of this path, "site
        // plan.dxf".
        db->setFilename(OdString("/drawings/site plan.dxf"));
        frameId = AppendFrame(document);
        CFxOleHost::SetSiteFactory(&CFxOleClientSite::CreateFor);
        // Each dialog is answered with Ok, and the text of those that are message boxes is kept in
        // warnings. The handler captures the fixture, so TearDown has to clear it before the
        // fixture is gone.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                warnings.push_back(box->text().toStdString());
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        CFxOleHost::SetSiteFactory(nullptr);
        // The cookie stays zero in a test that did not register the server, and then there is
        // nothing to revoke.
        if (cookie)
            CoRevokeClassObject(cookie);
    }
    // Registration is left to the tests because one of them needs the class to have no server. It
    // must come before the activation that is to find the server.
    void RegisterFakeServer() {
        ASSERT_EQ(
            CoRegisterClassObject(kFakeOleClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
    }
    // Adds a frame 20 wide and 10 high to model space, with its upper left corner at (0, 10) and
    // its lower right at (20, 0), and returns its id. The bytes are passed on unchecked, so a test
    // can also store something that is no compound document.
    OdDbObjectId AppendFrame(const std::string& bytes) {
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setDatabaseDefaults(db);
        frame->setUpperLeft(OdGePoint3d(0, 10, 0));
        frame->setLowerRight(OdGePoint3d(20, 0, 0));
        frame->setCompoundDocument(static_cast<OdUInt32>(bytes.size()),
                                   OdFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size()));
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
            ->appendOdDbEntity(frame);
    }
    // Reads the frame's present data through a fresh memory stream. Comparing the result with the
    // document member shows whether an activation or a save has changed the frame.
    std::string FrameDocument() {
        OdDbOle2FramePtr frame = OdDbOle2Frame::cast(frameId.safeOpenObject());
        OdFlatMemStreamPtr stream = OdFlatMemStream::createNew();
        frame->getCompoundDocument(stream);
        return std::string(reinterpret_cast<const char*>(stream->data()), stream->length());
    }

    // Registered by address, so it has to outlive the registration; TearDown revokes it before the
    // members are destroyed.
    FakeOleFactory factory;
    DWORD cookie = 0;
    // Declared before db, so that the database is let go first and its host services are still
    // there while it closes.
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    std::string document;
    OdDbObjectId frameId;
    std::vector<std::string> warnings;
};

const std::string kWarning = "Failed to launch server application.";

} // namespace

TEST_F(OleHost, TheObjectIsLoadedNamedGivenTheSiteAndShown) {
    RegisterFakeServer();
    QWidget mainWindow;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, &mainWindow));
    FakeOleState& state = FakeOleObject::State();
    // The order matters: the object has its data, its names and its site by the time DoVerb shows
    // it.
    EXPECT_EQ(state.calls,
              (std::vector<std::string>{"Load", "SetHostNames", "SetClientSite", "DoVerb -1 -1 site"}));
    EXPECT_EQ(state.data, "as stored");
    EXPECT_EQ(QString::fromStdU16String(state.containerApplication), CRaDuvuzarer().getProgramName());
    // Only the file name reaches the object, without the directory.
    EXPECT_EQ(state.containerObject, u"site plan.dxf");
    EXPECT_TRUE(warnings.empty());
    // The object, kept by its server, lives on after the activation; its save reaches the frame.
    ASSERT_EQ(state.live, 1);
    ASSERT_NE(state.site, nullptr);
    state.data = "edited";
    // Only the width of the object is doubled. After the save the frame's lower right corner
    // should move from x = 20 to x = 40, while its y stays 0 because the height did not change.
    state.extent.cx *= 2;
    EXPECT_EQ(state.site->SaveObject(), S_OK);
    EXPECT_NE(FrameDocument(), document);
    OdRectangle3d corners;
    OdDbOle2Frame::cast(frameId.safeOpenObject())->position(corners);
    EXPECT_EQ(corners.lowRight, OdGePoint3d(40, 0, 0));
}

TEST_F(OleHost, AClassWithoutAServerWarnsAndKeepsTheFrame) {
    // Nothing is registered here, so the class has no server. The activation still returns true;
    // the user learns of the failure from the warning alone.
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_EQ(warnings, std::vector<std::string>{kWarning});
    EXPECT_EQ(FrameDocument(), document);
    EXPECT_TRUE(FakeOleObject::State().calls.empty());
}

TEST_F(OleHost, AServerThatCannotStartTheObjectWarns) {
    RegisterFakeServer();
    // The server is found and the object is made, but its verb fails with the code for an
    // unregistered class. That must give the same warning as a class that has no server at all.
    FakeOleObject::State().doVerbResult = REGDB_E_CLASSNOTREG;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_EQ(warnings, std::vector<std::string>{kWarning});
    // Any warning for this other failure would make the count two, as the one from the first
    // activation is still in the list.
    FakeOleObject::State().doVerbResult = E_FAIL;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_EQ(warnings.size(), 1u) << "only a class without a server is reported";
}

TEST_F(OleHost, AFrameWhoseDataIsNoCompoundFileOpensNothing) {
    RegisterFakeServer();
    // The frame made by SetUp is left in place, and frameId now points to a second one. As the
    // server is registered, the empty list of calls shows that the data stopped the activation,
    // not a missing class.
    frameId = AppendFrame("not a compound file");
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(FakeOleObject::State().calls.empty());
}
