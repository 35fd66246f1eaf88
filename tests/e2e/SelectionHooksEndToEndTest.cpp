// Starts the real program offscreen, loads the test extension and selects with ssget by filter,
// then watches entities being drawn and erased through a database hook and clicks through the
// mouse hook; checks what the command window showed. A selection hook that refuses everything
// leaves every selection empty: the person's ERASE ALL, kvt_ssget, kvt_ssadd, LISP's ssget and
// ssadd, and a selection set made over the automation bus.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Made absolute because the program runs with the temporary home as its working directory, where a
// relative path would not lead to the extension.
const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

// A file that cannot be opened reads as an empty string, so a missing output shows up in the
// callers' checks on the text.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of the command window that follow the typed line, up to the next prompt.
QString AnswerTo(const QString& text, const QString& typed) {
    // The first occurrence counts, so the typed text must not appear earlier in the window. The
    // opening bracket matters: "(ssget" is not found inside "(kvtssget".
    const int at = text.indexOf(typed);
    if (at < 0)
        return QString();
    const int start = text.indexOf('\n', at) + 1;
    const int end = text.indexOf(QStringLiteral("Command:"), start);
    // With "Command: (x)\nnil\nCommand:" and "(x)" typed, at is 9, start 13 and end 17, so the
    // four characters "nil\n" are cut out and trimmed to "nil". When no prompt follows, the length
    // -1 takes the rest of the text.
    return text.mid(start, end < 0 ? -1 : end - start).trimmed();
}

} // namespace

TEST(SelectionHooksEndToEnd, SsgetFiltersAndHooksReport) {
    const FxProgramHome home;
    const QString circles = "(ssget \"X\" '((0 . \"CIRCLE\")))";
    // Nothing in the script is put on a layer of this name, so the filter matches no entity and
    // ssget has to answer nil rather than an empty set.
    const QString none = "(ssget \"X\" '((8 . \"NONE\")))";
    const QString onLayer = "(entmake '((0 . \"LINE\") (8 . \"L1\") (10 0.0 5.0 0.0) (11 10.0 5.0 0.0)))";
    // The extension is loaded first because the kvt functions come from it. The hooks are set only
    // after both ssget calls, so the database reports stem from the LINE and ERASE that follow.
    // The empty entries are a bare Enter, ending LINE and closing ERASE's selection.
    QStringList events = FxTypedEntries({"(loadext \"" + kProbe + "\")",
                                         "CIRCLE",
                                         "0,0",
                                         "1",
                                         "CIRCLE",
                                         "5,0",
                                         "1",
                                         "CIRCLE",
                                         "10,0",
                                         "1",
                                         onLayer,
                                         circles,
                                         none,
                                         "(kvthooks)",
                                         "LINE",
                                         "0,9",
                                         "10,9",
                                         "",
                                         "ERASE",
                                         "L",
                                         "",
                                         "(setvar \"PICKFIRST\" 0)",
                                         "(kvtmouse 1)"});
    // Clicked under mask 1, this is the point the mouse report must show; the second click comes
    // after the switch to mask 2 and must add no report.
    events << "click 3,4";
    events << FxTypedEntries({"(kvtmouse 2)"});
    events << "click 6,4";
    events << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(AnswerTo(text, circles).startsWith("<Selection set: ")) << text.toStdString();
    EXPECT_EQ(AnswerTo(text, none), "nil") << text.toStdString();
    // The handle is not known beforehand here, so any hexadecimal number will do; the bus test
    // compares it with a real one.
    EXPECT_TRUE(text.contains(QRegularExpression("hook 4 [0-9A-F]+"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("hook 2 [0-9A-F]+"))) << text.toStdString();
    // The hook gets the picked point in world coordinates, to the pixel.
    const QRegularExpressionMatch mouse =
        QRegularExpression("mouse 1 ([-0-9.e]+),([-0-9.e]+),0 ").match(text);
    ASSERT_TRUE(mouse.hasMatch()) << text.toStdString();
    EXPECT_NEAR(mouse.captured(1).toDouble(), 3.0, 0.1);
    EXPECT_NEAR(mouse.captured(2).toDouble(), 4.0, 0.1);
    // The leading newline keeps the typed lines out of the count: "(kvtmouse 1)" and "(kvtmouse
    // 2)" also contain "mouse ", and would make it 3.
    EXPECT_EQ(text.count("\nmouse "), 1) << "mask 2 lets no left click through";
}

TEST(SelectionHooksEndToEnd, ARefusingSelectHookLeavesEverySelectionEmpty) {
    const FxProgramHome home;
    const QStringList typed = {"(loadext \"" + kProbe + "\")",
                               "LINE",
                               "0,0",
                               "10,0",
                               "",
                               "CIRCLE",
                               "5,5",
                               "1",
                               "(kvtrefuse)",
                               "ERASE",
                               "ALL",
                               "",
                               "(kvtssget \"X\")",
                               "(kvtssadd)",
                               "(ssget \"X\")",
                               "(ssadd (entlast))",
                               "(sslength (ssadd))",
                               "(kvtrefuse 0)",
                               "ERASE",
                               "ALL",
                               ""};
    QStringList events = FxTypedEntries(typed);
    events << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    // The closing bracket keeps this search from stopping at "(kvtrefuse 0)", so the two positions
    // bound the stretch in which the hook refuses.
    const int refused = text.indexOf("(kvtrefuse)");
    const int accepted = text.indexOf("(kvtrefuse 0)");
    ASSERT_GE(refused, 0) << text.toStdString();
    ASSERT_GT(accepted, refused) << text.toStdString();
    const QString whileRefused = text.mid(refused, accepted - refused);
    EXPECT_TRUE(whileRefused.contains("0 found")) << whileRefused.toStdString();
    // The line and the circle are the only two entities, so "2 found" would mean that ERASE ALL
    // got past the hook.
    EXPECT_FALSE(whileRefused.contains("2 found")) << whileRefused.toStdString();
    EXPECT_TRUE(whileRefused.contains("kvtssget -5001 ")) << whileRefused.toStdString();
    EXPECT_TRUE(whileRefused.contains("kvtssadd -5001 94 0")) << whileRefused.toStdString();
    EXPECT_EQ(AnswerTo(whileRefused, "(ssget \"X\")"), "nil") << whileRefused.toStdString();
    EXPECT_EQ(AnswerTo(whileRefused, "(ssadd (entlast))"), "nil") << whileRefused.toStdString();
    // ssadd without an entity asks for nothing that could be refused, so it still makes a set, of
    // length 0, where the call with an entity gives nil.
    EXPECT_EQ(AnswerTo(whileRefused, "(sslength (ssadd))"), "0") << whileRefused.toStdString();
    // Both entities were still there to erase once the hook went.
    EXPECT_TRUE(text.mid(accepted).contains("2 found")) << text.toStdString();
}

// The bus's paths ask the hooks too: a selection set made over it leaves what the selection hook
// refuses out, and an entity it adds is told to the database hook, which it cannot refuse.
TEST(SelectionHooksEndToEnd, ASelectionSetOverTheBusLeavesRefusedEntitiesOut) {
    // Declared before the program's process, so it is destroyed after it and the bus outlasts its
    // user.
    FxPrivateBus bus;
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started here";
    const FxProgramHome home;
    QProcessEnvironment env = home.Environment();
    // The program and the fxauto client both start from this environment, which is how they meet
    // on the same bus.
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    QStringList events = FxTypedEntries({"(loadext \"" + kProbe + "\")", "LINE", "0,0", "10,0", "", "CIRCLE",
                                         "5,5", "1", "(kvtrefuse)", "(kvthooks)"});
    // ready.txt tells the test that the entities and hooks are in place. The program then holds at
    // waitfor, still answering the bus, until the file "go" appears, so the second output includes
    // what the client caused.
    events << "output " + home.Path("ready.txt") << "waitfor " + home.Path("go")
           << "output " + home.Path("output.txt") << "quit";
    // Started directly rather than through home.Start, because the test has to act while the
    // program is still running.
    QProcess program;
    program.setProcessEnvironment(home.WithTestEvents(env, events));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo"});
    const auto fxauto = [&](const QStringList& statements) {
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(FX_BIN_DIR "/fxauto"), statements);
        client.waitForFinished(30000);
        return QString::fromLocal8Bit(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(home.Path("ready.txt")); }, 30000));
    // Five statements give four lines, as Select prints none: the count 2, the set's count 0, the
    // new line's handle and the count 3.
    const QStringList answers = fxauto(
        {"ActiveDocument.ModelSpace.Count", "ActiveDocument.SelectionSets.Add(\"S\").Select(5)",
         "ActiveDocument.SelectionSets.Item(\"S\").Count",
         "ActiveDocument.ModelSpace.AddLine([0,9,0],[10,9,0]).Handle", "ActiveDocument.ModelSpace.Count"});
    // Creating the empty file releases the program, so this must wait until the client is done.
    QFile(home.Path("go")).open(QIODevice::WriteOnly);
    program.waitForFinished(30000);
    // Checked only after the program was released, so a failure here does not leave it waiting; it
    // also guards the indexing below.
    ASSERT_EQ(answers.size(), 4) << answers.join('|').toStdString();
    EXPECT_EQ(answers[0], "2");
    EXPECT_EQ(answers[1], "0") << "the set took what the hook refused";
    EXPECT_EQ(answers[3], "3") << "the database hook's answer refuses nothing";
    const QString text = ReadText(home.Path("output.txt"));
    // The hooks were set after LINE and CIRCLE, so this handle can only have been reported for the
    // line added over the bus.
    EXPECT_TRUE(text.contains("hook 4 " + answers[2])) << text.toStdString();
}
