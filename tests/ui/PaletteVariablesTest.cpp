// OPMSTATE and CLISTATE read the main window's properties and command palettes: docked and
// shown, tabbed behind another palette, floating, hidden, and before the window exists.
#include "CFxDockWidgetWin.h"
#include "FxTestProfile.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxHostVariableAccessors.h"
#include "FxMainWindowHooks.h"
#include "FxWaitFor.h"

#include <QWindow>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>

#include <memory>

namespace {
using PaletteProfile = FxTestProfile;

// Supplies the document and profile managers from its own members, so the pointers it hands out
// stay valid for as long as the fixture that holds this object.
class PaletteServices : public FakeSystemServices {
public:
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    FxFakeDocumentManager documents;
    PaletteProfile profile;
};

class PaletteVariablesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        InstallHostVariableImpls();
        SetFxSystemServices(&services);
    }
    void TearDown() override {
        // The window goes first, while the services it was built on are still installed. The hooks
        // are reached through a reference to shared state, so they are put back to their defaults
        // here and do not carry over into the next test.
        window.reset();
        GetFxMainWindowHooks() = FxMainWindowHooks();
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }
    CFxMainWindowImpl& ShowWindow() {
        window = std::make_unique<CFxMainWindowImpl>();
        services.frame = window.get();
        // Palettes show only over a visible main window.
        window->show();
        window->SetUIReady(true);
        return *window;
    }
    // Whether the variable comes to hold the value: the docks report their visibility from the
    // event loop, once the window system has shown them.
    template <class Get> static bool Becomes(Get get, short value) {
        return FxWaitFor([&] { return get() == value; });
    }
    // Looks a dock up by its object name and gives null when there is none. It reads through the
    // window, so ShowWindow must have run before.
    QDockWidget* Palette(const char* name) { return window->findChild<CFxDockWidgetWin*>(name); }

    PaletteServices services;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    std::unique_ptr<CFxMainWindowImpl> window;
};
} // namespace

TEST_F(PaletteVariablesTest, PropertiesPaletteStates) {
    EXPECT_EQ(host.getOPMSTATE(), 0) << "no main window";
    CFxMainWindowImpl& frame = ShowWindow();
    QDockWidget* properties = Palette("PropertyWindow");
    ASSERT_NE(properties, nullptr);
    const auto opmstate = [this] { return host.getOPMSTATE(); };
    EXPECT_TRUE(Becomes(opmstate, 1)) << "docked and shown";

    QWidget* other =
        frame.AddDockWidget(new QLabel, Qt::RightDockWidgetArea, Qt::RightDockWidgetArea, CFxString(u"Tools"),
                            CFxString(u"ToolPalette"), -1, -1, -1, -1, -1, -1, false);
    auto* tools = static_cast<QDockWidget*>(other);
    tools->show();
    // Tabbing puts both docks in one place, and raising the second leaves the properties palette
    // as the covered tab.
    frame.tabifyDockWidget(properties, tools);
    tools->raise();
    EXPECT_TRUE(Becomes(opmstate, 0)) << "tabbed behind another palette";
    // A covered tab still counts as visible to Qt, so isVisible alone could not give the 0 just
    // seen.
    EXPECT_TRUE(properties->isVisible());
    properties->raise();
    EXPECT_TRUE(Becomes(opmstate, 1)) << "its tab chosen again";

    properties->setFloating(true);
    // OPMSTATE was already 1 before the palette floated, so waiting for that value would prove
    // nothing. The test waits until the palette has its own exposed top-level window and then
    // reads the variable once.
    ASSERT_TRUE(FxWaitFor([&] {
        return properties->windowHandle() && properties->windowHandle()->isExposed();
    })) << "the floating palette is not shown";
    EXPECT_EQ(host.getOPMSTATE(), 1) << "floating";
    frame.ShowPropertiesWindow(false);
    EXPECT_TRUE(Becomes(opmstate, 0)) << "hidden";
}

TEST_F(PaletteVariablesTest, CommandWindowState) {
    EXPECT_EQ(host.getCLISTATE(), 0) << "no main window";
    CFxMainWindowImpl& frame = ShowWindow();
    const auto clistate = [this] { return host.getCLISTATE(); };
    // A new main window has its command palette showing without any request, so the first wait
    // needs no ShowCommandWindow call.
    EXPECT_TRUE(Becomes(clistate, 1));
    frame.ShowCommandWindow(false);
    EXPECT_TRUE(Becomes(clistate, 0));
    frame.ShowCommandWindow(true);
    EXPECT_TRUE(Becomes(clistate, 1));
}
