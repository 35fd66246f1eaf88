// A person closes the program or the drawing while a start-up script draws a circle and runs itself
// again and again: on a private X server under a window manager, with real keys (Alt+F4) and real
// clicks (File > Exit, the drawing window's close button) at pixels taken from the windows the
// program shows. The script stops, "Save changes to plan.dxf?" is asked of the person, Escape
// (Cancel) keeps the window, and No leaves the drawing's file with its bytes. Skipped, with a
// message, where no X server or window manager can be started.
#include "FxPrivateXServer.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"
#include "FxXServerTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// How long a wait for the program on the X server lasts at most.
constexpr int kXWaitMs = 60000;

class ScriptCloseXServer : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!m_server.Start(why))
            GTEST_SKIP() << "No X server could be started: " << why.toStdString();
        m_xdotool = QStandardPaths::findExecutable("xdotool");
        ASSERT_FALSE(m_xdotool.isEmpty()) << "xdotool is missing (make deps installs it)";
        if (!FxXTools::HasWindowManager())
            GTEST_SKIP() << "openbox is not installed (make deps installs it)";
        const QString managerProblem =
            FxXTools::StartWindowManager(m_manager, m_server.Display(), m_home.Path(), m_xdotool, kXWaitMs);
        ASSERT_TRUE(managerProblem.isEmpty()) << managerProblem.toStdString();
        // A drawing of one line, and the script that draws a circle, leaves a mark that it runs and
        // runs itself again.
        Write("make.scr",
              QStringLiteral("_LINE 0,0 10,10\n\n_SAVEAS\n%1\n_QUIT\n").arg(m_home.Path("plan.dxf")));
        ASSERT_TRUE(m_home.Start({"-nologo", "/b", "make.scr"}, m_home.Environment()).finished);
        Write("start.scr",
              QStringLiteral("(loadext \"Tolvane.so\")\n_SCRIPT\n%1\n").arg(m_home.Path("loop.scr")));
        Write("loop.scr", QStringLiteral("_CIRCLE 0,0 5\n(Fx_MkDir \"%1\")\n_SCRIPT\n%2\n")
                              .arg(m_home.Path("running"), m_home.Path("loop.scr")));
    }
    void TearDown() override {
        for (QProcess* process : {m_program.get(), &m_manager}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    void Write(const QString& name, const QString& text) {
        QFile file(m_home.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    QByteArray Digest() const {
        QFile file(m_home.Path("plan.dxf"));
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                   : QByteArray();
    }
    bool Tool(const QStringList& arguments, QByteArray* output = nullptr) {
        return FxXTools::RunTool(m_xdotool, arguments, m_server.Display(), output);
    }
    bool Ended() { return m_program->state() == QProcess::NotRunning || m_program->waitForFinished(0); }

    // Starts the program with the looping script and waits until the script runs.
    void StartLoop() {
        QFile::remove(m_home.Path("running"));
        QDir(m_home.Path()).rmdir("running");
        QProcessEnvironment env = m_home.Environment();
        env = FxXTools::OnDisplay(env, m_server.Display());
        m_program = FxXTools::NewProgram(env, m_home.Path());
        m_program->start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo", "/b", "start.scr", "plan.dxf"});
        ASSERT_TRUE(m_program->waitForStarted(10000));
        ASSERT_TRUE(FxWaitFor([&] { return Ended() || !Window("Tarvek QT").isEmpty(); }, kXWaitMs))
            << "no window appeared";
        ASSERT_FALSE(Ended()) << m_program->readAll().toStdString();
        ASSERT_TRUE(FxWaitFor([&] { return QFileInfo(m_home.Path("running")).isDir(); }, kXWaitMs))
            << "the script does not run";
        ASSERT_TRUE(Tool({"windowactivate", "--sync", Window("Tarvek QT")}));
    }
    // The program's shown windows whose names match (all with an empty pattern).
    QStringList Windows(const QString& name = QString()) {
        // All the conditions hold, not any of them (the tool's default).
        QStringList arguments = {"search", "--all", "--onlyvisible", "--pid",
                                 QString::number(m_program->processId())};
        if (!name.isEmpty())
            arguments << "--name" << name;
        QByteArray windows;
        if (!Tool(arguments, &windows))
            return QStringList();
        return QString::fromLatin1(windows.trimmed()).split('\n', Qt::SkipEmptyParts);
    }
    QString Window(const QString& name) { return Windows(name).value(0); }
    // The window's size (and where the tool places it).
    QRect Geometry(const QString& window) {
        QByteArray text;
        if (!Tool({"getwindowgeometry", "--shell", window}, &text))
            return QRect();
        QMap<QString, int> values;
        for (const QByteArray& line : text.split('\n'))
            if (line.contains('='))
                values[QString::fromLatin1(line.left(line.indexOf('=')))] =
                    line.mid(line.indexOf('=') + 1).toInt();
        return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
    }
    // A click at a pixel of the window (its frame left out: the window manager's frame shifts what
    // the tool reports of a framed window's place, not what it moves to inside it).
    void Click(const QString& window, const QPoint& at) {
        ASSERT_TRUE(Tool(
            {"mousemove", "--sync", "--window", window, QString::number(at.x()), QString::number(at.y())}));
        ASSERT_TRUE(Tool({"click", "1"}));
    }
    // A click on the menu bar's File; its popup, a window of the program's own new beside those
    // shown before, once it shows (empty when it did not, or the program ended).
    QString OpenFileMenu() {
        const QStringList shown = Windows();
        Click(Window("Tarvek QT"), QPoint(36, 11));
        QString menu;
        FxWaitFor(
            [&] {
                for (const QString& window : Windows())
                    if (!shown.contains(window))
                        menu = window;
                return !menu.isEmpty() || Ended();
            },
            kXWaitMs);
        return menu;
    }
    // The box of the save question: the program's window named like the program.
    QString WaitForBox() {
        QString box;
        FxWaitFor([&] { return !(box = Window("^TARVEKQT$")).isEmpty() || Ended(); }, kXWaitMs);
        return box;
    }

    FxProgramHome m_home;
    FxPrivateXServer m_server;
    QProcess m_manager;
    QString m_xdotool;
    std::unique_ptr<QProcess> m_program;
};

} // namespace

TEST_F(ScriptCloseXServer, APersonsCloseStopsTheScriptAndAsksThePerson) {
    const QByteArray before = Digest();
    struct Act {
        const char* name;
        std::function<void()> close;
        bool closesProgram;
    };
    // Alt+F4 to the window manager; the File menu's last entry, Exit; the close button that a
    // maximized drawing window puts at the right end of the menu bar.
    const Act acts[] = {
        {"Alt+F4",
         [&] {
             ASSERT_TRUE(Tool({"key", "alt+F4"}));
         },
         true},
        {"File > Exit",
         [&] {
             const QString menu = OpenFileMenu();
             ASSERT_FALSE(menu.isEmpty()) << "the File menu did not open";
             Click(menu, QPoint(30, Geometry(menu).height() - 12));
         },
         true},
        {"the drawing's close button",
         [&] {
             const QString main = Window("Tarvek QT");
             Click(main, QPoint(Geometry(main).width() - 10, 11));
         },
         false},
    };
    for (const Act& act : acts) {
        SCOPED_TRACE(act.name);
        StartLoop();
        ASSERT_FALSE(HasFatalFailure());
        act.close();
        QString box = WaitForBox();
        ASSERT_FALSE(box.isEmpty()) << "no question was asked: " << m_program->readAll().toStdString();
        EXPECT_EQ(Digest(), before) << "the drawing was saved unasked";
        // Escape is Cancel: the box goes and the program stays.
        ASSERT_TRUE(Tool({"windowactivate", "--sync", box}));
        ASSERT_TRUE(Tool({"key", "Escape"}));
        ASSERT_TRUE(FxWaitFor([&] { return Window("^TARVEKQT$").isEmpty(); }, kXWaitMs));
        EXPECT_FALSE(Ended()) << "Cancel ended the program";
        EXPECT_FALSE(Window("Tarvek QT").isEmpty());
        // Again, and No.
        ASSERT_TRUE(Tool({"windowactivate", "--sync", Window("Tarvek QT")}));
        act.close();
        box = WaitForBox();
        ASSERT_FALSE(box.isEmpty()) << "no question was asked the second time";
        ASSERT_TRUE(Tool({"windowactivate", "--sync", box}));
        ASSERT_TRUE(Tool({"key", "n"}));
        if (!act.closesProgram) {
            // The drawing is closed; the window stays, and Alt+F4 ends the program without a question.
            ASSERT_TRUE(
                FxWaitFor([&] { return Window("^TARVEKQT$").isEmpty() && !Window("^Tarvek QT$").isEmpty(); },
                          kXWaitMs));
            ASSERT_TRUE(Tool({"windowactivate", "--sync", Window("Tarvek QT")}));
            ASSERT_TRUE(Tool({"key", "alt+F4"}));
        }
        ASSERT_TRUE(FxWaitFor([&] { return Ended(); }, kXWaitMs)) << "the program did not end";
        const QString output = QString::fromLocal8Bit(m_program->readAll());
        EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program->exitCode(), 0) << output.toStdString();
        EXPECT_EQ(Digest(), before) << "No saved the drawing";
        EXPECT_TRUE(output.contains("The script " + m_home.Path("loop.scr") + " stopped"))
            << output.toStdString();
        EXPECT_FALSE(output.contains("cannot answer")) << output.toStdString();
    }
}

// Ctrl+O while the batch's script loops is the person's command: the script stops, saying so, and
// OPEN's file dialog is shown to the person; Escape closes it and the program stays.
TEST_F(ScriptCloseXServer, CtrlOStopsTheScriptAndShowsTheFileDialogToThePerson) {
    StartLoop();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Tool({"key", "ctrl+o"}));
    QString dialog;
    ASSERT_TRUE(FxWaitFor([&] { return !(dialog = Window("^Select File$")).isEmpty() || Ended(); }, kXWaitMs))
        << "no file dialog came";
    ASSERT_FALSE(Ended()) << m_program->readAll().toStdString();
    ASSERT_TRUE(Tool({"windowactivate", "--sync", dialog}));
    ASSERT_TRUE(Tool({"key", "Escape"}));
    ASSERT_TRUE(FxWaitFor([&] { return Window("^Select File$").isEmpty(); }, kXWaitMs));
    EXPECT_FALSE(Ended()) << "the program ended with the dialog";
    ASSERT_TRUE(Tool({"windowactivate", "--sync", Window("Tarvek QT")}));
    ASSERT_TRUE(Tool({"key", "alt+F4"}));
    const QString box = WaitForBox();
    ASSERT_FALSE(box.isEmpty()) << "no question was asked at the close";
    ASSERT_TRUE(Tool({"windowactivate", "--sync", box}));
    ASSERT_TRUE(Tool({"key", "n"}));
    ASSERT_TRUE(FxWaitFor([&] { return Ended(); }, kXWaitMs)) << "the program did not end";
    const QString output = QString::fromLocal8Bit(m_program->readAll());
    EXPECT_EQ(m_program->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("The script " + m_home.Path("loop.scr") + " stopped"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("the person pressed Ctrl+O.")) << output.toStdString();
}

// A click on File while LISP the person typed runs long opens the menu; Escape closes it, a second
// Escape stops the LISP.
TEST_F(ScriptCloseXServer, TheFileMenuOpensWhileTypedLispRunsLong) {
    QProcessEnvironment env = FxXTools::OnDisplay(m_home.Environment(), m_server.Display());
    m_program = FxXTools::NewProgram(env, m_home.Path());
    m_program->start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo", "plan.dxf"});
    ASSERT_TRUE(m_program->waitForStarted(10000));
    ASSERT_TRUE(FxWaitFor([&] { return Ended() || !Window("Tarvek QT").isEmpty(); }, kXWaitMs));
    ASSERT_TRUE(Tool({"windowactivate", "--sync", Window("Tarvek QT")}));
    ASSERT_TRUE(
        Tool({"type", "--delay", "5", "(defun h (n) (if (= n 0) 0 (progn (h (- n 1)) (h (- n 1)))))"}));
    ASSERT_TRUE(Tool({"key", "Return"}));
    ASSERT_TRUE(Tool({"type", "--delay", "5", "(h 40)"}));
    ASSERT_TRUE(Tool({"key", "Return"}));
    ASSERT_FALSE(OpenFileMenu().isEmpty()) << "the File menu did not open";
    ASSERT_FALSE(Ended());
    ASSERT_TRUE(Tool({"key", "Escape"}));
    ASSERT_TRUE(Tool({"key", "Escape"}));
    ASSERT_TRUE(Tool({"windowactivate", "--sync", Window("Tarvek QT")}));
    ASSERT_TRUE(Tool({"key", "alt+F4"}));
    ASSERT_TRUE(FxWaitFor([&] { return Ended(); }, kXWaitMs)) << "the program did not end";
    EXPECT_EQ(m_program->exitCode(), 0);
}
