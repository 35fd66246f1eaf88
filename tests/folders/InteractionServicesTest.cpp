/*
 * Checks the services that put the SDK in touch with the user and the desktop: the password
 * prompt, opening OLE items in their server, and copying a selection to the clipboard. A scripted
 * handler answers dialogs as they come up, a recording host takes the place of the OLE layer, and
 * a hook stands in for the code that fills the mime data. All three are set through static calls
 * and would outlast a test, so the fixtures clear them in TearDown.
 */
#include "CDaZedPassword.h"
#include "CFxDatabase.h"
#include "CFxInteractionServices.h"
#include "CFxOleHost.h"
#include "CFxQtDialogButtonBox.h"
#include "CFxScriptedAnswers.h"
#include "FxAtlBase.h"
#include "FxStorage.h"

#include "CRaDuvuzarer.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbOle2Frame.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Answers the password prompt with a typed entry, or cancels it.
void AnswerPassword(const QString& typed, int result) {
    // The handler runs after this function has returned, so it holds copies of the arguments.
    // Dialogs other than the password prompt get nullopt, which means no scripted answer.
    CFxScriptedAnswers::SetHandler([typed, result](QDialog* dialog) -> std::optional<int> {
        auto* prompt = qobject_cast<CDaZedPassword*>(dialog);
        if (!prompt)
            return std::nullopt;
        prompt->GetPasswordEdit()->setText(typed);
        return result;
    });
}

struct Password : ::testing::Test {
    void TearDown() override { CFxScriptedAnswers::Clear(); }
};

} // namespace

TEST_F(Password, AConfirmedEntryReachesTheSdkUpperCased) {
    AnswerPassword("Secret7", QDialog::Accepted);
    OdString password("old");
    EXPECT_TRUE(CFxInteractionServices::GetPassword("a.dwg", password));
    EXPECT_EQ(password, OdString("SECRET7"));
}

TEST_F(Password, ACancelledPromptLeavesThePasswordAsItWas) {
    AnswerPassword("typed", QDialog::Rejected);
    OdString password("old");
    EXPECT_FALSE(CFxInteractionServices::GetPassword("a.dwg", password));
    EXPECT_EQ(password, OdString("old"));
}

TEST_F(Password, AnEmptyEntryWithOkIsAnEmptyPasswordAndEscapeIsNone) {
    AnswerPassword("", QDialog::Accepted);
    OdString password("old");
    // Confirming an empty field counts as an answer, so it is the return value that separates an
    // empty password from a cancelled prompt.
    EXPECT_TRUE(CFxInteractionServices::GetPassword("a.dwg", password));
    EXPECT_TRUE(password.isEmpty());

    // Sends an Escape key press and lets QDialog's own handling reject the dialog; the handler
    // then passes on the result that left, not one chosen by the test.
    CFxScriptedAnswers::SetHandler([](QDialog* dialog) -> std::optional<int> {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &escape);
        return dialog->result();
    });
    EXPECT_FALSE(CFxInteractionServices::GetPassword("a.dwg", password));
}

TEST_F(Password, TheFormNamesItsWidgetsAndWrapsTheDrawingName) {
    const QString path = "/projects/" + QString(40, 'x') + "/site plan.dwg";
    CDaZedPassword dialog(path);
    EXPECT_EQ(dialog.objectName(), QString("CDaZedPasswordClass"));
    EXPECT_EQ(dialog.windowTitle(), QString("Password"));
    EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), QString("Enter password to open drawing:"));
    auto* name = dialog.findChild<QLabel*>("label_drawingName");
    EXPECT_EQ(name->text(), path);
    EXPECT_TRUE(name->wordWrap());
    auto* edit = dialog.findChild<QLineEdit*>("lePassword");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.focusWidget(), edit);
    auto* buttons = dialog.findChild<CFxQtDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_NE(dialog.findChild<QGridLayout*>("gridLayout"), nullptr);
}

namespace {

// Records what activation asks of the OLE layer.
class RecordingOleHost : public CFxOleHost {
public:
    HRESULT Initialize() override {
        ++initialized;
        return initializeResult;
    }
    void Uninitialize() override { ++uninitialized; }
    // The item holds an address and a size, so its bytes are copied now: the buffer need not exist
    // once activation has returned.
    HRESULT ShowInServer(const Item& item) override {
        shown.push_back(item);
        document.assign(item.data, item.data + item.size);
        return showResult;
    }

    HRESULT initializeResult = S_OK;
    HRESULT showResult = S_OK;
    int initialized = 0;
    int uninitialized = 0;
    std::vector<Item> shown;
    std::vector<OdUInt8> document;
};

// A compound file whose root storage names a class that no server serves.
std::string UnservedCompoundDocument() {
    const CLSID unserved = {0x6A3C5F10, 0x2B4D, 0x4E8F, {0x9A, 0x1B, 0x3C, 0x5D, 0x7E, 0x9F, 0x1A, 0x2B}};
    CComPtr<ILockBytes> bytes;
    CComPtr<IStorage> storage;
    HGLOBAL block = nullptr;
    // Each step needs the ones before it, and the first failure ends the chain with an empty
    // string, which SetUp treats as fatal. The commit comes before the memory is fetched so that
    // the root storage and its class id are written into it. TRUE ties the memory's lifetime to
    // the lock bytes object.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) ||
        FAILED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                            &storage)) ||
        FAILED(WriteClassStg(storage, unserved)) || FAILED(storage->Commit(STGC_DEFAULT)) ||
        FAILED(GetHGlobalFromILockBytes(bytes, &block)))
        return std::string();
    // Copied into the string before the smart pointers release the lock bytes, which frees the
    // block. GlobalSize gives the size of the block, which can be larger than what was asked for.
    const std::string document(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return document;
}

struct OleActivation : ::testing::Test {
    void SetUp() override {
        db = services.createDatabase();
        db->setFilename(OdString("/drawings/plan.dwg"));
        bytes = UnservedCompoundDocument();
        ASSERT_FALSE(bytes.empty());
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setDatabaseDefaults(db);
        OdFlatMemStreamPtr stream = OdFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
        frame->setCompoundDocument(static_cast<OdUInt32>(bytes.size()), stream.get());
        frameId = ModelSpace()->appendOdDbEntity(frame);
        lineId = ModelSpace()->appendOdDbEntity(OdDbLine::createObject());
        // Each dialog that reaches the handler is answered with Ok so that it does not block the
        // test, and message box texts are kept for the checks. The handler captures this, so it
        // must be cleared before the fixture goes.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                warnings.push_back(box->text());
            return QMessageBox::Ok;
        });
    }
    // A test's host is a local of its body, so the services must not be left holding its address.
    void TearDown() override {
        CFxInteractionServices::SetOleHost(nullptr);
        CFxScriptedAnswers::Clear();
    }
    OdDbBlockTableRecordPtr ModelSpace() {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    }

    // Declared before db so that it is destroyed after it: the drawing was created by these
    // services.
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    std::string bytes;
    OdDbObjectId frameId;
    OdDbObjectId lineId;
    std::vector<QString> warnings;
};

} // namespace

TEST_F(OleActivation, WithoutARegisteredServerTheUserIsWarnedAndTheAnswerIsTrue) {
    // True comes back although no server opened; the warning is what tells the user of the
    // failure.
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_EQ(warnings, std::vector<QString>{"Failed to launch server application."});
}

TEST_F(OleActivation, TheServerGetsTheCompoundDocumentAndTheContainerNames) {
    RecordingOleHost host;
    CFxInteractionServices::SetOleHost(&host);
    QWidget mainWindow;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, &mainWindow));
    ASSERT_EQ(host.shown.size(), 1u);
    const CFxOleHost::Item& item = host.shown.front();
    EXPECT_EQ(std::string(host.document.begin(), host.document.end()), bytes);
    EXPECT_EQ(item.containerApplication.toQString(), CRaDuvuzarer().getProgramName());
    EXPECT_EQ(item.containerObject.toQString(), "plan.dwg");
    EXPECT_EQ(item.frameId, frameId);
    EXPECT_EQ(item.parentWindow, &mainWindow);
    EXPECT_EQ(host.uninitialized, 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OleActivation, OnlyAnUnregisteredClassIsReported) {
    RecordingOleHost host;
    CFxInteractionServices::SetOleHost(&host);
    // A general failure is passed over in silence; the class-not-registered code is what brings up
    // the warning. Both attempts had started OLE, so both must shut it down, which makes two.
    host.showResult = E_FAIL;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_TRUE(warnings.empty());
    host.showResult = REGDB_E_CLASSNOTREG;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(host.uninitialized, 2);
}

TEST_F(OleActivation, OleThatFailsToStartIsNotShutDown) {
    RecordingOleHost host;
    CFxInteractionServices::SetOleHost(&host);
    host.initializeResult = E_FAIL;
    EXPECT_TRUE(CFxInteractionServices::ActivateOleItem(frameId, nullptr));
    EXPECT_TRUE(host.shown.empty());
    // COM wants a shutdown only for a start that succeeded, so a failed one must not be balanced.
    EXPECT_EQ(host.uninitialized, 0);
}

TEST_F(OleActivation, ObjectsThatAreNotOleFramesAreRefused) {
    RecordingOleHost host;
    CFxInteractionServices::SetOleHost(&host);
    // A live object of the wrong class raises an error, while a null id just answers false. Both
    // are decided before OLE is started.
    EXPECT_THROW(CFxInteractionServices::ActivateOleItem(lineId, nullptr), OdError_NotThatKindOfClass);
    EXPECT_FALSE(CFxInteractionServices::ActivateOleItem(OdDbObjectId(), nullptr));
    EXPECT_EQ(host.initialized, 0);
}

namespace {

struct FillCall {
    CFxOleServer* server = nullptr;
    QMimeData* mimeData = nullptr;
    CFxDatabase* drawing = nullptr;
    std::int32_t first = 0;
    std::int32_t second = 0;
};
// RecordFill is a free function with no object to write to, so its arguments are left here; a test
// that expects no call must clear it first.
FillCall g_fillCall;

bool RecordFill(CFxOleServer* server, QMimeData* mimeData, OdSmartPtr<CFxDatabase>& drawing,
                std::int32_t first, std::int32_t second) {
    g_fillCall = {server, mimeData, drawing.get(), first, second};
    return true;
}

struct Clipboard : ::testing::Test {
    void TearDown() override { CFxInteractionServices::SetFillMimeDataHook(nullptr); }
    QMimeData mimeData;
    OdSmartPtr<CFxDatabase> drawing;
    // Only its address is handed on.
    CFxOleServer* server = reinterpret_cast<CFxOleServer*>(&mimeData);
};

} // namespace

TEST_F(Clipboard, NothingIsCopiedWithoutAServer) {
    // With the hook in place, a missing hook cannot be the cause of the false answer; the null
    // server is.
    CFxInteractionServices::SetFillMimeDataHook(RecordFill);
    g_fillCall = {};
    EXPECT_FALSE(CFxInteractionServices::CopySelectionToClipboard(nullptr, &mimeData, drawing, 1, 2));
    EXPECT_EQ(g_fillCall.mimeData, nullptr);
}

TEST_F(Clipboard, TheServerFillsTheMimeData) {
    // Having a server is not enough: the answer is false until a hook is set.
    EXPECT_FALSE(CFxInteractionServices::CopySelectionToClipboard(server, &mimeData, drawing, 1, 2));
    CFxInteractionServices::SetFillMimeDataHook(RecordFill);
    // Two different numbers, one of them negative, would reveal swapped arguments or a lost sign.
    EXPECT_TRUE(CFxInteractionServices::CopySelectionToClipboard(server, &mimeData, drawing, 3, -4));
    EXPECT_EQ(g_fillCall.server, server);
    EXPECT_EQ(g_fillCall.mimeData, &mimeData);
    EXPECT_EQ(g_fillCall.first, 3);
    EXPECT_EQ(g_fillCall.second, -4);
}
