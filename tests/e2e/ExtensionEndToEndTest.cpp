// Starts the real program offscreen and loads the test extension each way a user has: the typed
// command LOADEXT (its file typed with FILEDIA 0, or chosen in the dialog with FILEDIA 1), the
// LISP function (loadext ...), and the profile's add-on list at the start of a drawing. Each time
// the extension's LISP functions answer in the command window, and are gone once it is unloaded.
// An extension that asks at its load as a drawing starts is answered by the person.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A profile whose add-on list loads the extension at the start of every drawing.
void SeedStartupExtension(const FxProgramHome& home) {
    ASSERT_TRUE(FxSeedStartupApplication(home, kProbe, "DLL"));
}

struct LoadWay {
    const char* name;
    QStringList load;
    bool startup;
};

} // namespace

TEST(ExtensionEndToEnd, EachWayOfLoadingAddsTheFunctionsUntilUnloaded) {
    ASSERT_TRUE(QFileInfo::exists(kProbe)) << kProbe.toStdString();
    const LoadWay ways[] = {
        {"LOADEXT typed, FILEDIA 0", FxTypedEntries({"SETVAR", "FILEDIA", "0", "LOADEXT", kProbe}), false},
        {"LOADEXT from the dialog, FILEDIA 1",
         QStringList{"answer file " + kProbe} + FxTypedEntries({"SETVAR", "FILEDIA", "1", "LOADEXT"}), false},
        {"loadext in LISP", FxTypedEntries({"(loadext \"" + kProbe + "\")"}), false},
        {"profile add-on list", {}, true},
    };
    for (const LoadWay& way : ways) {
        SCOPED_TRACE(way.name);
        const FxProgramHome home;
        if (way.startup)
            SeedStartupExtension(home);
        const QStringList events = way.load +
                                   FxTypedEntries({"(kvtadd 2 3)", "(kvtecho '(1 \"a\" (2 . 3)))",
                                                   "(unloadext \"" + kProbe + "\")", "(kvtadd 2 3)"}) +
                                   QStringList{"output " + home.Path("output.txt"), "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
        const auto after = [&lines](const QString& typed) {
            const int at = lines.indexOf("Command: " + typed);
            return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
        };
        const QString text = lines.join('\n');
        const int added = lines.indexOf("Command: (kvtadd 2 3)");
        ASSERT_GE(added, 0) << text.toStdString();
        EXPECT_EQ(lines.value(added + 1), "5") << text.toStdString();
        EXPECT_EQ(after("(kvtecho '(1 \"a\" (2 . 3)))"), "(1 \"a\" (2 . 3))") << text.toStdString();
        const int again = lines.lastIndexOf("Command: (kvtadd 2 3)");
        ASSERT_GT(again, added) << text.toStdString();
        EXPECT_EQ(lines.value(again + 1), "; error: no function definition: KVTADD") << text.toStdString();
        if (QString(way.name).startsWith("LOADEXT")) {
            EXPECT_TRUE(text.contains(kProbe + " loaded.")) << text.toStdString();
        }
    }
}

// A file that is no extension is refused with a message, and the drawing goes on.
TEST(ExtensionEndToEnd, LoadextOfWhatIsNoExtensionSaysSo) {
    const FxProgramHome home;
    QFile notALibrary(home.Path("plain.so"));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();
    const QStringList events =
        FxTypedEntries({"SETVAR", "FILEDIA", "0", "LOADEXT", home.Path("plain.so"), "(+ 1 2)"}) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains("Unable to load " + home.Path("plain.so") + ".")) << text.toStdString();
    EXPECT_TRUE(text.contains("Command: (+ 1 2)\n3")) << text.toStdString();
}

// The test extension, loaded with every drawing from the profile, logs the notifications it gets;
// its command KVTLINE draws through kvt_command at the drawing's elevation without an echo under
// CMDECHO 0; LISP sets and reads variables by name; an error line shows its text as typed.
TEST(ExtensionEndToEnd, AnExtensionsCommandNotificationsAndVariables) {
    const FxProgramHome home;
    SeedStartupExtension(home);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
    QProcessEnvironment env = home.Environment();
    env.insert("KVTPROBE_NOTIFY_LOG", home.Path("notify.log"));
    const QStringList events =
        FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("house.dxf"), "ELEVATION", "5", "CMDECHO",
                        "0", "KVTLINE", "CMDECHO", "1", "LINE"}) +
        QStringList{"key Escape"} +
        FxTypedEntries({"(setvar \"osmode\" 3)", "(getvar \"OSMODE\")", "U", "(getvar \"OSMODE\")",
                        "(setvar \"DWGNAME\" \"x\")", "(kvtfail \"a<b\")", "_SAVEAS", home.Path("out.dxf")}) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(env, events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    QStringList lines;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("out.dxf"))) {
        if (entity.kind != "LINE")
            continue;
        for (const auto& group : entity.groups)
            if (QStringList{"10", "20", "30", "11", "21", "31"}.contains(group.first))
                lines << group.first + "=" + QString::number(group.second.toDouble());
    }
    EXPECT_TRUE(lines.join(' ').contains("10=1 20=2 30=5 11=4 21=6 31=5")) << lines.join(' ').toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    const int typed = text.indexOf("Command: KVTLINE");
    ASSERT_GE(typed, 0) << text.toStdString();
    EXPECT_FALSE(text.mid(typed, text.indexOf("Command: CMDECHO", typed) - typed).contains("_LINE"))
        << text.toStdString();
    const int set = text.indexOf("Command: (getvar \"OSMODE\")\n3\n");
    EXPECT_GE(set, 0) << text.toStdString();
    const int undone = text.indexOf("Command: (getvar \"OSMODE\")\n", set + 1);
    EXPECT_FALSE(text.mid(undone).startsWith("Command: (getvar \"OSMODE\")\n3\n")) << "one U takes it back";
    EXPECT_TRUE(text.contains("DWGNAME is read only.")) << text.toStdString();
    EXPECT_TRUE(text.contains("***** ERROR: a<b *****")) << text.toStdString();

    const QString log = ReadText(home.Path("notify.log"));
    for (const QString& message :
         {"2 \"" + home.Path("house.dxf") + "\"", "3 \"" + home.Path("house.dxf") + "\"",
          QString("10 \"LINE\""), QString("11 5000"), QString("11 -5002"), QString("9 none"),
          "4 \"" + home.Path("out.dxf") + "\"", "5 \"" + home.Path("out.dxf") + "\""})
        EXPECT_TRUE(log.contains(message + "\n")) << message.toStdString() << "\n" << log.toStdString();
}

// What an extension prints shows in the command window as given: "<", ">" and "&" are text.
TEST(ExtensionEndToEnd, PrintedTextShowsMarkupCharactersAsText) {
    const FxProgramHome home;
    const QStringList events =
        FxTypedEntries({"(loadext \"" + kProbe + "\")", "(kvtprint \"Starting <cmd> ...!\")",
                        "(kvtprompt \"a & b > c <b>bold</b>\")"}) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains("Starting <cmd> ...!")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("a & b > c <b>bold</b>")) << lines.join('\n').toStdString();
}

// The calls whose header names were once wrong, made by the extension as kvt.h describes them on
// an open drawing (the checks themselves are in the extension); and LISP evaluated or invoked
// through the API answers its value without printing the expression or the value.
TEST(ExtensionEndToEnd, CallsDoWhatTheHeaderSaysAndLispThroughTheApiPrintsNothing) {
    const FxProgramHome home;
    SeedStartupExtension(home);
    QDir().mkpath(home.Path("work"));
    QDir().mkpath(home.Path("dwgs"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("dwgs/house.dxf")));
    const QString header = "(kvtheader \"" + home.Path("work") + "/\")";
    const QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("dwgs/house.dxf"),
                                               header, "(kvtquiet)", "(kvterrline)"}) +
                               QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    const QString text = lines.join('\n');
    // The value a typed call answered: the last line before the next prompt (the lines the calls
    // print themselves, a failure's error line among them, come before it).
    const auto after = [&lines](const QString& typed) {
        const int at = lines.indexOf("Command: " + typed);
        if (at < 0)
            return QStringLiteral("(not typed)");
        int last = at + 1;
        while (last + 1 < lines.size() && !lines[last + 1].startsWith("Command:"))
            ++last;
        return last < lines.size() ? lines[last] : QString();
    };
    EXPECT_EQ(after(header), "\"ok\"") << text.toStdString();
    EXPECT_EQ(after("(kvtquiet)"), "\"42 21 symbols\"") << text.toStdString();
    EXPECT_FALSE(text.contains("Unrecognized command")) << "\"!name\" ran as a command\n"
                                                        << text.toStdString();
    EXPECT_FALSE(lines.contains("7")) << "a symbol's value was echoed\n" << text.toStdString();
    EXPECT_FALSE(text.contains("(+ 40 2)")) << "the evaluated expression was echoed\n" << text.toStdString();
    EXPECT_FALSE(lines.contains("42")) << "the evaluated value was echoed\n" << text.toStdString();
    EXPECT_FALSE(text.contains("defun")) << text.toStdString();
    // An error met through the API ends its line: what the extension prints next is not glued to it.
    const int error = lines.indexOf("Command: (kvterrline)") + 1;
    ASSERT_GT(error, 0) << text.toStdString();
    EXPECT_TRUE(lines[error].startsWith("; error: ")) << text.toStdString();
    EXPECT_EQ(lines.value(error + 1), "after") << text.toStdString();
}

// An extension of the profile's add-on list that asks at its load, as the first drawing starts
// and as each later one does, is answered by the person: a typed word reaches its request, and
// Escape cancels it; the extension is loaded either way and the program answers what comes next.
// Also for a drawing named at the start.
TEST(ExtensionEndToEnd, AStartupExtensionThatAsksAtItsLoadIsAnsweredByThePerson) {
    const QString asked = "wait prompt prompt start: &raquo;</b>";
    const struct {
        const char* name;
        QStringList arguments;
        QStringList answers; // the events that answer the first drawing's question, then the next one's
        QStringList log;     // what the extension was told: status, ERRNO and the word
    } cases[] = {
        {"a word, then Escape in the next drawing",
         {},
         {asked, "type hello", "key Return", "wait idle idle 1", "type NEW", "key Return", asked,
          "key Escape"},
         {"5100 0 hello", "-5002 0 "}},
        {"Escape in a drawing named at the start, then a word",
         {"plan.dxf"},
         {asked, "key Escape", "wait idle idle 1", "type NEW", "key Return", asked, "type world",
          "key Return"},
         {"-5002 0 ", "5100 0 world"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FxProgramHome home;
        SeedStartupExtension(home);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("plan.dxf")));
        QProcessEnvironment env = home.Environment();
        env.insert("KVTPROBE_LOAD_LOG", home.Path("load.log"));
        const QStringList events = c.answers + QStringList{"wait idle idle 1"} +
                                   FxTypedEntries({"(kvtadd 2 3)"}) +
                                   QStringList{"output " + home.Path("output.txt"), "quit"};
        const FxProgramHome::Run run =
            home.Start(QStringList{"-nologo"} + c.arguments, home.WithTestEvents(env, events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(ReadText(home.Path("load.log")).split('\n', Qt::SkipEmptyParts), c.log);
        const QString text = ReadText(home.Path("output.txt"));
        EXPECT_TRUE(text.contains("Command: (kvtadd 2 3)\n5\n")) << text.toStdString();
    }
}
