// Starts the real program offscreen and loads the test extension each way a user has: the typed
// command LOADEXT (its file typed with FILEDIA 0, or chosen in the dialog with FILEDIA 1), the
// LISP function (loadext ...), and the profile's add-on list at the start of a drawing. Each time
// the extension's LISP functions answer in the command window, and are gone once it is unloaded.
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
    QDir().mkpath(QFileInfo(home.Path(kFxDefaultProfileFile)).path());
    QFile profile(home.Path(kFxDefaultProfileFile));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="Applications">
        <group name="Item1">
            <setting name="Name" type="QString" value="%1"/>
            <setting name="Type" type="QString" value="DLL"/>
            <setting name="Reasons" type="QString" value="STARTUP"/>
            <setting name="File" type="QString" value="%1"/>
        </group>
    </group>
</settings>
)")
                      .arg(kProbe)
                      .toUtf8());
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
