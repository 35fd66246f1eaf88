/*
 * Checks how message boxes, dialogs and assertions get their answers when no person is there to
 * give them. A box is offered to the scripted handler first, then takes the next queued answer,
 * and in a headless run falls back to its default. The assertion tests use the same handler to
 * count the boxes that FX_ASSERT and ODA_ASSERT raise. Answers, the assertion hook and the
 * ignore-all flag are shared by the whole process, so the fixture resets them around each test. A
 * last test covers which window a waiting box has as its parent.
 */
#include "CFxDialog.h"
#include "CFxMessageBox.h"
#include "CFxScriptedAnswers.h"
#include "FxAssert.h"
#include "FxModalParent.h"

#include "OdAssert.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ScriptedTest : public ::testing::Test {
protected:
    void SetUp() override { CFxScriptedAnswers::Clear(); }
    // A hook or ignore-all flag left on would change how assertions behave in the tests that
    // follow.
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        UseCustomAssert(false);
        SetIgnoreAll(false);
    }
};

TEST_F(ScriptedTest, QueuedAnswersAreTakenInOrder) {
    CFxScriptedAnswers::Push(QMessageBox::No);
    CFxScriptedAnswers::Push(QMessageBox::Cancel);
    EXPECT_EQ(CFxMessageBox::question(FxBox::Alert, nullptr, "Title", "Proceed?"), QMessageBox::No);
    EXPECT_EQ(CFxMessageBox::warning(FxBox::Alert, nullptr, "Title", "Delete?",
                                     QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
    // Nothing left over shows that each box took exactly one answer.
    EXPECT_EQ(CFxScriptedAnswers::Pending(), 0);
}

TEST_F(ScriptedTest, HandlerSeesTheBoxAndMayPassToTheQueue) {
    QString seenTitle, seenText;
    CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Returning nullopt means the handler has no answer, and the queue is asked next.
        if (!box)
            return std::nullopt;
        seenTitle = box->windowTitle();
        seenText = box->text();
        // One branch must be a std::optional<int> for the conditional to have a common type with
        // nullopt.
        return box->text().contains("crash") ? std::optional<int>(QMessageBox::Abort) : std::nullopt;
    });
    // The handler answers the first box, so this entry stays queued and serves the second one,
    // whose text lacks "crash".
    CFxScriptedAnswers::Push(QMessageBox::Ignore);
    EXPECT_EQ(CFxMessageBox::critical(FxBox::DriverIncompatibility, nullptr, "Driver incompatibility",
                                      "may crash", QMessageBox::Abort | QMessageBox::Ignore,
                                      QMessageBox::Abort),
              QMessageBox::Abort);
    EXPECT_EQ(seenTitle, "Driver incompatibility");
    EXPECT_EQ(
        CFxMessageBox::critical(FxBox::Alert, nullptr, "T", "fine", QMessageBox::Abort | QMessageBox::Ignore),
        QMessageBox::Ignore);
    EXPECT_EQ(seenText, "fine");
}

TEST_F(ScriptedTest, HeadlessBoxReturnsItsDefaultWithoutBlocking) {
    ASSERT_TRUE(CFxScriptedAnswers::IsHeadless());
    using B = QMessageBox;
    // A default among the buttons wins. Without one, the declining button is expected: No of Yes
    // and No, Cancel of Ok and Cancel. A lone Ok is taken as it is, and a box without buttons
    // gives NoButton.
    struct Case {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton expected;
    } cases[] = {
        {B::Abort | B::Ignore, B::Abort, B::Abort},
        {B::Yes | B::No, B::NoButton, B::No},
        {B::Ok | B::Cancel, B::NoButton, B::Cancel},
        {B::Ok, B::NoButton, B::Ok},
        {B::Save | B::Discard | B::Cancel, B::Save, B::Save},
        {B::Ok, B::Cancel, B::Ok}, // a default that is not among the buttons is not set
        {B::NoButton, B::NoButton, B::NoButton},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFxMessageBox::warning(FxBox::Alert, nullptr, "T", "text", c.buttons, c.defaultButton),
                  c.expected);
}

TEST_F(ScriptedTest, DialogTakesScriptedResultOrRejectsWhenHeadless) {
    CFxDialog dialog(FxBox::Password, nullptr, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    // Neither a handler nor a queued answer is set yet, so this is the headless outcome.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    // Being a child of the dialog, the field can be found by the handler, which fills it as a
    // person would before closing.
    auto* edit = new QLineEdit(&dialog);
    CFxScriptedAnswers::SetHandler([](QDialog* d) -> std::optional<int> {
        d->findChild<QLineEdit*>()->setText("secret");
        // Neither Rejected (0) nor Accepted (1), so the value can only have come from the handler.
        return 2;
    });
    EXPECT_EQ(dialog.exec(), 2);
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(edit->text(), "secret");
    EXPECT_EQ(CFxDialog::GetGroupName(), "dialog_data/");
}

TEST_F(ScriptedTest, AssertAsksOnlyWithTheCustomHandlerOnAndNotIgnoringAll) {
    int boxes = 0;
    CFxScriptedAnswers::SetHandler([&](QDialog*) -> std::optional<int> {
        ++boxes;
        return QMessageBox::YesToAll; // "Ignore All"
    });
    // The counter may already hold failures from earlier tests, so only the difference is checked.
    // It is 3 below: one with the handler off, one that showed the box and one silenced by "Ignore
    // All". The true condition is not counted.
    int failures = FxAssertFailureCount();
    FX_ASSERT(1 + 1 == 2);
    FX_ASSERT(1 + 1 == 3); // handler off: logged only
    EXPECT_EQ(boxes, 0);
    UseCustomAssert(true);
    FX_ASSERT(false);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(IsIgnoreAll());
    FX_ASSERT(false);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(FxAssertFailureCount(), failures + 3);

    // Without this the assertion below would be silenced and would not reach the headless default.
    // Plain Ignore must leave the flag off.
    SetIgnoreAll(false);
    CFxScriptedAnswers::SetHandler(nullptr);
    FX_ASSERT(false); // headless: the default Ignore goes on
    EXPECT_FALSE(IsIgnoreAll());
}

TEST_F(ScriptedTest, CustomHandlerTakesTheSdkAssertionsWhileOn) {
    int boxes = 0;
    CFxScriptedAnswers::SetHandler(
        [&](QDialog*) -> std::optional<int> { return ++boxes, QMessageBox::Ignore; });
    UseCustomAssert(true);
    // If the second call saved the program's own hook as the previous one, switching off would put
    // that hook back.
    UseCustomAssert(true); // twice: still one hook, and off restores the SDK's own
    ODA_ASSERT(1 == 2);
    EXPECT_EQ(boxes, 1);
    UseCustomAssert(false);
    // With the hook off, an SDK assertion must reach neither the box nor the program's failure
    // count.
    int failures = FxAssertFailureCount();
    ODA_ASSERT(1 == 2);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(FxAssertFailureCount(), failures);
    // odSetAssertFunc returns the hook it replaces, so null shows that none was left installed.
    EXPECT_EQ(odSetAssertFunc(nullptr), nullptr);
}

// A box about to wait over a drawing's window moves to the top-level window: closing the drawing
// while the box waits (a client's call served in its loop) does not delete the box.
TEST(ModalParentTest, ADialogWaitsOverAWindowThatOutlivesTheDrawing) {
    // Declared first and therefore destroyed last: the boxes below leave its child list before it
    // deletes its children.
    QWidget mainWindow;
    auto* drawingWindow = new QWidget(&mainWindow);
    CFxMessageBox box(FxBox::Alert, drawingWindow);
    FxParentOutlivingTheWait(&box);
    EXPECT_EQ(box.parentWidget(), &mainWindow);
    // QWidget::setParent with only a parent clears the window flags, and the box would then be
    // embedded in the main window.
    EXPECT_TRUE(box.isWindow()) << "still a dialog of its own";
    // Were the box still a child, this would delete an object that lives on the stack.
    delete drawingWindow;
    EXPECT_EQ(box.parentWidget(), &mainWindow);
    CFxDialog topLevel(FxBox::Password, &mainWindow);
    FxParentOutlivingTheWait(&topLevel);
    EXPECT_EQ(topLevel.parentWidget(), &mainWindow) << "a top-level parent stays";
}

} // namespace
