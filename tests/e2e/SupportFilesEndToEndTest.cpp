// Starts the real program offscreen in a fresh home: the first start makes and fills the per-user
// support folders and the program's own temporary folders, a typed alias runs its command, OPEN
// and SAVEAS put their drawings at the head of the recent files, and a start with only an older
// application-data folder keeps working in it.
#include "FxProgramHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kAppData = QStringLiteral("config/TARVEKQT/1.0.0/");

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The environment with the system's temporary folder inside the home.
QProcessEnvironment WithOwnTemp(const FxProgramHome& home, QProcessEnvironment env) {
    QDir().mkpath(home.Path("tmp"));
    env.insert("TMPDIR", home.Path("tmp"));
    return env;
}

} // namespace

TEST(SupportFilesEndToEnd, FirstStartAliasAndRecentFiles) {
    FxProgramHome home;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
    const QString saved = home.Path("line.dxf");
    QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "L", "0,0", "10,0", ""});
    events << "output " + home.Path("shown.txt")
           << FxTypedEntries({"SAVEAS", saved, "OPEN", home.Path("house.dxf")}) << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(WithOwnTemp(home, home.Environment()), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    for (const char* file : {"Support/README.txt", "UI/README.txt", "Alias/alias.xml", "Workspace/README.txt",
                             "Template/README.txt", "Print Styles/README.txt", "RichLine Styles/tarvek.mln",
                             "Linestyles/tarvek.lin"})
        EXPECT_TRUE(QFile::exists(home.Path(kAppData + file))) << file;
    EXPECT_TRUE(QFileInfo(home.Path(kAppData + "Fonts")).isDir());
    EXPECT_TRUE(QFileInfo(home.Path("tmp/TARVEKQT_temp")).isDir());
    EXPECT_TRUE(QFileInfo(home.Path("tmp/TARVEKQT_autosave")).isDir());
    // Every folder of the user's configuration, the copied default folders included, is the
    // user's only.
    for (QDirIterator it(home.Path("config"), QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString folder = it.next();
        EXPECT_EQ(QFile::permissions(folder) & 0x0077, QFile::Permissions()) << folder.toStdString();
    }

    const QString shown = ReadText(home.Path("shown.txt"));
    EXPECT_EQ(FxDxfLines(saved).join(' ').toStdString(), "0,0-10,0") << shown.toStdString();
    EXPECT_TRUE(shown.contains("Command: L\nLINE\n")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Unrecognized command L.")) << shown.toStdString();

    const QString fixed = ReadText(home.Path(kAppData + "Profiles/profile_fixed.xml"));
    const int first =
        fixed.indexOf("name=\"File 1\" type=\"QString\" value=\"" + home.Path("house.dxf") + "\"");
    const int second = fixed.indexOf("name=\"File 2\" type=\"QString\" value=\"" + saved + "\"");
    EXPECT_GE(first, 0) << fixed.toStdString();
    EXPECT_GE(second, 0) << fixed.toStdString();
    EXPECT_TRUE(fixed.contains("name=\"previous_temppath\"")) << fixed.toStdString();

    // A second start keeps the folders as the user left them: a removed default file stays away.
    ASSERT_TRUE(QFile::remove(home.Path(kAppData + "Support/README.txt")));
    QFile mine(home.Path(kAppData + "Support/mine.lsp"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    const FxProgramHome::Run again =
        home.Start({"-nologo"}, home.WithTestEvents(WithOwnTemp(home, home.Environment()), {"quit"}));
    ASSERT_TRUE(again.finished) << again.output.toStdString();
    EXPECT_FALSE(QFile::exists(home.Path(kAppData + "Support/README.txt")));
}

// With only an older version's folder the question is asked; nobody can answer offscreen, so it
// takes No and the program works in the older folder.
TEST(SupportFilesEndToEnd, OnlyAnOlderVersionFolder) {
    FxProgramHome home;
    ASSERT_TRUE(QDir().mkpath(home.Path("config/TARVEKQT/0.9.0")));
    const FxProgramHome::Run run = home.Start(
        {"-nologo"}, home.WithTestEvents(WithOwnTemp(home, home.Environment()), {"probe profiles", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("appdata: " + home.Path("config/TARVEKQT/0.9.0")))
        << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(home.Path("config/TARVEKQT/0.9.0/Alias/alias.xml")));
    EXPECT_FALSE(QDir(home.Path("config/TARVEKQT/1.0.0")).exists());
}
