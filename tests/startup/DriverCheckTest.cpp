// The graphics-driver checks of start-up: the warning, the back-buffer and the
// DEVOPTIONS repairs, each steered through the driver report.
#include "CFxApplication.h"
#include "CFxScriptedAnswers.h"
#include "FxMain.h"
#include "FxStartupHooks.h"
#include "OdRxInit.h"
#include "../common/FxTempUserFolders.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Runs the whole program through TarvekMain once for each table row and compares what the driver
// checks did with what the row expects. The row's report, check flag and DEVOPTIONS value go in
// through start-up hooks; the effects come back through the setter hooks, the dialog handler and
// the preference read at a trace step. Hooks, dialog handler, module folders and environment are
// shared by the process, so each pass sets the hooks anew and the end of the test resets them.
struct DriverCase {
    const char* what;
    FxDriverReport report;
    bool checkBackBuffer;
    int devOptions;
    // Expected effects.
    bool warningShown;
    bool checkBackBufferAfter;
    // Empty means that the setter must not be called at all, which a plain int could not tell from
    // a call with 0, the value the back-buffer row expects.
    std::optional<int> debugModeSet;
    std::optional<int> devOptionsSet;
};

FxDriverReport Report(bool blackListed, bool backBuffer, bool intel) {
    FxDriverReport report;
    report.blackListed = blackListed;
    report.blackListedDriverInfo = "ACME 1.0";
    report.backBufferProblem = backBuffer;
    report.intelProblem = intel;
    return report;
}

} // namespace

TEST(DriverChecks, Table) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const FxTempUserFolders userFolders;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The test aid ends each run once start-up has finished.
    QFile events(runtime.filePath("events.txt"));
    ASSERT_TRUE(events.open(QIODevice::WriteOnly));
    events.write("quit\n");
    events.close();
    qputenv("TARVEKQT_TEST_EVENTS", events.fileName().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});

    // Each row gives a label, the report, the check flag and DEVOPTIONS, then the four expected
    // effects. Bit 3 is worth 8, so a DEVOPTIONS of 1 becomes 1 + 8 = 9, while 9 already holds the
    // bit and the setter stays uncalled.
    const DriverCase cases[] = {
        {"listed driver, Ignore: warned, check switched off",
         Report(true, false, false),
         true,
         1,
         true,
         false,
         {},
         {}},
        {"listed driver with the check off: no warning",
         Report(true, false, false),
         false,
         1,
         false,
         false,
         {},
         {}},
        {"back-buffer problem: DEBUGMODE 0, check off",
         Report(false, true, false),
         true,
         1,
         false,
         false,
         0,
         {}},
        {"back-buffer problem with the check off: nothing",
         Report(false, true, false),
         false,
         1,
         false,
         false,
         {},
         {}},
        {"Intel problem sets bit 3 of DEVOPTIONS", Report(false, false, true), true, 1, false, true, {}, 9},
        {"Intel problem with bit 3 already set: unchanged",
         Report(false, false, true),
         true,
         9,
         false,
         true,
         {},
         {}},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.what);
        FxStartupHooks& hooks = GetFxStartupHooks();
        // Drops the lambdas of the pass before, whose captured locals no longer exist.
        hooks = FxStartupHooks();
        std::optional<int> debugModeSet, devOptionsSet;
        // Starts opposite to the row's input, so a row that expects the check unchanged fails
        // unless the later trace step really reads the preference.
        bool checkAfter = !c.checkBackBuffer;
        QString warning;
        hooks.checkDriver = [&] { return c.report; };
        hooks.productTexts = [] {
            FxProductTexts texts;
            texts.programName = "TARVEKQT";
            texts.driverProblemsSupportUrl = "https://help.example/drivers";
            return texts;
        };
        hooks.getDevOptions = [&] { return c.devOptions; };
        hooks.setDevOptions = [&](int value) { devOptionsSet = value; };
        hooks.setDebugMode = [&](int value) { debugModeSet = value; };
        // The preference is written at the step before the driver check and read back at the step
        // after it, because the profile manager is reachable only while the application runs.
        hooks.trace = [&](const char* step) {
            const bool before = QByteArray(step) == "main: pMainWindow";
            if (!before && QByteArray(step) != "main: zuDUDIDImpl.Initialize")
                return;
            CFxPreferencesSystemImpl* system =
                GetFxApplication()->GetSystemServices().GetProfileManagerImpl().GetCurrentSystemPreferences();
            // A failed assertion returns from this lambda only; the run itself goes on.
            ASSERT_NE(system, nullptr);
            if (before)
                system->SetCheckBackBufferIssues(c.checkBackBuffer);
            else
                checkAfter = system->GetCheckBackBufferIssues();
        };
        // Answers every dialog with Ignore, so the run never waits for a user. Text is kept from
        // message boxes alone, and an empty text afterwards means that no warning was seen.
        CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                warning = box->text();
            return QMessageBox::Ignore;
        });

        char program[] = "TARVEKQT";
        char noLogo[] = "-nologo";
        char* argv[] = {program, noLogo, nullptr};
        EXPECT_EQ(TarvekMain(2, argv), 0);
        // The handler writes to this pass's warning string, so it must go before the pass ends.
        CFxScriptedAnswers::Clear();

        EXPECT_EQ(!warning.isEmpty(), c.warningShown);
        if (c.warningShown) {
            EXPECT_TRUE(warning.contains("ACME 1.0"));
            EXPECT_TRUE(warning.contains("<a href=\"https://help.example/drivers\">"));
        }
        EXPECT_EQ(checkAfter, c.checkBackBufferAfter);
        EXPECT_EQ(debugModeSet, c.debugModeSet);
        EXPECT_EQ(devOptionsSet, c.devOptionsSet);
    }
    // The last row's hooks still refer to locals of the loop body; fresh ones keep later tests
    // from calling them.
    GetFxStartupHooks() = FxStartupHooks();
    OdRxSystemServices::setModuleFolders({});
    qunsetenv("TARVEKQT_TEST_EVENTS");
}
