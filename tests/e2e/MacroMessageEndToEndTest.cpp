// Another program sends macro text to the running program as a data record: the program runs it
// on the active drawing, DIESEL expression included, and the drawing it saves shows the result.
#include "FxPrivateRuntimeDir.h"
#include "FxProgramHome.h"
#include "FxWinMessages.h"
#include "FxWaitFor.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The running program's published window, once it has made it; null when it does not within 10 s.
HWND FindProgramWindow() {
    const QString title = QStringLiteral("CAD Application_CFxSingleApplicationWindow");
    HWND window = nullptr;
    FxWaitFor([&] {
        window = FindWindowW(u"QWidget", reinterpret_cast<const char16_t*>(title.utf16()));
        return window != nullptr;
    });
    return window;
}

// Sends text with a tag other than the single-instance one: the program takes it as a macro.
bool SendMacro(HWND window, const QByteArray& macro) {
    QByteArray data = macro;
    data.append('\0');
    COPYDATASTRUCT record;
    record.dwData = 1;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.data();
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG,
                               10000, &answer) != 0;
}

// Points this process's window look-up at the home's runtime folder for one scope.
class RuntimeDirScope {
public:
    explicit RuntimeDirScope(const QString& dir) { FxSetPrivateRuntimeDir(dir); }
    ~RuntimeDirScope() { FxSetPrivateRuntimeDir(QString()); }
};

} // namespace

// The program open on a drawing it saved itself, staying open (the test aid's "forward" mode)
// until a macro quits it.
class MacroMessageEndToEnd : public ::testing::Test {
protected:
    void StartOnPlan() {
        QFile make(home.Path("make.scr"));
        ASSERT_TRUE(make.open(QIODevice::WriteOnly));
        make.write(QStringLiteral("_SAVEAS\n%1\n_QUIT\n").arg(home.Path("plan.dxf")).toLocal8Bit());
        make.close();
        ASSERT_TRUE(home.Start({"-nologo", "/b", "make.scr"}, home.Environment()).finished);
        ASSERT_TRUE(QFile::exists(home.Path("plan.dxf")));
        program.setProcessEnvironment(home.WithTestEvents(home.Environment(), {"quit forward"}));
        program.setWorkingDirectory(home.Path());
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo", "plan.dxf"});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray output;
        // The test aid names the active drawing on the line after "start-up finished".
        const auto reported = [&output] {
            const int at = output.indexOf("active drawing ");
            return at >= 0 && output.indexOf('\n', at) >= 0;
        };
        while (!reported() && program.waitForReadyRead(30000))
            output += program.readAllStandardOutput();
        ASSERT_TRUE(output.contains("active drawing plan.dxf")) << output.constData();
    }
    // Waits for the program to end after a macro quit it.
    void ExpectQuit() {
        const bool finished = program.waitForFinished(30000);
        if (!finished)
            program.kill();
        ASSERT_TRUE(finished);
        EXPECT_EQ(program.exitCode(), 0);
    }

    const FxProgramHome home;
    QProcess program;
};

TEST_F(MacroMessageEndToEnd, MacroTextFromAnotherProgramRunsOnTheActiveDrawing) {
    StartOnPlan();
    ASSERT_FALSE(HasFatalFailure());
    {
        const RuntimeDirScope scope(home.Path("runtime/tarvekqt"));
        HWND window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(SendMacro(window, "$M=$(if,1,_SETVAR USERS1 fromdiesel _QSAVE _QUIT)"));
    }
    ExpectQuit();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("plan.dxf"), "$USERS1"), "fromdiesel");
}

// A megabyte of macro text from another program is refused as a whole and answered; the macro
// sent after it runs. (How soon is no matter for a test: a loaded machine stretches any bound on
// the wall clock. The run-command benchmark times a megabyte macro against its goal.)
TEST_F(MacroMessageEndToEnd, AMegabyteMacroIsRefusedAtOnceAndTheNextOneRuns) {
    StartOnPlan();
    ASSERT_FALSE(HasFatalFailure());
    {
        const RuntimeDirScope scope(home.Path("runtime/tarvekqt"));
        HWND window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
        // A megabyte with its closing zero: the most one message carries.
        EXPECT_TRUE(SendMacro(window, QByteArray((1 << 20) - 1, 'x'))) << "the megabyte was not answered";
        EXPECT_TRUE(SendMacro(window, "_SETVAR USERS1 after _QSAVE _QUIT"));
    }
    ExpectQuit();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("plan.dxf"), "$USERS1"), "after");
}
