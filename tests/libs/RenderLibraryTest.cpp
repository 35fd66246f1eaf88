/*
 * Checks the kernel's editor, its drawing devices and a few registered classes and caches against
 * the ODA SDK they plug into. The editor tests pass reactors between the SDK's editor and
 * CFxEditor and read from a shared Log who was called and in what order. The other tests start and
 * stop the SDK themselves where they need it. Throughout, classes are registered after
 * odInitialize and unregistered before odUninitialize.
 */
#include "CFxAbstractViewPE.h"
#include "CFxBitmapDeviceImpl.h"
#include "CFxDriverBlacklist.h"
#include "CFxEditor.h"
#include "CFxEditorReactor.h"
#include "CFxGLContext.h"
#include "CFxGLDeviceImpl.h"
#include "CFxGeometryClipperImpl.h"
#include "CFxGsModel.h"
#include "FxVorsel.h"
#include "OdRxClass.h"
#include "OdRxInit.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records the events it hears under its name.
struct Log {
    std::vector<std::string> events;
};

// Derives from the SDK's reactor alone, so it can hear a changed variable but has no main frame
// events. The editor must tell it apart from a KernelReactor in the same list.
class PlainReactor : public OdEditorReactor {
public:
    void init(Log* log, std::string name) {
        m_log = log;
        m_name = std::move(name);
    }
    void sysVarChanged(OdDbDatabase*, const OdString&) override { m_log->events.push_back(m_name + ":var"); }

private:
    Log* m_log = nullptr;
    std::string m_name;
};

class KernelReactor : public CFxEditorReactor {
public:
    void init(Log* log, std::string name) {
        m_log = log;
        m_name = std::move(name);
    }
    void sysVarChanged(OdDbDatabase*, const OdString&) override { m_log->events.push_back(m_name + ":var"); }
    void mainFrameCreated(QWidget*) override { m_log->events.push_back(m_name + ":created"); }
    void mainFrameDestroyed(QWidget*) override { m_log->events.push_back(m_name + ":destroyed"); }

private:
    Log* m_log = nullptr;
    std::string m_name;
};

template <class R> OdSmartPtr<R> makeReactor(Log& log, const char* name) {
    OdSmartPtr<R> r = OdRxObjectImpl<R>::createObject();
    // createObject takes no arguments, so the log and the name follow in a second step. Until then
    // m_log is null and an event would crash. The reactor keeps a bare pointer, so the Log has to
    // outlive the events.
    r->init(&log, name);
    return r;
}

struct KernelEditor : ::testing::Test {
    void SetUp() override {
        odInitialize(nullptr);
        CFxEditor::rxInit();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the editor's class must leave the registry while the SDK
        // is still running.
        CFxEditor::rxUninit();
        odUninitialize();
    }
};

// Returns bare pointers so that lists compare by identity and order. They hold no references, so
// this does not disturb the count checked with numRefs.
std::vector<OdRxEventReactor*> reactorsOf(const OdEditorImpl* editor) {
    std::vector<OdRxEventReactor*> list;
    const OdArray<OdRxEventReactorPtr> reactors = editor->reactors();
    for (unsigned i = 0; i < reactors.size(); ++i)
        list.push_back(reactors[i].get());
    return list;
}

} // namespace

TEST_F(KernelEditor, CopiedOutAndBackKeepsTheReactorsInOrder) {
    Log log;
    auto plain = makeReactor<PlainReactor>(log, "plain");
    auto kernel = makeReactor<KernelReactor>(log, "kernel");
    OdEditorImplPtr sdkEditor = OdEditorImpl::cast(odedEditor());
    ASSERT_FALSE(sdkEditor.isNull());
    sdkEditor->addReactor(plain.get());
    sdkEditor->addReactor(kernel.get());

    const std::vector<OdRxEventReactor*> before = reactorsOf(sdkEditor.get());
    CFxEditorPtr editor = CFxEditor::createObject();
    editor->CopyFrom(sdkEditor.get());
    EXPECT_EQ(reactorsOf(editor.get()), before);
    // The SDK's editor keeps none meanwhile, so none can go stale there.
    EXPECT_TRUE(sdkEditor->reactors().isEmpty());

    // A reactor added while the program runs goes back to the SDK's editor too, once.
    auto late = makeReactor<KernelReactor>(log, "late");
    editor->addReactor(late.get());
    editor->fire_sysVarChanged(nullptr, OdString("OSMODE"));
    editor->fire_mainFrameCreated(nullptr);
    // The variable reaches the three reactors in the order they were added. The main frame event
    // skips the plain one, which has no method for it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"plain:var", "kernel:var", "late:var", "kernel:created",
                                                    "late:created"}));

    // The SDK's list was emptied by CopyFrom, so copying back restores the first two without
    // doubling them and puts the late one at the end.
    editor->CopyTo(sdkEditor.get());
    editor->Clear();
    EXPECT_TRUE(editor->reactors().isEmpty());
    EXPECT_EQ(reactorsOf(sdkEditor.get()),
              (std::vector<OdRxEventReactor*>{plain.get(), kernel.get(), late.get()}));
    // The editor no longer holds them; the SDK's editor and this test do.
    EXPECT_EQ(plain->numRefs(), 2);
}

TEST_F(KernelEditor, StandsInTheRegistryAsAnSdkEditor) {
    CFxEditorPtr editor = CFxEditor::createObject();
    // Replaces the SDK's own entry, so code that asks odedEditor() gets this editor without
    // knowing of it.
    odrxSysRegistry()->putAt(OdString("OdEditor"), editor.get());
    EXPECT_EQ(odedEditor(), editor.get());
    EXPECT_FALSE(OdEditorImpl::cast(odedEditor()).isNull());

    // Copying from an editor of another kind is refused; a missing one changes nothing.
    class ForeignEditor : public OdEditor {
    public:
        void addReactor(OdRxEventReactor*) override {}
        void removeReactor(OdRxEventReactor*) override {}
    };
    // Lives on the stack and is not freed by reference counting, so it can be passed by address.
    OdStaticRxObject<ForeignEditor> foreign;
    EXPECT_THROW(editor->CopyFrom(&foreign), OdError_NotThatKindOfClass);
    editor->CopyFrom(nullptr);
}

TEST_F(KernelEditor, AReactorRemovedDuringAWalkIsNotCalled) {
    Log log;
    auto second = makeReactor<KernelReactor>(log, "second");
    CFxEditorPtr editor = CFxEditor::createObject();

    class Remover : public CFxEditorReactor {
    public:
        CFxEditor* editor = nullptr;
        OdRxEventReactor* victim = nullptr;
        void mainFrameDestroyed(QWidget*) override { editor->removeReactor(victim); }
    };
    OdSmartPtr<Remover> remover = OdRxObjectImpl<Remover>::createObject();
    remover->editor = editor.get();
    remover->victim = second.get();
    // The remover has to come first: it takes the second reactor off the list while the walk is
    // under way. In the other order the victim would have been called already. The local pointer
    // keeps the victim alive, so the empty log is due to the list and not to a destroyed object.
    editor->addReactor(remover.get());
    editor->addReactor(second.get());
    editor->fire_mainFrameDestroyed(nullptr);
    EXPECT_TRUE(log.events.empty());
}

TEST(RenderLibrary, DriversAreNotListedAndGlInfoIsReadyOnceWritten) {
    CFxDriverBlacklist blacklist;
    EXPECT_FALSE(blacklist.IsDriverBlackListed());
    EXPECT_TRUE(blacklist.GetBlackListedDriverInfo().isEmpty());
    EXPECT_FALSE(blacklist.IsBackBufferProblem());
    EXPECT_FALSE(blacklist.IsIntelProblem());

    // The state is static and shared by the whole process, so it is reset before the check that
    // nothing is ready yet.
    CFxDriverBlacklist::ResetGLInfo();
    EXPECT_FALSE(CFxDriverBlacklist::WaitForGLInfoFileReady(0, true));
    blacklist.WriteGLInfoFile(true);
    EXPECT_TRUE(CFxDriverBlacklist::WaitForGLInfoFileReady(10000, false));
}

TEST(RenderLibrary, DevicesStartWithTheViewOptionOffAndKeepTheirSettings) {
    odInitialize(nullptr);
    OdSmartPtr<CFxVectorizeDevice> bitmap = CFxBitmapDeviceImpl::createObject();
    ASSERT_FALSE(CFxBitmapDeviceImpl::cast(bitmap.get()).isNull());
    EXPECT_FALSE(CFxBitmapDeviceImpl::cast(bitmap.get())->GetViewOption());

    CFxGLDeviceImplPtr gl = CFxGLDeviceImpl::createObject();
    EXPECT_FALSE(gl->GetViewOption());
    gl->SetUsePixelBuffer(true);
    EXPECT_TRUE(gl->GetUsePixelBuffer());
    EXPECT_EQ(gl->GetGLWidget(), nullptr);
    EXPECT_TRUE(CFxBitmapDeviceImpl::cast(gl.get()).isNull());
    // Both devices are let go before odUninitialize. Left to the end of the scope, they would be
    // destroyed after the SDK had shut down.
    gl.release();
    bitmap.release();
    odUninitialize();
}

TEST(RenderLibrary, RegisteredClassesAndCaches) {
    odInitialize(nullptr);
    CFxGeometryClipperImpl::rxInit();
    EXPECT_FALSE(CFxGeometryClipperImpl::createObject().isNull());
    // Registering a class twice is an error and not a counted request, so the single rxUninit
    // below is enough.
    EXPECT_THROW(CFxGeometryClipperImpl::rxInit(), OdError);
    CFxGeometryClipperImpl::rxUninit();

    // The base class is registered first because the view table record class derives from it; the
    // classes are taken down in reverse order for the same reason.
    CFxAbstractViewPE::rxInit();
    CFxAbstractViewportPE::rxInit();
    CFxAbstractViewTableRecordPE::rxInit();
    EXPECT_TRUE(CFxAbstractViewTableRecordPE::desc()->isDerivedFrom(CFxAbstractViewPE::desc()));
    CFxAbstractViewTableRecordPE::rxUninit();
    CFxAbstractViewportPE::rxUninit();
    CFxAbstractViewPE::rxUninit();
    odUninitialize();

    std::unique_ptr<CFxGsModel> model(CreateModel(nullptr));
    model->ReleaseCachedGraphics(nullptr);
    // The call is counted even though it was given no object.
    EXPECT_EQ(model->GetReleaseCount(), 1);

    CFxGLContext::AddCachedTexture();
    CFxGLContext::DeleteTextureCache();
    EXPECT_EQ(CFxGLContext::GetCachedTextureCount(), 0);

    // Start and stop are counted, unlike rxInit above: after two starts the first stop leaves the
    // library running and the second ends it.
    VorselInitialize();
    VorselInitialize();
    VorselUninitialize();
    EXPECT_TRUE(VorselIsInitialized());
    VorselUninitialize();
    EXPECT_FALSE(VorselIsInitialized());
}
