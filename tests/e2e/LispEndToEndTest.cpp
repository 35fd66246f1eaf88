// Starts the real program offscreen with a profile that loads a start-up LISP file, and checks
// that the command it defines and a typed LISP expression both reach the saved drawing.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class LispHome : public FxProgramHome {
public:
    void Write(const QString& name, const QString& text) const {
        QDir().mkpath(QFileInfo(Path(name)).path());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    Run Start(const QStringList& arguments) const {
        return FxProgramHome::Start(QStringList{"-nologo"} + arguments, Environment());
    }

    // A profile whose add-on list loads the file at the start of every drawing.
    void SeedStartupLisp(const QString& file) const {
        ASSERT_TRUE(FxSeedStartupApplication(*this, file, "LISP"));
    }
};

} // namespace

TEST(LispEndToEnd, StartupLispDefinesACommandThatAScriptRuns) {
    const LispHome home;
    home.Write("make.scr", QStringLiteral("_SAVEAS\n%1\n_QUIT\n").arg(home.Path("plan.dxf")));
    ASSERT_TRUE(home.Start({"/b", "make.scr"}).finished);
    ASSERT_TRUE(QFile::exists(home.Path("plan.dxf")));

    home.Write("tools/hello.lsp", "; defines HELLO\n"
                                  "(defun C:HELLO () (command \"USERS1\" \"hello\") (princ))\n");
    home.SeedStartupLisp(home.Path("tools/hello.lsp"));
    home.Write("run.scr", QStringLiteral("HELLO\n"
                                         "(command \"USERS2\" \"lisp\")\n"
                                         "_SAVEAS\n%1\n"
                                         "_QUIT\n")
                              .arg(home.Path("out.dxf")));
    const FxProgramHome::Run run = home.Start({"/b", "run.scr", "plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(FxDxfHeaderValue(home.Path("out.dxf"), "$USERS1"), "hello");
    EXPECT_EQ(FxDxfHeaderValue(home.Path("out.dxf"), "$USERS2"), "lisp");
}

// An error in a file that LOAD reads, typed at the command line, names the file and the line
// where the failing form begins: a list left open, and a form that fails as it runs.
TEST(LispEndToEnd, AnErrorInALoadedFileNamesTheFileAndTheLine) {
    const LispHome home;
    home.Write("bad.lsp", "(setq first 1)\n\n(defun f ()\n  (princ \"x\")\n");
    home.Write("runs.lsp", "(setq a 1)\n(undefined-call 2)\n");
    const QStringList events = FxTypedEntries({"(load \"" + home.Path("bad.lsp") + "\")",
                                               "(load \"" + home.Path("runs.lsp") + "\")"}) +
                               QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run =
        home.FxProgramHome::Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(output.readAll());
    EXPECT_TRUE(shown.contains("; error: malformed list on input (in " + home.Path("bad.lsp") +
                               ", the form that begins on line 3)"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("; error: no function definition: UNDEFINED-CALL (in " +
                               home.Path("runs.lsp") + ", the form that begins on line 2)"))
        << shown.toStdString();
}
