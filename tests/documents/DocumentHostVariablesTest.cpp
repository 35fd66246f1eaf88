// Host variables of the active document on real documents: its number (ACTDB, which also switches
// documents), its maximized viewport and its reference-edit name.

#include "CFxDatabaseHistory.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxRefEditHistory.h"
#include "CommandParserFixture.h"
#include "EditorReactorServices.h"
#include "FxHostVariableAccessors.h"
#include "OdEditorImpl.h"
#include "OdEditorReactor.h"

namespace {
// Writes "will NAME" and "changed NAME" with the active document's number at that moment.
class ActiveDocumentTrace : public OdEditorReactor {
public:
    explicit ActiveDocumentTrace(FxFakeDocumentManager& manager) : m_manager(manager) {}
    void sysVarWillChange(OdDbDatabase* db, const OdString& name) override { Note("will", db, name); }
    void sysVarChanged(OdDbDatabase* db, const OdString& name) override { Note("changed", db, name); }
    std::vector<std::string> trace;

private:
    void Note(const char* what, OdDbDatabase* db, const OdString& name) {
        // Read when the notification arrives, so the text shows whether the switch had happened by
        // then; -1 stands for no active document.
        const int active = m_manager.active ? m_manager.active->GetFxNumber() : -1;
        // The word "drawing" is added only when a database came with the notification, so an entry
        // without it proves a null one was passed.
        trace.push_back(std::string(what) + " " + name.toUtf8() + (db ? " drawing" : "") + " active " +
                        std::to_string(active));
    }
    // Held by reference, so the manager must outlive the trace.
    FxFakeDocumentManager& m_manager;
};

class DocumentHostVariablesTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        InstallHostVariableImpls();
        services.host = &host;
        SetFxSystemServices(&services);
    }
    void TearDown() override {
        // The base tear-down runs while the services are still installed, so what it takes down
        // can still reach them.
        CommandParserTest::TearDown();
        SetFxSystemServices(nullptr);
    }
    // A document with a drawing and the number, listed by the manager.
    CFxDocumentImpl* Open(std::uint16_t number) {
        // Listing is not activating: a test that needs an active document sets manager.active
        // itself.
        CFxDocumentImpl* d = ReadyDocument();
        d->SetFxNumber(number);
        services.manager.documents.push_back(d);
        return d;
    }
    static CFxDatabaseImpl* Drawing(CFxDocumentImpl* d) {
        return static_cast<CFxDatabaseImpl*>(d->GetFxDatabase());
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    EditorReactorServices services;
};
} // namespace

// With no active document the getters fall back to -1, 0 or an empty name and the setters refuse.
// Opening a document without activating it leaves ACTDB at -1, so the list alone does not count.
TEST_F(DocumentHostVariablesTest, WithoutADocument) {
    EXPECT_EQ(host.getACTDB(), -1);
    EXPECT_FALSE(host.setACTDB(0));
    EXPECT_EQ(host.getVPMAXIMIZEDSTATE(), 0);
    EXPECT_EQ(host.getREFEDITNAME(), OdString());
    EXPECT_FALSE(host.setREFEDITNAME(OdString("BLK")));
    EXPECT_EQ(host.getDIMFIT(), 0);
    EXPECT_FALSE(host.setDIMFIT(2));

    Open(0);
    EXPECT_EQ(host.getACTDB(), -1) << "a document, none active";
}

// Setting ACTDB activates the document of that number between ACTDB's two notifications, also when
// it is active already; a number no document has changes nothing and is not announced.
TEST_F(DocumentHostVariablesTest, ActiveDocumentNumberSwitchesDocuments) {
    CFxDocumentImpl* first = Open(0);
    CFxDocumentImpl* second = Open(3);
    services.manager.active = first;
    EXPECT_EQ(host.getACTDB(), 0);

    OdStaticRxObject<ActiveDocumentTrace> trace(services.manager);
    odedEditor()->addReactor(&trace);
    // Opens an undo record on the drawing being left, so a change the switch recorded there would
    // show up in hasUndo.
    Drawing(first)->startUndoRecord();
    EXPECT_TRUE(host.setACTDB(3));
    EXPECT_EQ(services.manager.active, second);
    EXPECT_EQ(host.getACTDB(), 3);
    EXPECT_TRUE(host.setACTDB(3));
    // The first pair goes from 0 to 3, the second stays at 3. No entry contains "drawing", so
    // ACTDB is announced without a database.
    EXPECT_EQ(trace.trace, (std::vector<std::string>{"will ACTDB active 0", "changed ACTDB active 3",
                                                     "will ACTDB active 3", "changed ACTDB active 3"}));
    EXPECT_FALSE(Drawing(first)->hasUndo()) << "a switch of documents is not undone";

    trace.trace.clear();
    // The two documents have the numbers 0 and 3, so neither 1 nor -1 finds one.
    EXPECT_FALSE(host.setACTDB(1));
    EXPECT_FALSE(host.setACTDB(-1));
    EXPECT_EQ(services.manager.active, second);
    EXPECT_TRUE(trace.trace.empty());
    // The trace lives on the stack and must leave the editor's list before it is destroyed.
    odedEditor()->removeReactor(&trace);
}

TEST_F(DocumentHostVariablesTest, MaximizedViewportOfTheActiveDocument) {
    CFxDocumentImpl* d = Open(0);
    services.manager.active = d;
    auto* device = dynamic_cast<CFxDisplayDeviceImpl*>(d->GetFxDisplayDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(host.getVPMAXIMIZEDSTATE(), 0);
    CFxView* view = reinterpret_cast<CFxView*>(&host); // only its presence counts
    device->SetMaximizedView(view);
    EXPECT_EQ(host.getVPMAXIMIZEDSTATE(), 1);
    device->DestroyLayout();
    EXPECT_EQ(host.getVPMAXIMIZEDSTATE(), 0) << "the layout's views went with it";
    device->SetMaximizedView(view);
    // The viewport is still set on the device, so the 0 below comes from having no active
    // document.
    services.manager.active = nullptr;
    EXPECT_EQ(host.getVPMAXIMIZEDSTATE(), 0);
}

TEST_F(DocumentHostVariablesTest, ReferenceEditNameAndDimfitOfTheActiveDrawing) {
    CFxDocumentImpl* d = Open(0);
    CFxDocumentImpl* other = Open(1);
    services.manager.active = d;
    EXPECT_TRUE(host.setREFEDITNAME(OdString("BLK")));
    EXPECT_EQ(host.getREFEDITNAME(), OdString("BLK"));
    EXPECT_TRUE(host.setDIMFIT(1));
    EXPECT_EQ(Drawing(d)->dimfit(), 1);
    services.manager.active = other;
    EXPECT_EQ(host.getREFEDITNAME(), OdString());
    // 3 is neither the 0 returned without a document nor the 1 just set, so it was read from the
    // other drawing.
    EXPECT_EQ(host.getDIMFIT(), 3);
    // Looks into the first drawing's own history while the other document is active: the name
    // stayed with its drawing.
    auto* refEdit =
        dynamic_cast<CFxRefEditHistory*>(Drawing(d)->GetDatabaseHistory()->GetHistory(CFxString("REFEDIT")));
    ASSERT_NE(refEdit, nullptr);
    EXPECT_EQ(refEdit->GetRefEditName(), OdString("BLK"));
}
