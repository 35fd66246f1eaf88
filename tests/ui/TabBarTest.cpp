// The sheet tabs of a drawing window, the sheet dialogs and the in-place rename: what they show
// and the sheet-control commands they send.

#include "CDaZedLayoutMoveCopy.h"
#include "CDaZedLayoutRename.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxDocumentWindow.h"
#include "CFxLayoutRenameControl.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxScriptedAnswers.h"
#include "CFxTabBar.h"
#include "CFxUIContextImpl.h"
#include "CFxUIImpl.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxSheetCommand.h"
#include "FxUIParts.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// Profile and profile manager in one object, holding real preferences so that the tabs setting can
// be read and changed as in the program.
class TabProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return nullptr; }
    CFxPreferences* GetPreferences() override { return &preferences; }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfile* GetCurrentProfile() override { return this; }
    CFxPreferencesImpl preferences;
};

// Serves as system services and main frame for the tab tests. There is no status bar, so the code
// under test has to cope with a null one.
class TabServices : public FakeSystemServices, public CFxMainFrame {
public:
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxMainFrame* GetMainFrame() override { return this; }
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    QMainWindow* GetMainWindow() override { return &window; }
    // Notes the text with its flags, as in "text (48)", and answers 1 at once, so no box ever
    // waits for a user.
    int MessageBox(const CFxString& text, const CFxString&, int flags) override {
        messages.push_back(text.toUtf8() + " (" + std::to_string(flags) + ")");
        return 1;
    }

    FxFakeDocumentManager documents;
    TabProfile profile;
    QMainWindow window;
    std::vector<std::string> messages;
};

// A command chain as "item|item|...", a cancel as CAN; a chain run with macro symbols read is
// marked "macro:".
std::string Describe(bool ignoreMacroSymbols, OdResBufPtr chain) {
    // A macro chain holding "^P_.PRINT" comes out as "macro:^P_.PRINT"; a plain chain of two
    // cancels and "A" as "CAN|CAN|A".
    std::string text = ignoreMacroSymbols ? "" : "macro:";
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next()) {
        if (rb->restype() == OdResBuf::kRtNone)
            break;
        // A text that is just the prefix counts as empty, so the first item follows "macro:"
        // without a bar in between.
        if (!text.empty() && text != "macro:")
            text += "|";
        text +=
            rb->restype() == OdResBuf::kRtCancel ? std::string("CAN") : CFxString(rb->getString()).toUtf8();
    }
    return text;
}

// Sets up a tab bar on one document's window and records what it sends by either route, shell
// command chains and menu macros, in the same list, so their order can be compared too.
class TabBarTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetFxSystemServices(&services);
        // Sheet commands end here and are not run. The drawing therefore stays as it was, and a
        // test that needs the result changes the layout itself and calls UpdateTabs.
        FxSetShellCommandRunner([this](bool ignore, CFxDocument*, OdResBufPtr chain) {
            commands.push_back(Describe(ignore, chain));
        });
        // Menu macros run as command definitions of the UI model, on the active drawing.
        services.ui = &ui;
        CFxUIContextImpl::SetCommandRunner(
            [this](bool ignore, CFxDocument* target, const CFxExpressionParserData&, const CFxString& macro) {
                // The macro is wrapped in a one-item chain so that Describe can format it. A macro
                // aimed at any document but the active one gets the mark "elsewhere " and so fails
                // the comparison.
                commands.push_back((target == services.documents.active ? "" : "elsewhere ") +
                                   Describe(ignore, OdResBuf::newRb(1000, macro.toOdString())));
            });
        document = NewDocument();
        drawing = NewDrawing();
        document->AttachDatabase(drawing.get());
        services.documents.documents.push_back(document);
        services.documents.active = document;
        // The window belongs to the document's frame and is only borrowed here. Its fixed size
        // gives the bar something to place itself against.
        window = &Frame(document).widget;
        window->resize(800, 600);
        bar = new CFxTabBar(document, window);
        // Answers are program-wide, so whatever an earlier test left behind is dropped before this
        // one starts.
        CFxScriptedAnswers::Clear();
    }
    // The scripted handler goes first, as it may hold this fixture. The bar is then deleted while
    // its window, document and services still exist, and the globals are reset before the base
    // class takes the document down.
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        delete bar;
        FxSetShellCommandRunner(nullptr);
        CFxUIContextImpl::SetCommandRunner(nullptr);
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }

    OdDbDictionaryPtr Layouts() {
        // Opened for writing, since the callers add and remove entries through the result.
        return OdDbDictionary::cast(drawing->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite));
    }
    OdDbObjectId AddSheet(const std::string& name, OdInt16 tabOrder) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(("*Paper_Space_" + name).c_str()));
        // The block is added before the layout is made, because the layout needs the block's id.
        // The link from the block back to the layout follows once setAt has given the layout its
        // id.
        const OdDbObjectId blockId =
            OdDbSymbolTable::cast(drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
        OdDbLayoutPtr layout = OdDbLayout::createObject();
        layout->setLayoutName(OdString(name.c_str()));
        // The tab order is taken as given: duplicates, gaps and 0 are allowed, and the tab order
        // test depends on that.
        layout->setTabOrder(tabOrder);
        layout->setBlockTableRecordId(blockId);
        const OdDbObjectId id = Layouts()->setAt(OdString(name.c_str()), layout);
        block->setLayoutId(id);
        return id;
    }
    // Leaves the drawing with the Model tab and these sheets, in this tab order.
    void SetSheets(const std::vector<std::string>& names) {
        // A new drawing comes with a sheet named Layout1, which would otherwise appear among the
        // given ones. For A, B and C the orders become 1, 2 and 3. This works on whatever drawing
        // the fixture holds at the time.
        Layouts()->remove(OdString("Layout1"));
        OdInt16 order = 1;
        for (const std::string& name : names)
            AddSheet(name, order++);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int i = 0; i < bar->count(); ++i)
            texts.push_back(bar->tabText(i).toStdString());
        return texts;
    }
    // The context menu's entries as "text", "text (off)" for disabled ones.
    std::vector<std::string> Entries(int index) {
        // The menu is owned here and freed on return. The index must be that of an existing tab,
        // since an index past the last one gives null.
        std::unique_ptr<CFxMenu> menu(bar->BuildContextMenu(index));
        std::vector<std::string> entries;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                entries.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
        }
        return entries;
    }
    // Runs the entry with exactly this text while the menu is alive. The commands it causes are
    // recorded before this returns.
    void Choose(int index, const char* entry) {
        std::unique_ptr<CFxMenu> menu(bar->BuildContextMenu(index));
        for (QAction* a : menu->actions()) {
            if (a->text() == entry)
                a->trigger();
        }
    }
    int IndexOf(const char* text) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text)
                return i;
        }
        return -1;
    }
    // Records the text of every message box and answers OK.
    std::vector<std::string>& RecordMessageBoxes() {
        // Returning nothing declines a dialog that is not a message box; a message box is noted
        // and answered with OK. The handler holds this fixture, so TearDown has to clear it.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return std::nullopt;
            boxes.push_back(box->text().toStdString());
            return QMessageBox::Ok;
        });
        // A reference to the live list, so a caller can empty it between cases and see later boxes
        // without asking again.
        return boxes;
    }

    TabServices services;
    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr drawing;
    QWidget* window = nullptr;
    CFxTabBar* bar = nullptr;
    std::vector<std::string> commands;
    CFxUIImpl ui;
    std::vector<std::string> boxes;
};

// A drawing window shows the sheets a command made once the command line is back at its idle
// prompt; the rebuild sends nothing, and the tabs preference shows and hides the bar.
TEST_F(TabBarTest, TheWindowRebuildsItsTabsAtTheIdlePrompt) {
    // Registered before NewDocument so that the document gets the program's window with its own
    // tab bar. The fixture's bar on the other document plays no part here.
    FxRegisterUIParts();
    CFxDocumentImpl* shown = NewDocument();
    shown->AttachDatabase(drawing.get());
    services.documents.documents.push_back(shown);
    auto* frame = qobject_cast<CFxDocumentWindow*>(shown->GetDocumentWindow());
    ASSERT_NE(frame, nullptr);
    CFxTabBar* tabs = frame->GetTabBar();
    ASSERT_NE(tabs, nullptr);
    // The Model tab and the Layout1 sheet that a new drawing has.
    EXPECT_EQ(tabs->count(), 2);
    AddSheet("Plan", 2);
    EXPECT_EQ(tabs->count(), 2);
    // Entering the idle state only schedules the refresh. The count is still 2 right after it and
    // becomes 3 once the posted event is delivered.
    shown->BeginQuiescentState(nullptr);
    // The window refreshes when the event loop next turns.
    EXPECT_EQ(tabs->count(), 2);
    // Delivers the posted events by hand, because no event loop runs in a test.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Plan");
    EXPECT_TRUE(commands.empty());
    frame->resize(600, 400);
    frame->show();
    EXPECT_TRUE(tabs->isVisible());
    // The view gets what the bar leaves: 400 minus the bar's height while the tabs show, and the
    // full 400 once the preference hides them.
    EXPECT_EQ(frame->GetViewWidget()->height(), 400 - tabs->height());
    services.profile.preferences.GetDisplayPreferences()->SetDisplayLayoutTabs(false);
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_EQ(frame->GetViewWidget()->height(), 400);
}

TEST_F(TabBarTest, StartsWithTheModelTabAlongTheBottom) {
    // The drawing already has Layout1, yet the new bar lists Model alone. It reads the sheets when
    // UpdateTabs is called, which is why most tests below begin with that call.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Model"});
    EXPECT_EQ(bar->shape(), QTabBar::TriangularSouth);
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    // With this attribute, closing the bar also deletes it, so a pointer to it must not be used
    // after close.
    EXPECT_TRUE(bar->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(commands.empty());
}

// One row lists the sheets of a drawing and the name that a new sheet in it must get.
struct NameCase {
    const char* name;
    std::vector<std::string> sheets;
    const char* expected;
};

// The highest number behind "Layout" or "Sheet" decides: it is raised by one and the word it came
// with is kept. On a tie the name uses "Sheet", and with no usable number it is Sheet0.
TEST_F(TabBarTest, NewSheetNameFollowsTheHighestNumber) {
    // Layout5 beats Sheet2 and gives Layout6. "Sheet +12" counts as 12 and gives Sheet13 without
    // the blank. 99999999999 is held at 2147483647, so the next name is Layout2147483648.
    const NameCase cases[] = {
        {"layouts", {"Layout1", "Layout2"}, "Layout3"},
        {"sheets", {"Sheet1", "Sheet2", "Sheet3"}, "Sheet4"},
        {"equal maxima", {"Layout2", "Sheet2"}, "Sheet3"},
        {"higher layout", {"Layout5", "Sheet2"}, "Layout6"},
        {"neither", {"Plan"}, "Sheet0"},
        {"blanks and sign", {"Sheet +12", "Sheet 3x"}, "Sheet13"},
        {"negative number", {"Layout-7"}, "Sheet0"},
        // A number beyond the int range stops at its end instead of wrapping to a negative name.
        {"overflow", {"Layout99999999999"}, "Layout2147483648"},
        {"overflow negative", {"Sheet-99999999999", "Sheet4"}, "Sheet5"},
        // The name past the int range is taken: the next free one follows.
        {"past the range taken", {"Layout2147483648", "Layout2147483649"}, "Layout2147483650"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh drawing for each row keeps the sheets of earlier rows from raising the number.
        drawing = NewDrawing();
        SetSheets(c.sheets);
        EXPECT_EQ(CFxTabBar::NewLayoutName(drawing.get()).toStdString(), c.expected);
    }
}

TEST_F(TabBarTest, NewAndFromTemplateSendTheNewName) {
    // The drawing holds Layout1, so the new name is Layout2. As the recorder creates no sheet, the
    // second entry offers the same name again.
    Choose(0, "New");
    Choose(0, "From Template...");
    EXPECT_EQ(commands, (std::vector<std::string>{"CAN|CAN|_.SHEET_CONTROL|_NEW|Layout2",
                                                  "CAN|CAN|_.SHEET_CONTROL|_TEMPLATE|Layout2"}));
}

TEST_F(TabBarTest, TabsShowTheSheetsInTabOrderWithoutSendingACommand) {
    const std::string forty(40, 'A');
    const std::string thirty(30, 'B');
    SetSheets({});
    AddSheet("Zeta", 1);
    // Sheets are placed in dictionary order, which is by name. Alpha takes place 1 and the B sheet
    // 2. Zero finds 0, 1 and 2 taken and gets 3, and Zeta with order 1 then gets 4. The two long
    // names keep 5 and 6.
    AddSheet("Alpha", 1); // equal order: dictionary order, the later one on the next free place
    AddSheet(thirty, 2);
    AddSheet(forty, 5);
    AddSheet(std::string(31, 'A') + "Z", 6); // cut to the same text as the forty
    AddSheet("Zero", 0);                     // no order: after the Model tab all the same
    drawing->setCurrentLayout(drawing->findLayoutNamed(OdString("Zeta")));
    bar->UpdateTabs();
    // Thirty characters still fit, as the B sheet shows; longer names keep 31 characters followed
    // by dots. Two names cut to the same text are told apart by a blank added to the later one.
    const std::string cut = std::string(31, 'A') + "...";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Model", "Alpha", thirty, "Zero", "Zeta", cut, cut + " "}));
    // Zeta is current in the drawing and sits at index 4. Rebuilding selects that tab without
    // sending an activation, which the empty command list confirms.
    EXPECT_EQ(bar->currentIndex(), 4);
    EXPECT_EQ(bar->LayoutIdAt(4), drawing->findLayoutNamed(OdString("Zeta")));
    EXPECT_TRUE(commands.empty());
    // The bar sits at the bottom of the window and is no wider than the view.
    EXPECT_EQ(bar->geometry().bottom(), window->height() - 1);
    EXPECT_LE(bar->width(), window->width());
}

TEST_F(TabBarTest, PickingATabActivatesItsLayoutAndRemembersTheSheetBefore) {
    AddSheet("Second", 2);
    bar->UpdateTabs();
    // Layout1 is tab 1 and Second is tab 2. Changing the index sends the activation; the layout
    // change that a real command would make follows by hand.
    bar->setCurrentIndex(1);
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Layout1");
    // Leaving the Model tab records no previous sheet.
    EXPECT_EQ(Entries(1)[5], "Activate Previous Sheet (off)");
    // The test plays the command's result before each further step, since the bar compares the
    // picked tab with the drawing's current layout as of the last update.
    drawing->setCurrentLayout(drawing->findLayoutNamed(OdString("Layout1")));
    bar->UpdateTabs();
    bar->setCurrentIndex(2);
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Second");
    drawing->setCurrentLayout(drawing->findLayoutNamed(OdString("Second")));
    bar->UpdateTabs();
    // Second was reached from Layout1, so that is the previous sheet. Going back makes Second the
    // previous one, so repeated use swaps between the two.
    Choose(2, "Activate Previous Sheet");
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Layout1");
    drawing->setCurrentLayout(drawing->findLayoutNamed(OdString("Layout1")));
    bar->UpdateTabs();
    Choose(1, "Activate Previous Sheet");
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Second");
    Choose(1, "Activate Model Tab");
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Model");
}

// The activation runs at once and ends at the idle prompt, which rebuilds the tabs while the
// bar is still handling the click.
TEST_F(TabBarTest, AClickWhoseCommandRebuildsTheTabsLeavesTheBarWhole) {
    AddSheet("Second", 2);
    bar->UpdateTabs();
    window->show();
    // This runner does what the real command would do, the layout switch and the rebuild, while
    // the bar's mouse press handler is still on the stack.
    FxSetShellCommandRunner([this](bool ignore, CFxDocument*, OdResBufPtr chain) {
        commands.push_back(Describe(ignore, chain));
        drawing->setCurrentLayout(drawing->findLayoutNamed(OdString("Second")));
        bar->UpdateTabs();
    });
    // The click point is computed before the press, because the rebuild replaces the tabs. The
    // release goes to the same spot, as a real click's would.
    const QPoint at = bar->tabRect(2).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    // Exactly one command: the index changes caused by the rebuild must not be taken for another
    // pick.
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Second"});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Model", "Layout1", "Second"}));
    EXPECT_EQ(bar->currentIndex(), 2);
}

// The Model tab cannot be deleted, renamed or moved. Page layout and print work on the current
// tab, so they are disabled on any other.
TEST_F(TabBarTest, MenuEntriesFollowTheClickedAndTheCurrentTab) {
    bar->UpdateTabs();
    // The Model tab is current.
    EXPECT_EQ(Entries(0),
              (std::vector<std::string>{"New", "From Template...", "Delete (off)", "Rename (off)",
                                        "Move or Copy... (off)", "Activate Previous Sheet (off)",
                                        "Page Layout Manager...", "Print...", "Hide Sheet and Model Tabs"}));
    EXPECT_EQ(Entries(1),
              (std::vector<std::string>{"New", "From Template...", "Delete", "Rename", "Move or Copy...",
                                        "Activate Previous Sheet (off)", "Page Layout Manager... (off)",
                                        "Print... (off)", "Hide Sheet and Model Tabs"}));
    drawing->setCurrentLayout(drawing->findLayoutNamed(OdString("Layout1")));
    bar->UpdateTabs();
    const std::vector<std::string> entries = Entries(1);
    // With a sheet current the menu gains this entry at position 6, which moves the page layout
    // and print entries down by one.
    EXPECT_EQ(entries[6], "Activate Model Tab");
    EXPECT_EQ(entries[7], "Page Layout Manager...");
    Choose(1, "Page Layout Manager...");
    Choose(1, "Print...");
    // These two run as macros through the UI model's runner, not as sheet-control chains, hence
    // the "macro:" mark.
    EXPECT_EQ(commands, (std::vector<std::string>{"macro:^P_.PAGELAYOUT", "macro:^P_.PRINT"}));
    // The bar has two tabs, so index 7 is past the end and yields no menu.
    EXPECT_EQ(bar->BuildContextMenu(7), nullptr);
}

TEST_F(TabBarTest, DeleteAsksFirstAndACancelSendsNothing) {
    bar->UpdateTabs();
    Choose(1, "Delete"); // no answer: the default button, Cancel
    EXPECT_TRUE(commands.empty());
    // The answer is queued before the menu runs and is used up by the confirmation box that Delete
    // opens.
    CFxScriptedAnswers::Push(QMessageBox::Ok);
    Choose(1, "Delete");
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_.SHEET_CONTROL|_DELETE|Layout1"});
}

// A tab whose layout has gone since the last rebuild does nothing.
TEST_F(TabBarTest, ATabWhoseLayoutIsGoneDoesNothing) {
    bar->UpdateTabs();
    // The id is fetched while the name can still be looked up. The layout is then taken out of the
    // dictionary and erased, and the tab still refers to it.
    const OdDbObjectId id = drawing->findLayoutNamed(OdString("Layout1"));
    Layouts()->remove(id);
    id.safeOpenObject(OdDb::kForWrite)->erase();
    // With OK waiting, a Delete that did go on to ask would be confirmed and would send its
    // command, so the empty list proves that it stopped earlier.
    CFxScriptedAnswers::Push(QMessageBox::Ok);
    for (const char* entry : {"Delete", "Rename", "Move or Copy..."})
        Choose(1, entry);
    bar->setCurrentIndex(1);
    EXPECT_TRUE(commands.empty());
}

TEST_F(TabBarTest, HideTurnsTheTabsPreferenceOff) {
    Choose(0, "Hide Sheet and Model Tabs");
    EXPECT_FALSE(services.profile.preferences.GetDisplayPreferences()->GetDisplayLayoutTabs());
}

TEST_F(TabBarTest, RenameRefusesANameAnotherTabShows) {
    AddSheet("Other", 2);
    bar->UpdateTabs();
    int runs = 0;
    // The handler plays the user: it enters the taken name "Other" and ends the dialog with 2,
    // which brings the message and a second run. That run ends with 1 and the renaming stops
    // asking.
    CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
        auto* rename = qobject_cast<CDaZedLayoutRename*>(dialog);
        if (!rename)
            return std::nullopt;
        EXPECT_TRUE(rename->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        if (++runs == 1) {
            EXPECT_EQ(rename->GetLayoutName().toUtf8(), "Layout1");
            rename->SetLayoutName(CFxString("Other"));
            return 2;
        }
        return 1;
    });
    Choose(1, "Rename");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(services.messages, std::vector<std::string>{"Name Other already in use. (48)"});
}

TEST_F(TabBarTest, DoubleClickOnASheetOpensTheRenameControl) {
    AddSheet("Second", 2);
    bar->UpdateTabs();
    window->show();
    // Sends the event straight to the bar and returns the rename control found among its children,
    // or null when none was opened.
    auto doubleClick = [&](int index) {
        QMouseEvent event(QEvent::MouseButtonDblClick, bar->tabRect(index).center(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
        return bar->findChild<CFxLayoutRenameControl*>();
    };
    // The Model tab has no editor, so this check comes first, while no control from another tab
    // could be found.
    EXPECT_EQ(doubleClick(0), nullptr);
    CFxLayoutRenameControl* control = doubleClick(2);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text(), "Second");
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(control->selectedText(), "Second");
    EXPECT_FALSE(control->hasFrame());
    EXPECT_TRUE(commands.empty());
}

// The in-place rename previews short names on the tab, commits on Enter and restores on Escape.
TEST_F(TabBarTest, RenameControlCommitsOrRestores) {
    bar->UpdateTabs();
    auto press = [](QWidget* widget, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    // The arguments are the text to start from, the tab's index and the bar, which becomes the
    // control's parent.
    auto* control = new CFxLayoutRenameControl(CFxString("Layout1"), 1, bar);
    control->setText("Plan");
    EXPECT_EQ(bar->tabText(1), "Plan");
    // The limit matches the tabs' own: 30 characters are shown whole and 31 are not. The tab keeps
    // the last short text until the edit ends, and Escape then puts the first one back.
    control->setText(QString(31, 'p'));
    EXPECT_EQ(bar->tabText(1), "Plan") << "31 characters are not previewed";
    press(control, Qt::Key_Escape);
    EXPECT_EQ(bar->tabText(1), "Layout1");
    EXPECT_TRUE(commands.empty());

    control = new CFxLayoutRenameControl(CFxString("Layout1"), 1, bar);
    control->setText(QString(31, 'p'));
    press(control, Qt::Key_Return);
    // The command carries the old and the new name, the new one in full although the tab never
    // previewed it.
    EXPECT_EQ(commands,
              std::vector<std::string>{"CAN|CAN|_.SHEET_CONTROL|_RENAME|Layout1|" + std::string(31, 'p')});

    // An unchanged or empty name, or the shortened text a long name's tab shows, renames nothing.
    commands.clear();
    for (const QString& text : {QString("Layout1"), QString(), QString("Lay...")}) {
        // The control starts from a shortened text, while the layout's real name is still Layout1.
        // Typing the real name, nothing at all or the shortened text must each count as no change.
        control = new CFxLayoutRenameControl(CFxString("Lay..."), 1, bar);
        control->setText(text);
        control->CommitRename();
        EXPECT_EQ(bar->tabText(1), "Lay...");
        control->close();
    }
    EXPECT_TRUE(commands.empty());
}

// Switching tabs closes the editor; the focus it loses on closing commits nothing.
TEST_F(TabBarTest, RenameControlClosesOnATabChange) {
    AddSheet("Second", 2);
    bar->UpdateTabs();
    window->show();
    // A QPointer turns null when its object is deleted, so the check below does not touch a dead
    // control.
    QPointer<CFxLayoutRenameControl> control = new CFxLayoutRenameControl(CFxString("Layout1"), 1, bar);
    control->show();
    control->setFocus();
    control->setText("Plan");
    // Picks a tab that is neither the current one nor the one being edited, so that the index
    // really changes.
    bar->setCurrentIndex(bar->currentIndex() == 2 ? 0 : 2);
    // Deferred deletions wait for an event loop, so they are asked for by type here. Without this
    // the control would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control.isNull());
    // The switch itself may send an activation, so the list need not be empty; it just must not
    // hold a rename.
    for (const std::string& command : commands)
        EXPECT_EQ(command.find("_RENAME"), std::string::npos) << command;
}

// One row is a text typed into the dialog, with either the message it must raise or the name that
// must be sent.
struct RenameCase {
    const char* name;
    QString text;
    const char* message; // null: accepted
    QString sent;        // the new name sent; none when empty
};

TEST_F(TabBarTest, RenameDialogChecksTheNewName) {
    AddSheet("Other", 2);
    const QString characterMessage =
        QStringLiteral("The following characters are not valid in Sheet names: &lt;&gt;/\\&quot;:;?*|,=`");
    // Kept in a named string because the rows hold pointers into it; a temporary would be gone
    // before the loop reads them.
    const std::string characters = characterMessage.toStdString();
    // Leading blanks are dropped, so "  Plan " is sent as "Plan " and three blanks count as empty.
    // The length limit lies at 255. Other sheets' names match regardless of case, so "other"
    // collides with "Other", while "LAYOUT1" is a valid new spelling of the sheet's own name.
    const RenameCase cases[] = {
        {"leading blanks dropped, trailing kept", "  Plan ", nullptr, "Plan "},
        {"255 characters", QString(255, 'n'), nullptr, QString(255, 'n')},
        {"256 characters", QString(256, 'n'), "Invalid name.", {}},
        {"empty", "   ", "Invalid name.", {}},
        {"backquote", "a`b", characters.c_str(), {}},
        {"comma", "a,b", characters.c_str(), {}},
        {"existing name", "other", "Name already exists.", {}},
        {"own name", "Layout1", nullptr, {}},
        {"own name in other letters", "LAYOUT1", nullptr, "LAYOUT1"},
    };
    std::vector<std::string>& messages = RecordMessageBoxes();
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        commands.clear();
        CDaZedLayoutRename dialog(CFxString("Layout1"), nullptr);
        dialog.SetLayoutName(CFxString(c.text));
        // The slot is called directly, so the dialog needs neither to be shown nor to run its own
        // loop.
        dialog.on_buttonBox_accepted();
        if (c.message) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            // A refused name leaves the dialog unaccepted and sends nothing, so the user can
            // correct the text.
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(commands.empty());
            continue;
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        std::vector<std::string> expected;
        // The sheet's own unchanged name is accepted without a message but sends no command, which
        // an empty expected name stands for.
        if (!c.sent.isEmpty())
            expected.push_back("CAN|CAN|_.SHEET_CONTROL|_RENAME|Layout1|" + c.sent.toStdString());
        EXPECT_EQ(commands, expected);
    }
}

TEST_F(TabBarTest, RenameDialogFormHasItsNamedParts) {
    CDaZedLayoutRename dialog(CFxString("Layout1"), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Rename Sheet");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("layoutName")->text(), "Layout1");
    // The dialog was never shown, so isVisible would be false for all its parts. isVisibleTo asks
    // whether the box would show together with the dialog.
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("cbCopyActivePrintCfg")->isVisibleTo(&dialog));
    EXPECT_NE(dialog.findChild<QDialogButtonBox*>("buttonBox"), nullptr);
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_QuitOnClose));
}

// The row is the list entry chosen as the place to go before; sent is the part of the chain after
// SHEET_CONTROL.
struct MoveCase {
    const char* name;
    const char* sheet;
    int row;
    bool copy;
    const char* sent;
};

TEST_F(TabBarTest, MoveCopySendsTabPositions) {
    // Rows 0 to 2 are A, B and C, and row 3 is the end of the list.
    SetSheets({"A", "B", "C"});
    // Positions count from 1, so row r means place r + 1. A sheet moved to the right leaves a gap
    // behind it and lands one lower: A to the end is 3 + 1 - 1 = 3. A copy leaves no gap, so the
    // same row gives 4.
    const MoveCase cases[] = {
        {"move C before A", "C", 0, false, "_TABORDER|C|1"},
        {"move A to the end", "A", 3, false, "_TABORDER|A|3"},
        {"copy A to the end", "A", 3, true, "_COPY|A|A(1)|4"},
        {"copy C before B", "C", 1, true, "_COPY|C|C(1)|2"},
        // Before a sheet further right: the sheet lands just before it, not after it.
        {"move A before C", "A", 2, false, "_TABORDER|A|2"},
        {"move A before B", "A", 1, false, "_TABORDER|A|1"},
        {"move B before A", "B", 0, false, "_TABORDER|B|1"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        CDaZedLayoutMoveCopy dialog(CFxString(c.sheet), nullptr);
        auto* list = dialog.findChild<QListWidget*>("listWidget");
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->item(3)->text(), "(move to end)");
        EXPECT_EQ(list->currentRow(), 0);
        // Chosen before the slot runs, because the position is worked out from the current row
        // when the dialog is accepted.
        list->setCurrentRow(c.row);
        dialog.findChild<QCheckBox*>("checkBox")->setChecked(c.copy);
        dialog.on_buttonBox_accepted();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(commands, std::vector<std::string>{std::string("CAN|CAN|_.SHEET_CONTROL|") + c.sent});
    }
}

TEST_F(TabBarTest, CopyTakesTheFirstFreeNumber) {
    // Sheet1(1) is taken, so the copy becomes Sheet1(2). The list is left on its first row, which
    // makes the position 1.
    SetSheets({"Sheet1", "Sheet1(1)"});
    CDaZedLayoutMoveCopy dialog(CFxString("Sheet1"), nullptr);
    dialog.findChild<QCheckBox*>("checkBox")->setChecked(true);
    dialog.on_buttonBox_accepted();
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_.SHEET_CONTROL|_COPY|Sheet1|Sheet1(2)|1"});
}

} // namespace
