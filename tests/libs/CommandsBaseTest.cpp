/*
 * Checks a set of helpers that commands rely on, first those that need no drawing and then those
 * that do. The update manager and the validator are single objects shared by the whole process, so
 * their tests allow for what is already there or put it back. Dialogs are answered by a handler
 * set in CFxScriptedAnswers, which is also shared and has to be cleared after use. The tests with
 * a drawing start the runtime, make the drawing and take both down in reverse. A stub command with
 * a changeable name is sent through the editor's command registry to show what a listener records.
 */
#include "CDaZedProxyDetail.h"
#include "CFxAutoUpdateManager.h"
#include "CFxDimensionHistory.h"
#include "CFxFindFileDatabaseData.h"
#include "CFxLayoutControl.h"
#include "CFxScriptedAnswers.h"
#include "CFxSetVarValidator.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdRxInit.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

TEST(CommandsBase, UpdateCheckDoesNothingButCount) {
    CFxAutoUpdateManager* manager = GetFxAutoUpdateManager();
    ASSERT_EQ(manager, GetFxAutoUpdateManager());
    // The manager is shared by the process and may have counted starts before, so the test
    // compares with the count it finds and not with zero.
    const int before = manager->GetStartCount();
    manager->StartAppCast(-1);
    EXPECT_EQ(manager->GetStartCount(), before + 1);
}

TEST(CommandsBase, ValidatorExistsBetweenCreateAndDestroyOnly) {
    EXPECT_EQ(CFxSetVarValidator::GetValidator(), nullptr);
    CFxSetVarValidator::CreateValidator();
    CFxSetVarValidator* first = CFxSetVarValidator::GetValidator();
    ASSERT_NE(first, nullptr);
    // Creating again keeps the first validator, and creations are not counted: after two of them a
    // single DestroyValidator leaves none.
    CFxSetVarValidator::CreateValidator();
    EXPECT_EQ(CFxSetVarValidator::GetValidator(), first);
    CFxSetVarValidator::DestroyValidator();
    EXPECT_EQ(CFxSetVarValidator::GetValidator(), nullptr);
    CFxSetVarValidator::DestroyValidator(); // twice is harmless
}

TEST(CommandsBase, ProxyDialogTakesAndGivesItsFields) {
    CDaZedProxyDetail dialog(false, nullptr);
    dialog.setTitle("Proxy Authentication Required");
    dialog.setHost("proxy.example");
    dialog.setPort(3128);
    dialog.setUsername("ann");
    dialog.setType(CDaZedProxyDetail::kHttp);
    dialog.setType(9); // outside the list: unchanged
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Proxy Authentication Required"));
    EXPECT_EQ(dialog.getHost(), QStringLiteral("proxy.example"));
    EXPECT_EQ(dialog.getPort(), 3128);
    EXPECT_EQ(dialog.getType(), CDaZedProxyDetail::kHttp);

    // The handler stands in for the person at the dialog: it fills the field found by its object
    // name and returns the result that exec is to give.
    CFxScriptedAnswers::SetHandler([](QDialog* d) -> std::optional<int> {
        d->findChild<QLineEdit*>("password")->setText("secret");
        return QDialog::Accepted;
    });
    // 1 is QDialog::Accepted, the value the handler returned.
    EXPECT_EQ(dialog.exec(), 1);
    // Without this the handler would also answer the next exec, which is meant to find no answer.
    CFxScriptedAnswers::Clear();
    EXPECT_EQ(dialog.getUsername(), QStringLiteral("ann"));
    EXPECT_EQ(dialog.getPassword(), QStringLiteral("secret"));

    // Without an answer and without a user, the dialog is cancelled rather than blocking.
    EXPECT_NE(dialog.exec(), 1);

    CDaZedProxyDetail credentials(true, nullptr);
    // isHidden is asked because the dialog is not shown: isVisible would be false for every field
    // here, whereas isHidden tells which ones were hidden on purpose.
    EXPECT_TRUE(credentials.findChild<QLineEdit*>("host")->isHidden());
    EXPECT_FALSE(credentials.findChild<QLineEdit*>("username")->isHidden());
}

namespace {

struct WithDatabase : ::testing::Test {
    void SetUp() override {
        odInitialize(nullptr);
        db = services.createDatabase();
    }
    void TearDown() override {
        // The drawing has to go while the runtime is still up. Left to the member's destructor, it
        // would go after odUninitialize.
        db.release();
        odUninitialize();
    }
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};

// Does nothing when run. What counts is its name, which a test changes between runs to pose as one
// command after another.
class Command : public OdEdCommand {
public:
    OdString name;
    const OdString groupName() const override { return OdString("TEST"); }
    const OdString globalName() const override { return name; }
    void execute(OdEdCommandContext*) override {}
};

class Context : public OdEdCommandContext {
public:
    OdRxObject* database = nullptr;
    OdRxObject* baseDatabase() override { return database; }
};

} // namespace

TEST_F(WithDatabase, LayoutActivationSwitchesTheCurrentLayoutByName) {
    EXPECT_TRUE(CFxLayoutControl::DoActivate(nullptr, db.get(), CFxString("Layout1"), false));
    // TILEMODE is off while a paper layout is current and on in model space, so it shows which way
    // the switch went.
    EXPECT_FALSE(db->getTILEMODE());
    EXPECT_TRUE(CFxLayoutControl::DoActivate(nullptr, db.get(), CFxString("Model"), false));
    EXPECT_TRUE(db->getTILEMODE());
    // An unknown name is refused and the layout that was current stays so, as the next line
    // checks.
    EXPECT_FALSE(CFxLayoutControl::DoActivate(nullptr, db.get(), CFxString("NoSuchLayout"), false));
    EXPECT_TRUE(db->getTILEMODE());
    EXPECT_FALSE(CFxLayoutControl::DoActivate(nullptr, nullptr, CFxString("Model"), false));
}

TEST_F(WithDatabase, DimensionHistoryRecordsDimensionCommandsOfItsDrawing) {
    // Held by a pointer so that the test can end the history before the drawing and the command
    // registry.
    auto history = std::make_unique<CFxDimensionHistory>(db.get());
    OdDbDatabasePtr other = services.createDatabase();

    OdSmartPtr<Command> command = OdRxObjectImpl<Command>::createObject();
    OdSmartPtr<Context> context = OdRxObjectImpl<Context>::createObject();
    // The command goes through the registry, not straight to execute, because that is where the
    // history hears of it.
    const auto run = [&](const char* name, OdRxObject* database) {
        command->name = OdString(name);
        context->database = database;
        odedRegCmds()->executeCommand(command.get(), context.get());
    };
    run("_DIMLINEAR", db.get());
    run("LINE", db.get());
    run("DIMRADIUS", other.get());
    run("QDIM", db.get());

    // Of the four runs two count: LINE is no dimension command and DIMRADIUS ran in the other
    // drawing. The leading underscore of _DIMLINEAR does not keep it out, and the name is stored
    // with it.
    ASSERT_EQ(history->GetStackDepth(), 2);
    EXPECT_EQ(CFxString(static_cast<CFxDimensionHistoryItem&>(history->Top()).GetCommandName()),
              CFxString("QDIM"));
    history->Pop();
    EXPECT_EQ(CFxString(static_cast<CFxDimensionHistoryItem&>(history->Top()).GetCommandName()),
              CFxString("_DIMLINEAR"));
    history->Pop();
    history->Pop(); // empty: nothing happens
    EXPECT_TRUE(history->IsEmpty());

    // Gone with its drawing: the editor no longer calls it.
    history.reset();
    // Nothing is compared here: the run has to return without reaching the history that was just
    // deleted.
    run("DIMLINEAR", db.get());
}

TEST(CommandsBase, FindFileDataCopiesItsMap) {
    CFxFindFileDatabaseData data;
    data.GetData()[CFxString("arial.shx")] = CFxString("/fonts/arial.shx");
    // Clone hands over a new object, which the caller has to delete.
    std::unique_ptr<CFxHistoryItem> copy(data.Clone());
    // Emptying the source after the copy shows that the two do not share one map.
    data.GetData().clear();
    EXPECT_EQ(static_cast<CFxFindFileDatabaseData&>(*copy).GetData().size(), 1u);
}
