// The main window's state as the UI manager keeps it (keys in a real settings file, the saved
// geometry read and pulled onto a screen, clean screen) and the main-window toolbars it builds from
// the model (default layout by dock rows, allowed areas, the Tool Matrix in top-level mode, the
// workspace's list, rebuilding and removing run-time toolbars).
#include "ToolbarFixture.h"

#include "CFxDockWidgetWin.h"
#include "CFxDocumentWindowManager.h"
#include "CFxSettingsImpl.h"
#include "CFxToolBarImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxSavedGeometry.h"
#include "FxSettledWidgets.h"
#include "FxWaitFor.h"
#include "MemorySettings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const CFxString kWindow("window");

class MainWindowStateTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // A palette of the main window, docked at the bottom.
    CFxDockWidgetWin* AddPalette(const char* name) {
        auto* palette = new CFxDockWidgetWin(&window);
        palette->SetName(CFxString(name));
        palette->setWidget(new QWidget);
        window.addDockWidget(Qt::BottomDockWidgetArea, palette);
        return palette;
    }
    void Show() {
        window.resize(900, 700);
        window.show();
        ASSERT_TRUE(FxWaitFor(FxSettledWidgets(&window)));
    }
    QString StorePath() const { return folder.filePath("profile.xml"); }
    // The layout bytes the manager holds, as it would save them.
    QByteArray HeldLayout() {
        MemorySettings probe;
        probe.Open();
        ui.SaveMainWindowLayout(&probe, CFxString());
        return probe.GetBytes(kWindow, CFxString("layout"));
    }
    CFxToolBarImpl* Toolbar(const char* uid) {
        return window.findChild<CFxToolBarImpl*>(QString("Main_") + uid);
    }

    QTemporaryDir folder;
};

// Saving writes "dockwidgets" only with palette states and always "toolbars"; reading drops the
// empty last name of "dockwidgets", keeps a state whose key is missing and reads an empty
// "toolbars" as one empty name.
TEST_F(MainWindowStateTest, StateKeysRoundTripThroughTheProfileFile) {
    {
        CFxSettingsImpl store(1, StorePath(), false);
        store.Open();
        ui.SaveWindowState(&store);
        EXPECT_FALSE(store.Contains(kWindow, CFxString("dockwidgets")));
        EXPECT_TRUE(store.Contains(kWindow, CFxString("toolbars")));
        EXPECT_EQ(store.GetString(kWindow, CFxString("toolbars")).toQString(), "");
        store.Close();
    }
    CFxDockWidgetWin* properties = AddPalette("PropertyWindow");
    CFxDockWidgetWin* command = AddPalette("CommandWindow");
    Show();
    ui.CaptureWindowLayout();
    {
        CFxSettingsImpl store(1, StorePath(), false);
        store.Open();
        ui.SaveWindowState(&store);
        store.Close();
    }
    CFxSettingsImpl store(1, StorePath(), false);
    store.Open();
    EXPECT_EQ(store.GetString(kWindow, CFxString("dockwidgets")).toQString(),
              "CommandWindow|PropertyWindow|");
    CFxUIImpl other;
    other.RestoreWindowState(&store);
    EXPECT_TRUE(other.IsFloatingToolbar(CFxString("")));
    EXPECT_TRUE(other.RestoreDockWidget(properties));
    EXPECT_TRUE(other.RestoreDockWidget(command));

    // A listed palette whose own key is gone keeps the state held before.
    store.RemoveKey(kWindow, CFxString("PropertyWindow"));
    store.SetString(kWindow, CFxString("dockwidgets"), CFxString("PropertyWindow|Gone|"));
    other.RestoreWindowState(&store);
    EXPECT_TRUE(other.RestoreDockWidget(properties));
    store.Close();
}

// The layout is kept per main customization file, whose path becomes one group name under
// "window"; a file never saved before starts from the general layout.
TEST_F(MainWindowStateTest, TwoMainCustomizationFilesKeepTheirOwnLayouts) {
    const CFxString one("/home/user/UI/one.xml"), two("/home/user/UI/two.xml");
    {
        CFxSettingsImpl store(1, StorePath(), false);
        store.Open();
        store.SetBytes(kWindow, CFxString("layout"), "A");
        ui.RestoreMainWindowLayout(&store, one);
        ui.SaveMainWindowLayout(&store, one);
        store.SetBytes(kWindow, CFxString("layout"), "B");
        ui.RestoreMainWindowLayout(&store, two);
        EXPECT_EQ(HeldLayout(), "B");
        ui.SaveMainWindowLayout(&store, two);
        EXPECT_EQ(store.GetChildGroups(kWindow).size(), 2u);
        store.Close();
    }
    CFxSettingsImpl store(1, StorePath(), false);
    store.Open();
    ui.RestoreMainWindowLayout(&store, one);
    EXPECT_EQ(HeldLayout(), "A");
    ui.RestoreMainWindowLayout(&store, two);
    EXPECT_EQ(HeldLayout(), "B");
    ui.RestoreMainWindowLayout(&store, CFxString("/never/saved.xml"));
    EXPECT_EQ(HeldLayout(), "B") << "the general layout, last written with two";
    store.Close();
}

QByteArray GeometryBytes(quint32 magic, quint16 major, bool complete) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << magic << major << quint16(0);
    if (!complete)
        return bytes;
    out << QRect(10, 20, 300, 200) << QRect(12, 40, 296, 180) << qint32(1) << quint8(2) << quint8(0);
    if (major >= 2)
        out << qint32(1920);
    if (major >= 3)
        out << QRect(12, 40, 296, 180);
    return bytes;
}

TEST(SavedGeometryTest, ReadsTheVersionsThisQtWritesAndRefusesOthers) {
    QWidget widget;
    widget.setGeometry(30, 40, 320, 240);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
    };
    const Case cases[] = {
        {"this Qt's own", widget.saveGeometry(), true},
        {"version 1", GeometryBytes(0x1D9D0CB, 1, true), true},
        {"version 2", GeometryBytes(0x1D9D0CB, 2, true), true},
        {"version 4", GeometryBytes(0x1D9D0CB, 4, true), false},
        {"other magic", GeometryBytes(0x1D9D0CC, 1, true), false},
        {"cut after the header", GeometryBytes(0x1D9D0CB, 3, false), false},
        {"three bytes", QByteArray("\x01\xD9\xD0", 3), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) {
        FxSavedGeometry geometry;
        EXPECT_EQ(FxReadSavedGeometry(c.bytes, geometry), c.read) << c.name;
    }
    FxSavedGeometry own;
    ASSERT_TRUE(FxReadSavedGeometry(widget.saveGeometry(), own));
    EXPECT_EQ(own.normal, QRect(30, 40, 320, 240));
    FxSavedGeometry old;
    ASSERT_TRUE(FxReadSavedGeometry(GeometryBytes(0x1D9D0CB, 1, true), old));
    EXPECT_EQ(old.frame, QRect(10, 20, 300, 200));
    EXPECT_EQ(old.screen, 1);
    EXPECT_TRUE(old.maximized);
    EXPECT_FALSE(old.fullScreen);
}

TEST(SavedGeometryTest, WindowsOffTheirScreenArePulledBack) {
    const QVector<QRect> two = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    const QVector<QRect> one = {QRect(0, 0, 1600, 1000)};
    const QSize hint(640, 480);
    struct Case {
        const char* name;
        QVector<QRect> screens;
        QRect frame;
        int screen;
        QRect fittedFrame;
        QRect fittedNormal;
    };
    const Case cases[] = {
        {"on its screen", two, QRect(100, 100, 800, 600), 0, QRect(100, 100, 800, 600),
         QRect(100, 100, 800, 600)},
        {"on the second screen", two, QRect(1700, 50, 800, 600), 1, QRect(1700, 50, 800, 600),
         QRect(1700, 50, 800, 600)},
        {"second screen gone", one, QRect(1700, 50, 800, 600), 1, QRect(800, 50, 800, 600),
         QRect(800, 50, 800, 600)},
        {"above the top", one, QRect(100, -300, 800, 200), 0, QRect(100, 0, 800, 200),
         QRect(100, 20, 800, 200)},
        {"left of the screen", one, QRect(-900, 100, 800, 600), 0, QRect(0, 100, 800, 600),
         QRect(0, 100, 800, 600)},
        {"invalid rectangles", one, QRect(), 0, QRect(QPoint(0, 0), hint), QRect(QPoint(0, 20), hint)},
    };
    for (const Case& c : cases) {
        FxSavedGeometry geometry;
        geometry.frame = c.frame;
        geometry.normal = c.frame;
        geometry.screen = c.screen;
        FxFitSavedGeometry(geometry, c.screens, 0, hint);
        EXPECT_EQ(geometry.frame, c.fittedFrame) << c.name;
        EXPECT_EQ(geometry.normal, c.fittedNormal) << c.name;
    }
}

// A resized window comes back; bad geometry bytes are ignored, but the layout is still applied.
TEST_F(MainWindowStateTest, GeometryAndLayoutComeBack) {
    AddToolbar(AddGroup("Main"), "draw", {"LINE"});
    ui.CreateMainWindowToolbars(&window);
    CFxToolBarImpl* draw = Toolbar("draw");
    ASSERT_NE(draw, nullptr);
    window.addToolBar(Qt::BottomToolBarArea, draw);
    Show();
    window.setGeometry(120, 90, 700, 500);
    ASSERT_TRUE(FxWaitFor(FxSettledWidgets(&window)));
    ui.CaptureWindowLayout();
    ui.SaveMainWindowGeometry();
    const QRect saved = window.geometry();

    window.setGeometry(300, 300, 400, 300);
    window.addToolBar(Qt::TopToolBarArea, draw);
    ui.RestoreMainWindowGeometry();
    FxWaitFor([&] { return window.geometry() == saved; });
    EXPECT_EQ(window.geometry(), saved) << "the window's own area, not its frame, is put back";
    EXPECT_EQ(window.toolBarArea(draw), Qt::BottomToolBarArea);

    MemorySettings bad;
    bad.Open();
    bad.SetBytes(kWindow, CFxString("geometry"), "not a geometry");
    ui.RestoreWindowState(&bad);
    window.addToolBar(Qt::TopToolBarArea, draw);
    window.setGeometry(300, 300, 400, 300);
    ui.RestoreMainWindowGeometry();
    EXPECT_EQ(window.toolBarArea(draw), Qt::BottomToolBarArea);
    EXPECT_EQ(window.geometry().size(), QSize(400, 300));
}

// Without a saved layout: top, right, bottom, left by dock row and column with a break after every
// row; a taken place moves to the next column; an unknown orientation floats at (200, 200).
TEST_F(MainWindowStateTest, TheFirstStartPlacesToolbarsByDockRowsAndColumns) {
    CFxUIGroupImpl* group = AddGroup("Main");
    struct Row {
        const char* uid;
        int orientation;
        int row;
        int column;
    };
    const Row rows[] = {
        {"a", 4, 0, 0}, {"b", 4, 0, 0}, {"c", 4, 1, 0}, {"d", 1, 0, 0}, {"e", 0, 0, 0}, {"f", 16, 0, 0},
    };
    for (const Row& r : rows) {
        CFxUIToolbarItemImpl* item = AddToolbar(group, r.uid, {"LINE"});
        item->SetOrientation(r.orientation);
        item->SetDockRow(r.row);
        item->SetDockColumn(r.column);
        item->SetVisible(true);
    }
    auto* f = static_cast<CFxUIToolbarItemImpl*>(group->GetToolbars()->GetItem(5));
    f->SetDefXLocation(300);
    f->SetDefYLocation(400);
    ASSERT_TRUE(ui.CreateMainWindowToolbars(&window));
    Show();
    CFxToolBarImpl *a = Toolbar("a"), *b = Toolbar("b"), *c = Toolbar("c"), *d = Toolbar("d");
    CFxToolBarImpl *e = Toolbar("e"), *ft = Toolbar("f");
    ASSERT_TRUE(a && b && c && d && e && ft);
    EXPECT_EQ(window.toolBarArea(a), Qt::TopToolBarArea);
    EXPECT_EQ(window.toolBarArea(c), Qt::TopToolBarArea);
    EXPECT_EQ(window.toolBarArea(d), Qt::LeftToolBarArea);
    EXPECT_FALSE(window.toolBarBreak(b));
    EXPECT_TRUE(window.toolBarBreak(c));
    EXPECT_GT(b->x(), a->x());
    EXPECT_GT(c->y(), a->y());

    auto* eItem = static_cast<CFxUIToolbarItemImpl*>(group->GetToolbars()->GetItem(4));
    EXPECT_EQ(eItem->GetOrientation(), 16);
    EXPECT_TRUE(e->isFloating());
    EXPECT_EQ(int(e->windowFlags()) & 0xFFF, 0x80B);
    EXPECT_EQ(e->pos(), QPoint(200, 200));
    EXPECT_EQ(ft->pos(), QPoint(300, 400));
    EXPECT_EQ(ui.GetToolbarWidgets()->count(eItem), 0u);
    EXPECT_EQ(ui.GetToolbarWidgets()->size(), 4u);
    EXPECT_EQ(a->iconSize(), QSize(20, 20)) << "the profile's small icons, not the style's";
    EXPECT_EQ(e->iconSize(), QSize(20, 20));
}

// Combo controls and separators dock only at the top or bottom; one button more docks anywhere. A
// vertical toolbar leaves its controls out.
TEST_F(MainWindowStateTest, AllowedAreasFollowTheButtons) {
    OpenDrawing();
    auto* layer =
        static_cast<CFxUIItemDefinitionImpl*>(ui.CreateItemDefinition(CFxString("control_Layer"), nullptr));
    definitions.emplace_back(layer);
    auto addCombo = [&](CFxUIToolbarItemImpl* toolbar) {
        auto* combo = new CFxUIToolbarItemImpl(CFxUIToolbarItem::kControl);
        combo->SetDefinition(layer);
        combo->SetName(CFxString("Layer"));
        toolbar->GetSubItems()->Add(combo);
    };
    CFxUIGroupImpl* group = AddGroup("Main");
    CFxUIToolbarItemImpl* combos = AddToolbar(group, "combos", {""});
    addCombo(combos);
    CFxUIToolbarItemImpl* mixed = AddToolbar(group, "mixed", {"LINE"});
    addCombo(mixed);

    QToolBar horizontal, vertical;
    vertical.setOrientation(Qt::Vertical);
    ui.FillToolbar(&horizontal, combos->GetSubItems());
    CFxUIImpl::SetToolbarAllowedAreas(&horizontal);
    EXPECT_EQ(int(horizontal.allowedAreas()), 12);
    EXPECT_EQ(horizontal.actions().size(), 2);
    EXPECT_EQ(horizontal.widgetForAction(horizontal.actions().last())->toolTip(), "Layer");

    QToolBar withButton;
    ui.FillToolbar(&withButton, mixed->GetSubItems());
    CFxUIImpl::SetToolbarAllowedAreas(&withButton);
    EXPECT_EQ(int(withButton.allowedAreas()), 15);

    ui.FillToolbar(&vertical, combos->GetSubItems());
    EXPECT_EQ(vertical.actions().size(), 1) << "only the separator";
}

// With a saved layout and documents in windows of their own, a docked visible toolbar goes to the
// Tool Matrix, a hidden one is only marked as belonging there and a floating one stays out.
TEST_F(MainWindowStateTest, TopLevelModePutsDockedToolbarsIntoTheMatrix) {
    TestMatrix matrix;
    services.matrix = &matrix;
    new CFxDocumentWindowManager(&window, true);
    CFxUIGroupImpl* group = AddGroup("Main");
    CFxUIToolbarItemImpl* shown = AddToolbar(group, "shown", {"LINE"});
    shown->SetVisible(true);
    CFxUIToolbarItemImpl* hidden = AddToolbar(group, "hidden", {"LINE"});
    CFxUIToolbarItemImpl* floating = AddToolbar(group, "floating", {"LINE"});
    floating->SetVisible(true);
    MemorySettings saved;
    saved.Open();
    saved.SetBytes(kWindow, CFxString("layout"), "saved");
    saved.SetString(kWindow, CFxString("toolbars"), CFxString("Main_floating"));
    ui.RestoreWindowState(&saved);
    ui.CreateMainWindowToolbars(&window);

    EXPECT_EQ(matrix.entries.count("shown"), 1u);
    EXPECT_TRUE(matrix.entries["shown"]);
    EXPECT_TRUE(Toolbar("shown")->isHidden());
    EXPECT_TRUE(hidden->IsInMatrix());
    EXPECT_EQ(matrix.entries.count("hidden"), 0u);
    EXPECT_EQ(matrix.entries.count("floating"), 0u);
    EXPECT_FALSE(Toolbar("floating")->isHidden());
    services.matrix = nullptr;
}

// The workspace's list decides: every toolbar is hidden, then the listed ones shown; without a
// workspace nothing changes.
TEST_F(MainWindowStateTest, ToolbarsFollowTheWorkspace) {
    CFxUIGroupImpl* group = AddGroup("Main");
    CFxUIToolbarItemImpl* draw = AddToolbar(group, "draw", {"LINE"});
    AddToolbar(group, "edit", {"MOVE"})->SetVisible(true);
    ui.UpdateGroupToolbars();
    auto* plain = new QToolBar(&window);
    window.addToolBar(plain);
    Show();
    Toolbar("edit")->show();
    ui.SyncToolbarsWithWorkspace();
    EXPECT_TRUE(Toolbar("draw")->isHidden()) << "no workspace: unchanged";
    EXPECT_FALSE(Toolbar("edit")->isHidden());

    auto* workspace = new CFxUIWorkspaceImpl(&ui, CFxString("Drafting"), CFxString());
    ui.AddWorkspace(workspace);
    workspace->GetToolbars()->Add(draw);
    ui.SetCurrentWorkspace(workspace);
    ui.SyncToolbarsWithWorkspace();
    EXPECT_FALSE(Toolbar("draw")->isHidden());
    EXPECT_TRUE(Toolbar("edit")->isHidden());
    EXPECT_TRUE(plain->isHidden());
}

// Clean screen keeps only the command window; saving meanwhile keeps the state from before, and
// leaving it gives the layout back and the workspace's toolbars their list again.
TEST_F(MainWindowStateTest, CleanScreenKeepsOnlyTheCommandWindow) {
    CFxDockWidgetWin* command = AddPalette("CommandWindow");
    CFxDockWidgetWin* properties = AddPalette("PropertyWindow");
    CFxUIToolbarItemImpl* draw = AddToolbar(AddGroup("Main"), "draw", {"LINE"});
    draw->SetVisible(true);
    auto* workspace = new CFxUIWorkspaceImpl(&ui, CFxString("Drafting"), CFxString());
    ui.AddWorkspace(workspace);
    workspace->GetToolbars()->Add(draw);
    ui.SetCurrentWorkspace(workspace);
    ui.CreateMainWindowToolbars(&window);
    Show();
    ui.SetStartupMenuMode(false);
    ASSERT_FALSE(Toolbar("draw")->isHidden());
    MemorySettings before;
    before.Open();
    ui.SaveMainWindowGeometry();
    ui.SaveWindowState(&before);

    ui.SetFullScreen(true);
    EXPECT_TRUE(ui.IsFullScreen());
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(Toolbar("draw")->isHidden());
    EXPECT_TRUE(properties->isHidden());
    EXPECT_FALSE(command->isHidden());
    EXPECT_EQ(ui.GetCurrentToolbars(), nullptr);
    MemorySettings during;
    during.Open();
    ui.SaveMainWindowGeometry();
    ui.SaveWindowState(&during);
    for (const char* key : {"layout", "geometry", "CommandWindow", "PropertyWindow"})
        EXPECT_EQ(during.GetBytes(kWindow, CFxString(key)), before.GetBytes(kWindow, CFxString(key))) << key;

    ui.SetFullScreen(false);
    ui.SetFullScreen(false);
    EXPECT_FALSE(ui.IsFullScreen());
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(ui.GetCurrentToolbars(), workspace->GetToolbars());
    // Palettes show again only in the program's own main window (see the end-to-end tests).
    EXPECT_FALSE(Toolbar("draw")->isHidden());
}

// Rebuilding shows the source's toolbars, hides the rest and leaves the window's signals as they
// were; removing a run-time toolbar by a name no toolbar bears does nothing.
TEST_F(MainWindowStateTest, RebuildingAndRemovingToolbars) {
    CFxUIGroupImpl* group = AddGroup("Main");
    group->SetMain(true);
    CFxUIToolbarItemImpl* draw = AddToolbar(group, "draw", {"LINE"});
    CFxUIToolbarItemImpl* edit = AddToolbar(group, "edit", {"MOVE"});
    ui.UpdateGroupToolbars();
    Show();
    CFxUIToolbarItemCollectionImpl source(false, nullptr);
    source.Add(draw);
    ui.SetCurrentToolbars(&source);
    (*ui.GetToolbarWidgets())[edit] = Toolbar("edit");
    for (bool blocked : {false, true}) {
        window.blockSignals(blocked);
        ui.RebuildToolbars(true);
        EXPECT_EQ(window.signalsBlocked(), blocked);
    }
    window.blockSignals(false);
    EXPECT_FALSE(Toolbar("draw")->isHidden());
    EXPECT_TRUE(draw->IsVisible());
    EXPECT_TRUE(Toolbar("edit")->isHidden());
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(ui.GetToolbarWidgets()->count(edit), 0u);
    ui.SetCurrentToolbars(nullptr);

    ui.RemoveToolbarByName(CFxString("Main_nothing"));
    const CFxString alias = ui.CreateRuntimeToolbar(CFxString("Tools"));
    ASSERT_NE(window.findChild<CFxToolBarImpl*>(alias.toQString()), nullptr);
    ui.RemoveToolbarByName(alias);
    EXPECT_EQ(window.findChild<CFxToolBarImpl*>(alias.toQString()), nullptr);
    EXPECT_EQ(group->GetToolbars()->GetCount(), 2);
}

} // namespace
