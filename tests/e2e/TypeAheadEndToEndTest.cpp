// Starts the real program offscreen and types ahead while a long operation holds the command line
// (a large open, a long LISP load): the keys are kept and run after it, as a person typing ahead
// expects, in the drawing that is current then.
#include "FxProgramHome.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A drawing of many lines that takes seconds to read.
void WriteLargeDrawing(const QString& path, int lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n");
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        text += "0\nLINE\n8\n0\n10\n" + QByteArray::number(i % 1000) + "\n20\n" +
                QByteArray::number(i / 1000) + "\n30\n0\n11\n" + QByteArray::number(i % 1000 + 1) + "\n21\n" +
                QByteArray::number(i / 1000 + 1) + "\n31\n0\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text + "0\nENDSEC\n0\nEOF\n");
}

// A LISP file of many forms that takes seconds to evaluate, and says when it is done.
void WriteLongLoad(const QString& path, int forms) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text;
    for (int i = 0; i < forms; ++i)
        text += "(setq a (+ 1 2))\n";
    file.write(text + "(princ \"long load done\")\n");
}

} // namespace

// The entry typed while the work runs is answered after it: the keys typed ahead are neither lost
// nor replayed as something else. Each row's work polls for Escape; the test aid types its next
// lines during those polls, as a person's keys arrive.
TEST(TypeAheadEndToEnd, KeysTypedDuringALongOperationRunAfterIt) {
    const FxProgramHome home;
    WriteLargeDrawing(home.Path("large.dxf"), 400000);
    WriteLongLoad(home.Path("long.lsp"), 400000);
    const struct {
        const char* name;
        QStringList start;
        const char* before;
    } cases[] = {
        {"large open", {"answer file " + home.Path("large.dxf"), "type OPEN", "key Return"}, "Command: OPEN"},
        {"long load", {"type (load \"" + home.Path("long.lsp") + "\")", "key Return"}, "long load done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = home.Path(QStringLiteral("%1.txt").arg(c.name));
        const QStringList events = QStringList(c.start) << "type (setvar \"USERI1\" (+ 1 2))"
                                                        << "key Return"
                                                        << "wait uservars USERI1 3"
                                                        << "output " + output << "quit";
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 180000);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        const QString text = ReadText(output);
        const int typed = text.indexOf("(setvar \"USERI1\" (+ 1 2))\n3");
        EXPECT_GE(typed, 0) << text.toStdString();
        EXPECT_LT(text.indexOf(c.before), typed) << text.toStdString();
    }
}

// Clicks made while a large drawing opens are kept and given after the open, in their order, where
// the window shows then: a click on a toolbar button starts its command once the drawing is open,
// and a click on a menu title made after it opens the menu then. A click on a title made before
// any other input opens its menu during the open. Nothing is lost, nothing runs inside the open.
TEST(TypeAheadEndToEnd, ClicksMadeDuringALongOpenAreGivenAfterIt) {
    const FxProgramHome home;
    // Long enough to read that the clicks surely come while it is read, also on a fast machine.
    WriteLargeDrawing(home.Path("large.dxf"), 2000000);
    const struct {
        const char* name;
        QStringList during;
        const char* popup; // the menu open once the drawing is
    } cases[] = {
        {"toolbar then menu", {"toolbar Draw Line", "menu File"}, "title &File"},
        {"menu alone", {"menu Edit", "probe progress", "probe popup"}, "title &Edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = home.Path(QStringLiteral("%1.txt").arg(c.name));
        const QStringList events = QStringList{"answer file " + home.Path("large.dxf"), "type OPEN",
                                               "key Return", "wait progress progress 1"}
                                   << c.during
                                   << QStringList{"wait drawings drawing large.dxf",
                                                  "wait progress progress none",
                                                  "wait popup title",
                                                  "probe popup",
                                                  "output " + output,
                                                  "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 300000);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QStringLiteral("probe popup: ") + c.popup))
            << run.output.toStdString();
        // The command window of the drawing opened: the button's command ran there.
        const QString text = ReadText(output);
        EXPECT_EQ(text.contains("Command: _LINE"), c.during.first().startsWith("toolbar"))
            << text.toStdString();
    }
}
