// Palettes in the real main window: state bytes, pinned sizes, tab groups, the visibility rules,
// the command window's close confirmation and the option toolbar.

#include "CFxDockWidgetMac.h"
#include "FxTestProfile.h"
#include "CFxDockWidgetWin.h"
#include "CFxMainWindowImpl.h"
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxOptionToolBar.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxScriptedAnswers.h"

#include "ShellTestSupport.h"
#include "FxWaitFor.h"

#include <QWindow>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QDomDocument>
#include <QDomElement>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>

namespace {

using PaletteProfile = FxTestProfile;

// The services the main window sees in these tests. The frame pointer is null until the fixture
// has built the window, and the profile lives here so that a test can change a preference before
// it builds a window.
class PaletteServices : public ShellServices {
public:
    CFxMainFrame* GetMainFrame() override { return mainFrame; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxMainFrame* mainFrame = nullptr;
    PaletteProfile profile;
};

// Gives each test a new main window over its own services. The window starts hidden, so a test
// that depends on visible palettes calls ShowMain first, and one that depends on a drawing calls
// OpenDocument.
class PaletteTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        paletteServices.host = &hostServices;
        paletteServices.documents.documents = services.documents.documents;
        // The services must be in place before the window is constructed. The frame can only be
        // filled in afterwards, so GetMainFrame still returns null while the constructor runs.
        SetFxSystemServices(&paletteServices);
        main = new CFxMainWindowImpl();
        paletteServices.mainFrame = main;
        main->resize(1000, 700);
    }
    void TearDown() override {
        // The builder and the scripted answers are static and would carry over into the next test.
        // The builder may also hold references to locals of the finished test, so it is dropped
        // before the window is deleted.
        CFxOptionToolBar::SetKeywordActionBuilder(nullptr);
        CFxScriptedAnswers::Clear();
        delete main;
        ShellTest::TearDown();
    }
    void ShowMain() {
        main->show();
        // Waits for the platform to expose the window, since show() alone does not guarantee it. A
        // failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(FxWaitFor([this] { return main->windowHandle()->isExposed(); }));
    }
    // A palette with a plain content widget in the given dock area, hidden.
    CFxDockWidgetWin* AddPalette(const char16_t* name, Qt::DockWidgetArea area) {
        auto* content = new QWidget;
        QWidget* widget = main->AddDockWidget(content, area, Qt::AllDockWidgetAreas, CFxString(name),
                                              CFxString(name), -1, -1, -1, -1, -1, -1, false);
        // Null when the window made another kind of palette, as it does in top-level mode.
        return qobject_cast<CFxDockWidgetWin*>(widget);
    }
    // Delivers the events already posted without waiting for new ones, so a test can look at the
    // state both before and after deferred work.
    void ProcessPosted() { QCoreApplication::sendPostedEvents(); }
    CFxDocumentImpl* OpenDocument() {
        CFxDocumentImpl* document = AddDocument(1, true);
        // The list is taken over again because SetUp took it before this document was added.
        paletteServices.documents.documents = services.documents.documents;
        paletteServices.documents.active = document;
        return document;
    }

    PaletteServices paletteServices;
    CFxMainWindowImpl* main = nullptr;
};

// Takes ints because a value such as 0xC8 does not fit a signed char and would be a narrowing
// error in a braced list of char.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

TEST_F(PaletteTest, StateBytesOfADockedShownTab) {
    ShowMain();
    CFxDockWidgetWin* palette = AddPalette(u"Tools", Qt::LeftDockWidgetArea);
    palette->show();
    ProcessPosted();
    ASSERT_TRUE(palette->IsDockVisible());
    // Set after the posted events have run, so that a pending layout pass does not replace the
    // geometry the saved bytes are compared with.
    palette->setGeometry(10, 20, 300, 200);
    EXPECT_EQ(palette->SaveState(), Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x14, 0x00,
                                           0x00, 0x01, 0x2C, 0x00, 0x00, 0x00, 0xC8, 0x01}));
}

// In the MDI mode the bytes raise the palette that was the shown tab and pin its size for one
// layout pass; whether it shows is the dock layout's own restore.
TEST_F(PaletteTest, RestoringInTheMdiModePinsAndMarksTheShownTab) {
    ShowMain();
    CFxDockWidgetWin* palette = AddPalette(u"Tools", Qt::LeftDockWidgetArea);
    palette->show();
    // Runs the layout work left over from showing, so that the limits checked below come from
    // RestoreState alone.
    ProcessPosted();
    const QByteArray hiddenOnTop = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x14, 0x00,
                                          0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0xB4, 0x01});
    palette->RestoreState(hiddenOnTop);
    EXPECT_TRUE(palette->isVisible()) << "the visible field is not applied";
    EXPECT_TRUE(palette->property("on_top").toBool());
    EXPECT_TRUE(palette->IsDockVisible());
    // Equal minimum and maximum sizes leave the dock layout no choice, which is how the restored
    // 260 by 180 survives the next pass.
    EXPECT_EQ(palette->minimumSize(), QSize(260, 180));
    EXPECT_EQ(palette->maximumSize(), QSize(260, 180));
    // The pin must end by itself here; if it stayed, the user could no longer resize the palette.
    ProcessPosted();
    EXPECT_EQ(palette->minimumSize(), QSize(0, 0)) << "event 1273 gives the limits back";
    EXPECT_EQ(palette->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// Bytes cut short, as from a damaged UI-state file, change nothing.
TEST_F(PaletteTest, ShortStateBytesChangeNothing) {
    ShowMain();
    CFxDockWidgetWin* palette = AddPalette(u"Tools", Qt::LeftDockWidgetArea);
    palette->show();
    ProcessPosted();
    const QSize size = palette->size();
    QByteArray bytes = Bytes({0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x01,
                              0x2C, 0x00, 0x00, 0x00, 0xC8, 0x01});
    // A whole state has 19 bytes. The lengths cover no data, a single byte, a cut in the middle
    // and a state just one byte short.
    for (const int length : {0, 1, 10, 18}) {
        palette->RestoreState(bytes.left(length));
        EXPECT_FALSE(palette->isFloating()) << length;
        // An invalid property means that it was never set at all, which is stricter than testing
        // for false.
        EXPECT_FALSE(palette->property("on_top").isValid()) << length;
        EXPECT_EQ(palette->size(), size) << length;
        EXPECT_EQ(palette->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << length;
    }
}

TEST_F(PaletteTest, InvalidSizesAreIgnored) {
    CFxDockWidgetWin* palette = AddPalette(u"Tools", Qt::LeftDockWidgetArea);
    palette->SetMinimumSize(50, 40);
    // One negative side drops the whole call: the minimum stays 50 by 40 and does not become 50 by
    // 10. In the same way the valid 400 of the next call is not used.
    palette->SetMinimumSize(-1, 10);
    palette->SetMaximumSize(400, -5);
    palette->PinSize(-1, -1);
    EXPECT_EQ(palette->minimumSize(), QSize(50, 40));
    EXPECT_EQ(palette->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// Two palettes shown in one area become a tab group of one size; hiding one leaves the other
// alone in the area.
TEST_F(PaletteTest, PalettesOfOneAreaTabifyAtOneSize) {
    OpenDocument();
    ShowMain();
    CFxDockWidgetWin* first = AddPalette(u"First", Qt::LeftDockWidgetArea);
    CFxDockWidgetWin* second = AddPalette(u"Second", Qt::LeftDockWidgetArea);
    first->show();
    ProcessPosted();
    // The lists keep each signal in order, so a signal sent twice fails the comparison just as a
    // missing one does.
    std::vector<bool> firstTabbed, secondTabbed;
    QObject::connect(first, &CFxDockWidgetWin::tabified, [&](bool on) { firstTabbed.push_back(on); });
    QObject::connect(second, &CFxDockWidgetWin::tabified, [&](bool on) { secondTabbed.push_back(on); });
    // No events are processed before the checks, so the tab group and the common size must be
    // complete when show() returns.
    second->show();
    EXPECT_EQ(firstTabbed, std::vector<bool>{true});
    EXPECT_EQ(secondTabbed, std::vector<bool>{true});
    EXPECT_EQ(second->size(), first->size());
    EXPECT_EQ(main->tabifiedDockWidgets(second), QList<QDockWidget*>{first});

    // Lets late work from the tabbing finish before the lists are cleared; otherwise its signals
    // could be taken for those of the hide.
    ProcessPosted();
    firstTabbed.clear();
    secondTabbed.clear();
    second->hide();
    // Both palettes are told, the hidden one and the one left behind, because a single palette is
    // no longer a tab group.
    EXPECT_EQ(firstTabbed, std::vector<bool>{false});
    EXPECT_EQ(secondTabbed, std::vector<bool>{false});
}

TEST_F(PaletteTest, ShowingWaitsForTheMainWindowAndTheMouse) {
    CFxDockWidgetWin* palette = AddPalette(u"Tools", Qt::LeftDockWidgetArea);
    palette->show();
    EXPECT_FALSE(palette->isVisible()) << "the main window is still hidden";

    ShowMain();
    // Asks again instead of counting on the request made while the window was hidden.
    palette->show();
    ASSERT_TRUE(palette->isVisible());
    // The last button argument is the state after the event: left is held after the press, and no
    // button after the release below.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(main, &press);
    palette->hide();
    EXPECT_TRUE(palette->isVisible()) << "nothing changes while the button is held";
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(main, &release);
    palette->hide();
    EXPECT_FALSE(palette->isVisible());
}

// One way of closing the command window: the situation, the scripted answer and whether the
// palette ends up closed.
struct CloseCase {
    const char* name;
    bool document;
    bool lisp;
    int answer; // QMessageBox::Yes or No; 0 for no question
    bool closed;
};

TEST_F(PaletteTest, ClosingTheCommandWindowAsksFirst) {
    // The question comes only with an active drawing and no LISP running. The first two cases try
    // both answers to it; the other two take away one condition each.
    const CloseCase cases[] = {
        {"No keeps it open", true, false, QMessageBox::No, false},
        {"Yes closes it", true, false, QMessageBox::Yes, true},
        {"LISP running: no question", true, true, 0, true},
        {"no drawing: no question", false, false, 0, true},
    };
    ShowMain();
    CFxDockWidgetWin* palette = AddPalette(u"CommandWindow", Qt::LeftDockWidgetArea);
    palette->setWindowTitle("Command Line");
    CFxDocumentImpl* document = OpenDocument();
    for (const CloseCase& c : cases) {
        paletteServices.printed.clear();
        // The document itself stays open; only the active one is taken away, and that alone must
        // suppress the question.
        paletteServices.documents.active = c.document ? document : nullptr;
        // A LISP token on the command stack stands for a running expression. It is popped at the
        // end of the case so that the next one starts with the stack as it was.
        if (c.lisp)
            document->GetFxCommandContext()->PushCommandToken(
                CFxCommandToken(CFxString(u"(princ)"), nullptr, CFxCommandToken::kLISP));
        palette->show();
        ASSERT_TRUE(palette->isVisible()) << c.name;
        // Where no question is expected, a No is queued all the same. A question asked by mistake
        // would use it up, so the palette would stay open and Pending would be 0 instead of 1.
        CFxScriptedAnswers::Push(c.answer ? c.answer : QMessageBox::No);
        EXPECT_EQ(palette->close(), c.closed) << c.name;
        EXPECT_EQ(CFxScriptedAnswers::Pending(), c.answer ? 0 : 1) << c.name;
        EXPECT_EQ(palette->isVisible(), !c.closed) << c.name;
        // The message uses the window title and not the name "CommandWindow", and a refused close
        // prints nothing.
        EXPECT_EQ(paletteServices.printed, c.closed
                                               ? std::vector<std::string>{"\"Command Line\" palette closed\n"}
                                               : std::vector<std::string>())
            << c.name;
        // Throws away the unused No, which would otherwise answer the question of a later case.
        CFxScriptedAnswers::Clear();
        if (c.lisp)
            document->GetFxCommandContext()->PopCommandToken();
    }
}

TEST_F(PaletteTest, OtherPalettesCloseWithoutAsking) {
    ShowMain();
    // With a drawing active the command window would ask, so only the palette's identity can
    // explain the missing question.
    OpenDocument();
    CFxDockWidgetWin* palette = AddPalette(u"Tools", Qt::LeftDockWidgetArea);
    palette->show();
    EXPECT_TRUE(palette->close());
    EXPECT_EQ(paletteServices.printed, std::vector<std::string>{"\"Tools\" palette closed\n"});
}

// The toggle action asks the palette: unchecking it closes through the confirmation.
TEST_F(PaletteTest, ToggleActionShowsAndClosesThroughTheConfirmation) {
    ShowMain();
    OpenDocument();
    CFxDockWidgetWin* palette = AddPalette(u"CommandWindow", Qt::LeftDockWidgetArea);
    QAction* toggle = palette->GetToggleViewAction();
    ASSERT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_TRUE(palette->isVisible());
    CFxScriptedAnswers::Push(QMessageBox::No);
    // A trigger flips the check mark before the palette is asked, so a No has to leave the palette
    // open although the action was just unchecked.
    toggle->trigger();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(CFxScriptedAnswers::Pending(), 0);
    CFxScriptedAnswers::Push(QMessageBox::Yes);
    // Makes sure that the next trigger unchecks, whatever state the refused close left. setChecked
    // does not emit triggered, so it asks nothing itself.
    toggle->setChecked(true);
    toggle->trigger();
    EXPECT_FALSE(palette->isVisible());
}

// In top-level mode the palettes are windows of their own: the bytes place, size and show them,
// but only once the user interface is ready.
TEST_F(PaletteTest, TopLevelPalettesRestoreFullyOnceTheInterfaceIsReady) {
    // The mode has to be set before the window is built, so the window from SetUp is replaced.
    // Both main and mainFrame must point to the new one: TearDown deletes main, and the old frame
    // is gone.
    delete main;
    paletteServices.profile.preferences.GetSystemPreferences()->SetTopLevelMode(true);
    main = new CFxMainWindowImpl();
    paletteServices.mainFrame = main;
    auto* palette = qobject_cast<CFxDockWidgetMac*>(
        main->AddDockWidget(new QWidget, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas, CFxString(u"Tools"),
                            CFxString(u"Tools"), -1, -1, -1, -1, -1, -1, false));
    // Fails if the new window ignored the mode and made an ordinary docked palette.
    ASSERT_NE(palette, nullptr);
    // Closing a palette that is a window of its own must not end the application when it is the
    // last one open.
    EXPECT_FALSE(palette->testAttribute(Qt::WA_QuitOnClose));
    const QByteArray shown = Bytes({0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00,
                                    0x01, 0x2C, 0x00, 0x00, 0x00, 0xC8, 0x00});
    palette->RestoreState(shown);
    // The size is applied at once; only showing waits for the interface.
    EXPECT_EQ(palette->size(), QSize(300, 200));
    EXPECT_FALSE(palette->isVisible()) << "not before the interface is ready";
    ShowMain();
    main->SetUIReady(true);
    // The same bytes are restored a second time, now with the interface ready, so the difference
    // in the result comes from that alone.
    palette->RestoreState(shown);
    EXPECT_TRUE(palette->isVisible());
    // geometry() leaves out the window frame, unlike pos(), so the check does not depend on the
    // height of a title bar.
    EXPECT_EQ(palette->geometry().topLeft(), QPoint(10, 20)) << "its own area, without the frame";

    QAction* toggle = palette->GetToggleViewAction();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->text(), "Tools");
    toggle->trigger();
    EXPECT_FALSE(palette->isVisible());
}

// Keyword actions as the UI layer would build them.
QList<QAction*> Keywords(int count) {
    QList<QAction*> actions;
    for (int i = 0; i < count; ++i)
        actions << new QAction(QStringLiteral("Option%1").arg(i), nullptr);
    return actions;
}

class OptionToolBarTest : public PaletteTest {
protected:
    // Installs a builder that offers the given number of options; zero makes it return false, the
    // case without options. The count is captured by value because the builder outlives this call.
    // TearDown of the base fixture removes it.
    void SetKeywords(int count) {
        CFxOptionToolBar::SetKeywordActionBuilder([count](QList<QAction*>& actions, bool) {
            actions << Keywords(count);
            return count > 0;
        });
    }
};

TEST_F(OptionToolBarTest, AttachedBarShowsButtonsOrTheLabel) {
    ShowMain();
    CFxOptionToolBar bar;
    CFxDockWidgetWin* palette = AddPalette(u"OptionToolBar", Qt::TopDockWidgetArea);
    // The bar is a local while the palette lives until TearDown, so the test takes the bar out
    // again at its end, before the bar is destroyed.
    palette->SetContentWidget(&bar);
    bar.AttachToPalette(palette);
    EXPECT_FALSE(bar.IsStandalone());
    ASSERT_NE(bar.GetLabel(), nullptr);
    EXPECT_EQ(bar.GetLabel()->text(), "No command options available");
    palette->show();

    SetKeywords(3);
    bar.UpdateOptions();
    EXPECT_EQ(bar.ShownActions().size(), 3);
    EXPECT_FALSE(bar.GetLabel()->isVisible());

    SetKeywords(0);
    bar.UpdateOptions();
    EXPECT_TRUE(bar.ShownActions().isEmpty());
    EXPECT_TRUE(bar.GetLabel()->isVisible());
    // The palette must have room for the whole label plus 20 pixels: a label 180 wide needs a
    // minimum width of 200.
    EXPECT_EQ(palette->minimumWidth(), bar.GetLabel()->sizeHint().width() + 20);
    EXPECT_EQ(palette->minimumHeight(), 30);
    palette->SetContentWidget(nullptr);
}

// A script changes the prompt thousands of times without the event loop running: the bar must
// keep its buttons instead of making new ones that wait for deletion, and a button still runs the
// keyword of the current prompt, also when that keyword changes the prompt again.
TEST_F(OptionToolBarTest, ChangingPromptsReuseTheButtons) {
    ShowMain();
    CFxOptionToolBar bar;
    CFxDockWidgetWin* palette = AddPalette(u"OptionToolBar", Qt::TopDockWidgetArea);
    palette->SetContentWidget(&bar);
    bar.AttachToPalette(palette);
    palette->show();
    // Counted first because the bar may already hold tool buttons of its own that are not options.
    const int before = bar.findChildren<QToolButton*>().size();
    for (int i = 0; i < 200; ++i) {
        // Cycles through 0, 1 and 2 options, so two extra buttons are enough for any prompt. New
        // buttons for each update would add up to 199 over the 200 rounds, as no event loop runs
        // to delete them.
        SetKeywords(i % 3);
        bar.UpdateOptions();
    }
    EXPECT_LE(bar.findChildren<QToolButton*>().size(), before + 2);
    int runs = 0;
    // Makes a new action on each update, so the bar has to move its existing button over to
    // another keyword.
    CFxOptionToolBar::SetKeywordActionBuilder([&](QList<QAction*>& actions, bool) {
        auto* keyword = new QAction(QStringLiteral("Undo"), nullptr);
        QObject::connect(keyword, &QAction::triggered, [&] {
            ++runs;
            bar.UpdateOptions(); // the next prompt replaces this keyword while it runs
        });
        actions << keyword;
        return true;
    });
    bar.UpdateOptions();
    ASSERT_EQ(bar.ShownActions().size(), 1);
    EXPECT_EQ(bar.ShownActions().front()->text(), "Undo");
    // The first trigger replaces the keyword in the middle of its own run. The second must reach
    // the replacement, and each must run exactly one keyword, which gives 2.
    bar.ShownActions().front()->trigger();
    bar.ShownActions().front()->trigger();
    EXPECT_EQ(runs, 2);
    palette->SetContentWidget(nullptr);
}

TEST_F(OptionToolBarTest, AHiddenAttachedBarComesBackWithItsPalette) {
    ShowMain();
    CFxOptionToolBar bar;
    CFxDockWidgetWin* palette = AddPalette(u"OptionToolBar", Qt::TopDockWidgetArea);
    palette->SetContentWidget(&bar);
    bar.AttachToPalette(palette);
    palette->show();
    // Showing a workspace's toolbars hides every toolbar of the window, this one too.
    bar.hide();
    SetKeywords(2);
    bar.UpdateOptions();
    // It shows from the event loop, so that a relayout of the docks never runs inside a caller's.
    EXPECT_TRUE(bar.isHidden());
    // Runs the event loop until the deferred show has taken place.
    EXPECT_TRUE(FxWaitFor([&] { return bar.isVisible(); }));
    EXPECT_EQ(bar.ShownActions().size(), 2);
    palette->hide();
    // Hiding the palette makes the bar invisible but does not set its own hidden flag. The bar is
    // hidden explicitly so that isHidden() can tell whether the update tried to show it.
    bar.hide();
    bar.UpdateOptions();
    // Gives a deferred show the chance to run; without this the check would pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.isHidden()) << "not while its palette is closed";
    palette->SetContentWidget(nullptr);
}

TEST_F(OptionToolBarTest, OrientationFollowsTheAreaAndFloatingLimitsTheHeight) {
    CFxOptionToolBar bar;
    CFxDockWidgetWin* palette = AddPalette(u"OptionToolBar", Qt::TopDockWidgetArea);
    palette->SetContentWidget(&bar);
    bar.AttachToPalette(palette);
    // The handlers are called directly, so no real docking or shown window is needed.
    bar.OnLocationChanged(Qt::LeftDockWidgetArea);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    bar.OnLocationChanged(Qt::TopDockWidgetArea);
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    // True means floating, where the height is held to 30; docking again must lift the limit, or a
    // bar at the side could not grow downwards.
    bar.OnTopLevelChanged(true);
    EXPECT_EQ(palette->maximumHeight(), 30);
    bar.OnTopLevelChanged(false);
    EXPECT_EQ(palette->maximumHeight(), QWIDGETSIZE_MAX);
    palette->SetContentWidget(nullptr);
}

TEST_F(OptionToolBarTest, StandaloneBoxFitsTheListAndHidesWithoutOptions) {
    ShowMain();
    QDockWidget box(QStringLiteral("Options"), main);
    box.setObjectName(QStringLiteral("OptionsWidget"));
    // The bar is never attached to a palette, so it controls the box around it. The box owns it
    // through setWidget, which is why nothing deletes it here.
    auto* bar = new CFxOptionToolBar(&box);
    box.setWidget(bar);
    SetKeywords(3);
    bar->UpdateOptions();
    // The test never shows the box; UpdateOptions must do so when there are options, and hide it
    // again below when there are none.
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->ShownActions().size(), 3);
    // With both limits at the size hint the box fits the list exactly and cannot be resized.
    EXPECT_EQ(box.minimumSize(), bar->sizeHint());
    EXPECT_EQ(box.maximumSize(), bar->sizeHint());
    SetKeywords(0);
    bar->UpdateOptions();
    EXPECT_FALSE(box.isVisible());
}

} // namespace

namespace {

// A workspace's palette records bind to the live palettes by name: a name listed twice binds both
// records and the later one's flags win when applied; a palette made later gets a record of its
// own; a palette that goes leaves its records unbound.
TEST_F(PaletteTest, DockableWindowRecordsFollowTheLivePalettes) {
    CFxDockWidgetWin* layers = AddPalette(u"Layers", Qt::LeftDockWidgetArea);
    ShowMain();
    layers->show();
    // The numbers are Qt dock area flags: 3 is left and right, 6 is right and top. The second
    // record has no "visible" attribute, which counts as hidden.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray(R"(<dockable_windows>
        <window object_name="Layers" available_orientations="3" dockable="1" visible="1"/>
        <window object_name="Layers" available_orientations="6"/>
      </dockable_windows>)")));
    CFxUIDockableWindowCollectionImpl windows;
    windows.ReadXml(document.documentElement());
    ASSERT_EQ(windows.GetCount(), 2);
    EXPECT_EQ(windows.GetItem(0)->GetPalette(), static_cast<CFxDockWidgetImpl*>(layers));
    EXPECT_EQ(windows.GetItem(1)->GetPalette(), static_cast<CFxDockWidgetImpl*>(layers));
    EXPECT_EQ(windows.GetItem(0)->GetName().toUtf8(), "Layers");
    // Applied in list order: the first record shows the palette, then the second hides it and
    // replaces the allowed areas instead of adding to them.
    windows.GetItem(0)->ApplyToDockWidget();
    EXPECT_TRUE(layers->isVisible());
    windows.GetItem(1)->ApplyToDockWidget();
    EXPECT_FALSE(layers->isVisible()); // no "visible": hidden
    EXPECT_EQ(layers->allowedAreas(), Qt::RightDockWidgetArea | Qt::TopDockWidgetArea);

    CFxDockWidgetWin* blocks = AddPalette(u"Blocks", Qt::RightDockWidgetArea);
    blocks->show();
    // The XML knows no "Blocks", so this adds a record filled from the live palette: visible, and
    // allowed in all four areas, 1 + 2 + 4 + 8 = 15.
    windows.SyncWithDockWidgets();
    CFxUIDockableWindowImpl* made = windows.FindByObjectName(CFxString("Blocks"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(made->GetAvailableOrientations(), 15);
    EXPECT_EQ(made->GetOrientation(), 16);
    blocks->hide();
    // Carries the palette's present visibility back into its record, so that the record no longer
    // says shown.
    windows.CaptureVisibility();
    EXPECT_FALSE(made->IsVisible());

    // Taken out of the window first, then deleted. The record itself outlives the palette, so its
    // pointer must be cleared, and applying it afterwards must do nothing.
    main->RemoveDockWidget(blocks);
    delete blocks;
    EXPECT_EQ(made->GetPalette(), nullptr);
    made->ApplyToDockWidget(); // nothing to apply to
}

} // namespace
