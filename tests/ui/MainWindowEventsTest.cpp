// The main window's events: a second instance's drawing, the queued command, view events, file
// drags and drops on the frame, the menu of the dock and toolbar areas and its actions, and the
// switching of the active drawing from the workspace.
#include "CFxCustomEvent.h"
#include "CFxDockWidgetImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxSingleApplication.h"
#include "CFxToolBarImpl.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxMainWindowEvent.h"
#include "FxMainWindowHooks.h"
#include "FxRunCommand.h"
#include "FxScopedCommand.h"
#include "FxTestProfile.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <set>

namespace {

// A chain as its items joined by blanks: a cancel as RTCAN, numbers as numbers.
std::string Chain(OdResBufPtr chain) {
    // A blank goes in front of an item only once there is text, so an empty or null chain gives an
    // empty string and no result ends in a blank. Cancels and 5010 items get their own branches
    // because the last one reads the item as a string.
    std::string text;
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next()) {
        if (!text.empty())
            text += " ";
        if (rb->restype() == OdResBuf::kRtCancel)
            text += "RTCAN";
        else if (rb->restype() == 5010)
            text += std::to_string(rb->getInt32());
        else
            text += CFxString(rb->getString()).toUtf8();
    }
    return text;
}

// Notes the custom events that reach a widget, under the widget's name.
class FxEventRecorder : public QObject {
public:
    // The parent deletes the recorder along with itself. The list is held by reference, so several
    // recorders can write to one list and the order of arrival across widgets is kept.
    FxEventRecorder(QObject* parent, std::string name, std::vector<std::string>& events)
        : QObject(parent), m_name(std::move(name)), m_events(events) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Types below QEvent::User are Qt's own, such as paint or resize events. Leaving them out
        // keeps the list independent of what the widgets do by themselves.
        if (event->type() >= QEvent::User)
            m_events.push_back(m_name + " " + std::to_string(int(event->type())));
        // Returning false lets the event go on to the widget, so recording doesn't change how it
        // is handled.
        return false;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_events;
};

// A command that only has to be running.
class RunningCommand : public OdEdCommand {
public:
    const OdString groupName() const override { return OdString(u"TEST"); }
    const OdString globalName() const override { return OdString(u"LINE"); }
    void execute(OdEdCommandContext*) override {}
};

// Opens the files named openable (as the given document) and records every open with its
// options.
class OpeningDocuments : public FxFakeDocumentManager {
public:
    CFxDocument* OpenDocument(const CFxString& name, OdCodePageId*, std::intptr_t argument,
                              const OdString&) override {
        // The integer argument carries the address of an open record. Its fields are turned into
        // text during the call, so nothing here points to the record afterwards. As an example,
        // "a.dwg 32,0,0,-1,7" means mode 32, flags 0, no document, previous number -1 and extra 7.
        const auto* record = reinterpret_cast<const CFxOpenDocumentRecord*>(argument);
        opened.push_back(name.toUtf8() + " " + std::to_string(record->mode) + "," +
                         std::to_string(record->flags) + "," + (record->document ? "doc" : "0") + "," +
                         std::to_string(record->previousNumber) + "," + std::to_string(record->extra));
        // A name listed in openable yields the active document, so a test that wants an open to
        // succeed adds an active document first. Any other name yields null, which callers see as
        // a failed open.
        return openable.count(name.toUtf8()) ? active : nullptr;
    }
    std::vector<std::string> opened;
    std::set<std::string> openable;
};

// Hands the window the fixture's fakes and notes queued chains instead of running them. Chains
// that the window sends through its command runner don't come here; the fixture collects those in
// its own list of commands.
class EventServices : public FakeSystemServices {
public:
    CFxMainFrame* GetMainFrame() override { return frame; }
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    // The chain is noted as text and a null result is returned, so a queued command has no effect
    // beyond its entry in the list.
    OdResBufPtr RunCommandChain(const CFxExpressionParserData*, OdResBufPtr chain) override {
        queuedRuns.push_back(Chain(chain));
        return {};
    }

    std::vector<std::string> queuedRuns;
    // Borrowed, as is the host pointer below: the fixture owns both objects. This one stays null
    // while the window is being constructed, since SetUp can set it only afterwards.
    CFxMainFrame* frame = nullptr;
    CFxHostAppServicesImpl* host = nullptr;
    OpeningDocuments documents;
    FxTestProfile profile;
};

// Runs a real main window against fake services. What the window does is read from text lists:
// commands sent through its runner, names of new drawings asked for, files opened and queued
// chains run. The window, the services and the hooks are set up anew for each test, and TearDown
// takes them apart in a fixed order.
class MainWindowEventsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The services are filled in and installed before the window is made, so that its
        // constructor already finds them.
        services.host = &hostServices;
        services.ui = &ui;
        SetFxSystemServices(&services);
        window = std::make_unique<CFxMainWindowImpl>();
        services.frame = window.get();
        // Replaces the running of commands: a chain is only written down, so variables and
        // documents stay as they were after a command is sent. Tests that need the effect of a
        // command set it by hand.
        window->SetCommandRunner(
            [this](bool, CFxDocument*, OdResBufPtr chain) { commands.push_back(Chain(chain)); });
        // The hooks are global and the lambda for new drawings captures this fixture, so TearDown
        // has to put default hooks back before the fixture goes.
        FxMainWindowHooks& hooks = GetFxMainWindowHooks();
        hooks.createNewDocument = [this](const QString& name) { created.push_back(name.toStdString()); };
        hooks.forwardedDrawing = [](const QString& message) {
            // A message with one argument names no drawing and gives an empty string; with two or
            // more, the last argument is the drawing.
            const QStringList arguments = CFxSingleApplication::SplitMessage(message);
            return arguments.size() > 1 ? arguments.last() : QString();
        };
    }
    void TearDown() override {
        // The toolbar items take their toolbars out of the window as they go.
        ui.UnloadAll();
        // Events that a test posted but never delivered are dropped here, before the window they
        // are addressed to is destroyed.
        QCoreApplication::removePostedEvents(window.get());
        window.reset();
        GetFxMainWindowHooks() = FxMainWindowHooks();
        // The services go after the window, so they can still be reached while it is being
        // destroyed.
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }
    CFxDocumentImpl* AddDocument(bool active) {
        CFxDocumentImpl* document = NewDocument();
        // Being in this list is what makes a document count as open. A document made by
        // NewDocument alone is not in it, which is how a test gets a closed one.
        services.documents.documents.push_back(document);
        if (active)
            services.documents.active = document;
        return document;
    }
    // The document runs a command until the token is popped.
    void Busy(CFxDocumentImpl* document) {
        // The token is given a plain pointer, so the command is a member of the fixture and lives
        // longer than a test body that leaves its token in place.
        document->PushCommandToken(CFxCommandToken(CFxString("LINE"), command.get()));
    }
    // Straight to the window's handler, as the event loop hands it over.
    bool Send(QEvent* event) { return static_cast<QObject*>(window.get())->event(event); }
    // Names, in order, of the menu's actions; a sub-menu lists its actions in brackets.
    static std::string Describe(QMenu* menu) {
        // A checked action gets a star, a separator becomes a dash. The sub-menu case comes before
        // the check mark, so a sub-menu never shows a star of its own.
        std::string text;
        for (QAction* action : menu->actions()) {
            if (!text.empty())
                text += "|";
            if (action->isSeparator())
                text += "-";
            else if (action->menu())
                text += action->text().toStdString() + "[" + Describe(action->menu()) + "]";
            else
                text +=
                    action->text().toStdString() + (action->isCheckable() && action->isChecked() ? "*" : "");
        }
        return text;
    }

    OdStaticRxObject<CFxHostAppServicesImpl> hostServices;
    EventServices services;
    CFxUIImpl ui;
    std::unique_ptr<CFxMainWindowImpl> window;
    std::vector<std::string> commands;
    std::vector<std::string> created;
    OdEdCommandPtr command = OdRxObjectImpl<RunningCommand>::createObject();
    // Held by the fixture and not by the test body, so a database attached to a document still
    // exists while TearDown runs.
    CFxDatabaseImplPtr drawing;
};

TEST_F(MainWindowEventsTest, ASecondInstancesDrawingKeepsItsBlanksAndOpensFromTheEventLoop) {
    AddDocument(true);
    QTemporaryDir home;
    // Two blanks in a row show whether the path survives the message unchanged: splitting and
    // joining at blanks would lose one or cut the path.
    const QString path = QDir(home.path()).filePath("a  b/plan.dxf");
    services.documents.openable.insert(path.toStdString());
    int shown = 0;
    QObject::connect(window.get(), &CFxMainWindowImpl::needToShow, [&] { ++shown; });
    // A blocked object emits nothing, so the one needToShow counted below means that the handler
    // lifts the block for it; the later check makes sure that the block is set again.
    window->blockSignals(true);

    bool handled = false;
    window->handleMessage(CFxSingleApplication::ComposeMessage({"tarvekqt", path}), handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(window->signalsBlocked()) << "the blocked state comes back";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(commands, (std::vector<std::string>{"RTCAN"}));
    EXPECT_TRUE(services.documents.opened.empty()) << "opens only once the cancel went through";

    // Delivers what was posted to the window. Until here the open was only waiting as an event,
    // behind the cancel.
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_EQ(services.documents.opened, (std::vector<std::string>{path.toStdString() + " 32,0,0,-1,0"}));
    EXPECT_TRUE(created.empty());
}

TEST_F(MainWindowEventsTest, AMessageWithoutADrawingDoesNothing) {
    AddDocument(true);
    int shown = 0;
    QObject::connect(window.get(), &CFxMainWindowImpl::needToShow, [&] { ++shown; });
    // Starts as true so that the check below proves that the handler writes false and doesn't just
    // leave the value alone.
    bool handled = true;
    window->handleMessage(CFxSingleApplication::ComposeMessage({"tarvekqt"}), handled);
    // Runs the posted events too, so an open put off to the event loop would also be noticed.
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_FALSE(handled);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(services.documents.opened.empty());
}

TEST_F(MainWindowEventsTest, AForwardedDrawingThatDoesNotOpenGivesANewDrawing) {
    FxOwningCustomEvent<QString> event(nullptr, CFxCustomEvent::kFileFromSecondInstance,
                                       std::make_unique<QString>("/nowhere/broken.dwg"));
    Send(&event);
    EXPECT_EQ(services.documents.opened.size(), 1u);
    // The open was tried once and failed, as openable is empty. The new drawing is asked for with
    // an empty name, not with the path that failed.
    EXPECT_EQ(created, (std::vector<std::string>{""}));
}

TEST_F(MainWindowEventsTest, FilesToOpenOpenInOrderWithTheRecordsOptionAndGoOnPastFailures) {
    AddDocument(true);
    // b.dwg is left out, so its open returns null between two that succeed. The option 7 must
    // arrive as the last number of all three records.
    services.documents.openable = {"a.dwg", "c.dwg"};
    auto record = std::make_unique<CFxOpenFilesRecord>();
    record->option = 7;
    record->files = {CFxString("a.dwg"), CFxString("b.dwg"), CFxString("c.dwg")};
    FxOwningCustomEvent<CFxOpenFilesRecord> event(nullptr, CFxCustomEvent::kOpenFiles, std::move(record));
    Send(&event);
    EXPECT_EQ(services.documents.opened,
              (std::vector<std::string>{"a.dwg 32,0,0,-1,7", "b.dwg 32,0,0,-1,7", "c.dwg 32,0,0,-1,7"}));
}

TEST_F(MainWindowEventsTest, AQueuedCommandRunsOneChainAfterTheKeptResultGoes) {
    std::vector<OdResBufPtr> queue = {BuildResbufChain(5005, u"_LINE", 5000),
                                      BuildResbufChain(5005, u"_ARC", 5000)};
    std::vector<std::string> steps;
    FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    hooks.dequeueCommand = [&] {
        steps.push_back("dequeue");
        // A null chain tells the window that nothing is queued.
        if (queue.empty())
            return OdResBufPtr();
        OdResBufPtr first = queue.front();
        queue.erase(queue.begin());
        return first;
    };
    hooks.releaseKeptResult = [&] { steps.push_back("release"); };
    QEvent run(QEvent::Type(CFxMainWindowImpl::kRunQueuedCommand));
    Send(&run);
    EXPECT_EQ(services.queuedRuns, (std::vector<std::string>{"_LINE"}));
    EXPECT_EQ(queue.size(), 1u);
    // Drops the _ARC chain that the first event left behind, so the second event meets an empty
    // queue. It asks once and then neither releases the kept result nor runs a chain.
    queue.clear();
    Send(&run);
    EXPECT_EQ(steps, (std::vector<std::string>{"dequeue", "release", "dequeue"}))
        << "an empty queue does nothing";
    EXPECT_EQ(services.queuedRuns.size(), 1u);
}

TEST_F(MainWindowEventsTest, ViewEventsGoToTheirDocumentWhileItIsOpenElseToTheActiveOne) {
    CFxDocumentImpl* active = AddDocument(true);
    CFxDocumentImpl* other = AddDocument(false);
    // Not added to the open documents, so an event addressed to it has to go to the active one.
    CFxDocumentImpl* closed = NewDocument();
    std::vector<std::string> received;
    for (auto [document, name] : {std::pair{active, "active"}, {other, "other"}, {closed, "closed"}}) {
        QWidget* view = document->GetViewWidget();
        ASSERT_NE(view, nullptr);
        view->installEventFilter(new FxEventRecorder(view, name, received));
    }
    for (CFxDocument* target : {static_cast<CFxDocument*>(other), static_cast<CFxDocument*>(closed)}) {
        CFxCustomEvent event(target, CFxCustomEvent::kInputTextReady);
        Send(&event);
    }
    // 1264 is the numeric type of the event sent. The closed document's view gets nothing,
    // although it still exists and has a recorder.
    EXPECT_EQ(received, (std::vector<std::string>{"other 1264", "active 1264"}));
}

TEST_F(MainWindowEventsTest, OnlyOpenableFilesMayBeDraggedAndNotWhileACommandRuns) {
    CFxDocumentImpl* active = AddDocument(true);
    QTemporaryDir home;
    auto file = [&](const char* name) {
        const QString path = QDir(home.path()).filePath(name);
        // Creates an empty file: the name and the presence of the file decide here, not its
        // contents. The temporary QFile closes it at the end of the statement.
        QFile(path).open(QIODevice::WriteOnly);
        return path;
    };
    const struct {
        const char* name;
        QString path;
        bool accepted;
    } cases[] = {
        {"drawing in capitals", file("plan.DWG"), true},
        {"LISP file", file("notes.lsp"), true},
        {"script after two dots", file("x.tar.scr"), true},
        {"DXF", file("site.dxf"), true},
        {"image", file("image.png"), false},
        {"folder named like a drawing", home.path(), false},
        {"missing drawing", QDir(home.path()).filePath("gone.dwg"), false},
    };
    auto drag = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts as refused, so an accepted result can only come from the window's handler.
        event.setAccepted(false);
        Send(&event);
        return event.isAccepted();
    };
    for (const auto& c : cases)
        EXPECT_EQ(drag({QUrl::fromLocalFile(c.path)}), c.accepted) << c.name;
    // Picks the image and the capitals drawing by their position in the table, so new cases belong
    // after these rows or the indexes must change too.
    EXPECT_TRUE(drag({QUrl::fromLocalFile(cases[4].path), QUrl::fromLocalFile(cases[0].path)}))
        << "one openable file among others is enough";
    // The same drawing was accepted a moment ago; the running command is the one thing that
    // differs.
    Busy(active);
    EXPECT_FALSE(drag({QUrl::fromLocalFile(cases[0].path)}));
}

TEST_F(MainWindowEventsTest, DroppedFilesOpenInOrderButDraggedObjectsAreLeftAlone) {
    AddDocument(true);
    auto drop = [&](QMimeData& data) {
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        Send(&event);
        return event.isAccepted();
    };
    QMimeData files;
    // These paths need not exist: the fake manager refuses them all, yet the next file is still
    // tried after each refusal.
    files.setUrls({QUrl::fromLocalFile("/d/one.dwg"), QUrl::fromLocalFile("/d/two.dxf"),
                   QUrl::fromLocalFile("/d/three.lsp")});
    EXPECT_TRUE(drop(files));
    EXPECT_EQ(services.documents.opened,
              (std::vector<std::string>{"/d/one.dwg 32,0,0,-1,0", "/d/two.dxf 32,0,0,-1,0",
                                        "/d/three.lsp 32,0,0,-1,0"}));

    services.documents.opened.clear();
    QMimeData geometry;
    // This text marks a drag of drawing objects. The URL beside it has a drawing's extension, so
    // without a look at the text the file would be opened.
    geometry.setText("._dropGeometry");
    geometry.setUrls({QUrl::fromLocalFile("/tmp/drag.dwg")});
    EXPECT_FALSE(drop(geometry));
    EXPECT_TRUE(services.documents.opened.empty());
}

TEST_F(MainWindowEventsTest, NoMenuWithoutADrawingNorOutsideTheFrame) {
    EXPECT_EQ(window->createPopupMenu(), nullptr);
    // The event positions are relative to the window, which is 400 by 300: 900,900 lies outside it
    // and 50,50 inside.
    window->setGeometry(100, 100, 400, 300);
    // Outside the frame the window takes the click itself; inside it asks for the menu, which
    // without a drawing is none, so the click goes on unanswered.
    QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(900, 900));
    // Events start out accepted, so this is cleared for the check below to mean something.
    outside.ignore();
    EXPECT_TRUE(Send(&outside));
    EXPECT_TRUE(outside.isAccepted());
    QContextMenuEvent inside(QContextMenuEvent::Mouse, QPoint(50, 50));
    inside.ignore();
    Send(&inside);
    EXPECT_FALSE(inside.isAccepted());
}

TEST_F(MainWindowEventsTest, TheMenuListsPalettesToolbarGroupsAndLocks) {
    const FxScopedCommand toolbars(u"TOOLBARS"), customize(u"CUSTOMIZE");
    AddDocument(true);
    // Adds a toolbar item to the group and, if asked, a real toolbar in the window. The toolbar's
    // object name is the item's alias, which ties the two together; its title is the UID, so the
    // menu text tells apart items with the same name.
    auto addToolbar = [&](CFxUIGroupImpl* group, const char* uid, const char* name, bool inFrame) {
        auto* item = new CFxUIToolbarItemImpl;
        item->SetUID(CFxString(uid));
        item->SetName(CFxString(name));
        group->GetToolbars()->Add(item);
        if (inFrame) {
            auto* toolbar = new CFxToolBarImpl(window.get(), item);
            toolbar->setObjectName(item->GetAlias().toQString());
            toolbar->setWindowTitle(QString(uid));
        }
    };
    auto drawing = std::make_unique<CFxUIGroupImpl>(CFxString("Drawing"));
    addToolbar(drawing.get(), "T1", "Zoom", true);
    addToolbar(drawing.get(), "T2", "Draw", true);
    addToolbar(drawing.get(), "T3", "Absent", false);
    // Shares the name Zoom with T1. The menu expected below has one entry for that name, T4, and
    // it follows T2, whose name is Draw.
    addToolbar(drawing.get(), "T4", "Zoom", true);
    auto empty = std::make_unique<CFxUIGroupImpl>(CFxString("Empty"));
    addToolbar(empty.get(), "E1", "Nothing", false);
    // The interface takes over the groups, and UnloadAll in TearDown lets go of them.
    ui.AddGroup(drawing.release());
    ui.AddGroup(empty.release());
    window->show();
    window->SetUIReady(true);
    hostServices.setLOCKUI(1);

    std::unique_ptr<QMenu> menu(window->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    // T3 has no toolbar in the window and is missing, and the group Empty, left without a toolbar
    // to show, gets no sub-menu. LOCKUI 1 puts the star on the docking lock alone.
    EXPECT_EQ(Describe(menu.get()),
              "Properties*|Command window*|Options Toolbar*|Tool Matrix|-|Drawing[T2|T4]|-|"
              "Lock Location[Floating Toolbars|Docking Toolbars*]|Toolbars...|Customize Interface...");
}

TEST_F(MainWindowEventsTest, TheDialogItemsWaitForTheirCommands) {
    AddDocument(true);
    // No scoped commands are registered in this test, so the two dialog items must be missing
    // while the rest of the menu is still built.
    std::unique_ptr<QMenu> menu(window->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    const std::string items = Describe(menu.get());
    EXPECT_EQ(items.find("Toolbars..."), std::string::npos) << items;
    EXPECT_EQ(items.find("Customize Interface..."), std::string::npos) << items;
    EXPECT_NE(items.find("Lock Location["), std::string::npos) << items;
}

TEST_F(MainWindowEventsTest, TheMenusActionsRunTheirCommands) {
    const FxScopedCommand toolbars(u"TOOLBARS"), customize(u"CUSTOMIZE");
    AddDocument(true);
    hostServices.setLOCKUI(1);
    std::unique_ptr<QMenu> menu(window->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    auto trigger = [&](const char* text) {
        // The search goes through the children at every depth and so reaches the lock actions,
        // which sit in a sub-menu and are not among the menu's own actions.
        for (QAction* action : menu->findChildren<QAction*>()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << text;
    };
    trigger("Floating Toolbars");
    // Set by hand, because the recorded command did not change the variable. Each lock toggles its
    // own bit: floating turns 1 into 5 by adding 4, and docking turns 5 into 4 by taking away 1.
    hostServices.setLOCKUI(5);
    trigger("Docking Toolbars");
    trigger("Toolbars...");
    trigger("Customize Interface...");
    EXPECT_EQ(commands,
              (std::vector<std::string>{"'_LOCKUI 5", "'_LOCKUI 4", "_TOOLBARS", "RTCAN RTCAN _CUSTOMIZE"}));
    commands.clear();
    // Called directly, there is no triggering action behind it, so no command may be sent.
    window->OnLockDockingToolbar();
    EXPECT_TRUE(commands.empty()) << "only a menu action toggles a lock";
}

TEST_F(MainWindowEventsTest, ActivatingAnotherDrawingsWindowSwitchesOnlyWhileIdle) {
    CFxDocumentImpl* active = AddDocument(true);
    CFxDocumentImpl* other = AddDocument(false);
    other->SetFxNumber(3);
    drawing = NewDrawing();
    active->AttachDatabase(drawing.get());
    // Neither the window of the drawing that is already active nor a null window may cause a
    // switch.
    window->OnActiveDocumentChanged(active->GetDocumentWindow());
    window->OnActiveDocumentChanged(nullptr);
    EXPECT_TRUE(commands.empty());
    Busy(active);
    window->OnActiveDocumentChanged(other->GetDocumentWindow());
    EXPECT_TRUE(commands.empty()) << "a waiting command keeps its drawing";
    // With the token gone the drawing is idle, and the same call that did nothing before now sends
    // the switch.
    active->GetFxCommandContext()->PopCommandToken();
    window->OnActiveDocumentChanged(other->GetDocumentWindow());
    // The switch is sent as a command after two cancels, and it names the target by the number 3
    // set above.
    EXPECT_EQ(commands, (std::vector<std::string>{"RTCAN RTCAN _SETACTIVEDOCUMENT _NU 3"}));
}

} // namespace
