// Starts the real program offscreen with the person's own files damaged, missing or nested past
// any sense, as a disk error, an editor or a crash elsewhere leaves them: every start works, names
// the file on the command line, and loses none of what the person had.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kAppData = QStringLiteral("config/TARVEKQT/1.0.0/");

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The test aid's lines that type each entry and end it with Enter.
QStringList Typed(const QStringList& entries) {
    QStringList lines;
    for (const QString& entry : entries)
        lines << "type " + entry << "key Return";
    return lines;
}

// A file of elements nested depth levels deep.
QByteArray Nested(const QByteArray& root, int depth) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">";
    text.reserve(depth * 8 + 64);
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</" + root + ">\n";
}

class DamagedFilesHome : public FxProgramHome {
public:
    QString AppData(const QString& name) const { return Path(kAppData + name); }
    QString Profile() const { return AppData("Profiles/Default/profile.xml"); }

    // Runs the program with the events, then writes the command window's text and quits.
    FxProgramHome::Run RunEvents(QStringList events, const QString& outputName = "out.txt") const {
        events << "output " + Path(outputName) << "quit";
        return Start({"-nologo"}, WithTestEvents(Environment(), events));
    }
    QString Output(const QString& outputName = "out.txt") const {
        return QString::fromUtf8(ReadFile(Path(outputName)));
    }
};

} // namespace

// One bad byte in an element name on line 57 of profile.xml: the start names the file and the
// place, every setting keeps its value (from the last good copy where the damaged file no longer
// gives it), and the file written at exit holds the person's values, not the defaults.
TEST(DamagedUserFilesEndToEnd, ABadByteInTheProfileNamesItAndKeepsEverySetting) {
    DamagedFilesHome home;
    FxProgramHome::Run run = home.RunEvents(Typed({"(setvar \"APERTURE\" 17)"}));
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"), "17");
    QList<QByteArray> lines = ReadFile(home.Profile()).split('\n');
    ASSERT_GT(lines.size(), 57);
    ASSERT_TRUE(lines[56].contains("<setting")) << lines[56].toStdString();
    lines[56].replace("<setting", "<set\xfftting");
    WriteFile(home.Profile(), lines.join('\n'));

    run = home.RunEvents(Typed({"(getvar \"APERTURE\")"}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QString output = home.Output();
    EXPECT_TRUE(output.contains(QDir::toNativeSeparators(home.Profile()) + " is damaged at line 57, column"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("\n17")) << output.toStdString();
    EXPECT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"), "17");
    EXPECT_TRUE(QFile::exists(home.Profile() + ".bad"));
}

// profile.xml deleted to "reset" the settings: it is rebuilt from its last good copy, with a line
// saying so, and the command window's text is readable on its background.
TEST(DamagedUserFilesEndToEnd, AMissingProfileIsRebuiltAndTheCommandWindowIsReadable) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"(setvar \"APERTURE\" 17)"})).finished);
    for (const bool lastGoodCopy : {true, false}) {
        SCOPED_TRACE(lastGoodCopy ? "from the last good copy" : "from the restore point");
        QFile::remove(home.Profile());
        if (!lastGoodCopy)
            QFile::remove(home.Profile() + ".good");
        const FxProgramHome::Run run = home.RunEvents({"probe commandstyle"});
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(
            home.Output().contains(QDir::toNativeSeparators(home.Profile()) + " was missing; it is rebuilt"))
            << home.Output().toStdString();
        EXPECT_TRUE(run.output.contains("command window base #000000 text #ffffff"))
            << run.output.toStdString();
        EXPECT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"),
                  lastGoodCopy ? "17" : "10");
    }
    // Without any copy the defaults of the colour pair are readable together too.
    QFile::remove(home.Profile());
    QFile::remove(home.Profile() + ".good");
    QFile::remove(home.AppData("Profiles/Default/profile_copy.xml"));
    const FxProgramHome::Run run = home.RunEvents({"probe commandstyle"});
    EXPECT_TRUE(run.output.contains("command window base #000000 text #ffffff")) << run.output.toStdString();
}

// A damaged profile_fixed.xml: the file is named, and the profile that was current stays current.
TEST(DamagedUserFilesEndToEnd, ADamagedFixedProfileKeepsTheCurrentProfile) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"PROFILE", "_Copy", "Mine", "Default"}) +
                               Typed({"PROFILE", "_Current", "Mine"}))
                    .finished);
    const QString fixed = home.AppData("Profiles/profile_fixed.xml");
    ASSERT_EQ(FxReadSettingsGroup(fixed, "variables").value("CPROFILE"), "Mine");
    QByteArray text = ReadFile(fixed);
    text.insert(text.indexOf("<group"), "<broken\x01");
    WriteFile(fixed, text);

    const FxProgramHome::Run run = home.RunEvents({"probe profiles"});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.output.contains("probe profiles: current: Mine")) << run.output.toStdString();
    EXPECT_TRUE(home.Output().contains(QDir::toNativeSeparators(fixed) + " is damaged at"))
        << home.Output().toStdString();
    EXPECT_EQ(FxReadSettingsGroup(fixed, "variables").value("CPROFILE"), "Mine");
}

// A workspace file missing one ">": the file is named, the usual windows show, and the damaged
// file is kept as it was, never written back in its damaged state.
TEST(DamagedUserFilesEndToEnd, ADamagedWorkspaceIsNamedAndTheUsualWindowsShow) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({"probe windows"}).finished);
    const QStringList workspaces = QDir(home.AppData("Workspace")).entryList({"*.xml"}, QDir::Files);
    ASSERT_FALSE(workspaces.isEmpty());
    const QString workspace = home.AppData("Workspace/" + workspaces.first());
    QByteArray text = ReadFile(workspace);
    const QByteArray damaged = text.replace(text.indexOf("/>"), 2, "/");
    WriteFile(workspace, damaged);

    const FxProgramHome::Run run = home.RunEvents({"probe windows"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(
        home.Output().contains("Workspace file " + QDir::toNativeSeparators(workspace) + " is damaged"))
        << home.Output().toStdString();
    for (const char* palette : {"CommandWindow", "PropertyWindow", "OptionToolBar"})
        EXPECT_TRUE(run.output.contains(
            QRegularExpression(QStringLiteral("palette %1 form .* visible 1").arg(palette))))
            << palette << "\n"
            << run.output.toStdString();
    EXPECT_EQ(ReadFile(workspace + ".bad"), damaged);
    EXPECT_NE(ReadFile(workspace), damaged);
}

// Files nested past any sense (an alias file 50,000 levels deep, a main customization file
// 1,000,000 levels deep, a workspace 100,000 levels deep) are refused by the depth cap with a
// line naming each; the program starts with the shipped menus and ends cleanly.
TEST(DamagedUserFilesEndToEnd, DeeplyNestedFilesAreNamedAndTheStartWorks) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({}).finished);
    const QString alias = home.AppData("Alias/alias.xml");
    const QString workspaceFolder = home.AppData("Workspace");
    const QStringList workspaces = QDir(workspaceFolder).entryList({"*.xml"}, QDir::Files);
    ASSERT_FALSE(workspaces.isEmpty());
    const QString workspace = workspaceFolder + "/" + workspaces.first();
    const QString menu = home.AppData("UI/tarvekqt.xml");
    ASSERT_TRUE(QFile::exists(menu));
    WriteFile(alias, Nested("aliases", 50000));
    WriteFile(workspace, Nested("workspace", 100000));
    WriteFile(menu, Nested("customization", 1000000));

    const FxProgramHome::Run run = home.RunEvents(Typed({"(+ 1 2)"}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    const QString output = home.Output();
    EXPECT_TRUE(output.contains("Command alias file " + QDir::toNativeSeparators(alias) + " is left out"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("nested more than 256 levels deep")) << output.toStdString();
    EXPECT_TRUE(output.contains("Workspace file " + QDir::toNativeSeparators(workspace) + " is damaged"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("The customization file " + menu +
                                " was left out: Xml error: elements are nested more than 256 levels deep"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("\n3")) << output.toStdString();
}
