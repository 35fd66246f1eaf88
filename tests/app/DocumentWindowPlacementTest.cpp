// The program's document-manager reactor places the document windows through the main window's
// document-window manager.
#include "CFxDocumentManagerReactorImpl.h"
#include "CFxDocumentWindowManager.h"
#include "CFxWorkspaceImpl.h"

#include "ShellTestSupport.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

namespace {

// Drives the document-manager reactor by hand and checks what becomes of the sub windows in the
// manager's workspace. The fixture builds the window manager on the main window before any
// document exists, and the tests then send the reactor created, activated, cancelled and destroyed
// calls in turn. The results are read from the document window's parent widget and from the
// workspace's list and active sub window.
class PlacementTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        manager = new CFxDocumentWindowManager(&window, false);
        window.resize(900, 700);
        window.show();
    }
    // A document as the document manager makes and activates it.
    CFxDocumentImpl* Create(std::uint16_t number) {
        CFxDocumentImpl* document = AddDocument(number, true);
        reactor.DocumentCreated(document);
        reactor.DocumentActivated(document);
        return document;
    }
    QMdiSubWindow* SubWindowOf(CFxDocument* document) {
        // Null when the document window has no parent or its parent is not a sub window, so a test
        // can assert on it to see whether the window was placed.
        return qobject_cast<QMdiSubWindow*>(document->GetDocumentWindow()->parentWidget());
    }

    OdStaticRxObject<CFxDocumentManagerReactorImpl> reactor;
    CFxDocumentWindowManager* manager = nullptr;
};

TEST_F(PlacementTest, DrawingsOpenAsSubWindowsAndLeaveWithTheirDocuments) {
    std::vector<QWidget*> reported;
    // Connected before the first document, so the empty list checked below covers the activations
    // of both.
    QObject::connect(manager, &CFxDocumentWindowManager::subWindowActivated,
                     [&](QWidget* w) { reported.push_back(w); });
    CFxDocumentImpl* first = Create(1);
    ASSERT_NE(SubWindowOf(first), nullptr);
    EXPECT_TRUE(SubWindowOf(first)->isVisible());
    EXPECT_TRUE(SubWindowOf(first)->isMaximized()) << "the only drawing opens maximized";

    CFxDocumentImpl* second = Create(2);
    EXPECT_TRUE(SubWindowOf(second)->isMaximized()) << "after a maximized one";
    EXPECT_EQ(manager->GetWorkspace()->activeSubWindow(), SubWindowOf(second));
    EXPECT_TRUE(reported.empty()) << "activation by the document manager is not reported back";

    // Taken before the removal, which must detach this widget without deleting it, as its parent
    // is read afterwards.
    QWidget* closed = second->GetDocumentWindow();
    reactor.DocumentDestroyed(second, CFxString());
    EXPECT_EQ(closed->parentWidget(), nullptr);
    EXPECT_EQ(manager->GetWorkspace()->subWindowList().size(), 1);
    reactor.DocumentDestroyed(second, CFxString()); // a second removal finds nothing to do
    EXPECT_EQ(manager->GetWorkspace()->subWindowList().size(), 1);
}

TEST_F(PlacementTest, ACancelledDrawingLeavesNoSubWindow) {
    CFxDocumentImpl* document = AddDocument(1, false);
    reactor.DocumentCreated(document);
    reactor.DocumentCreateCanceled(document);
    reactor.DocumentDestroyed(document, CFxString());
    EXPECT_EQ(document->GetDocumentWindow()->parentWidget(), nullptr);
    // No event loop runs here, so objects passed to deleteLater stay until their deferred deletes
    // are sent by hand; a null receiver means those of every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(manager->GetWorkspace()->subWindowList().isEmpty());
}

} // namespace
