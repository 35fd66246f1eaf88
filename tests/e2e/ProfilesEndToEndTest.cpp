// Starts the real program offscreen in a fresh home and works on its profiles with the typed
// command PROFILE: the first start brings in the shipped profile, a copy becomes current, an
// export writes the profile file, an import brings it in under a new name, a restart keeps the
// list and the current profile, and the start-up switch "/p" picks another.
#include "../common/FxReadOnlyFolder.h"
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <iterator>

namespace {

const QString kProfiles = QStringLiteral("config/TARVEKQT/1.0.0/Profiles/");

// The test aid's lines that type one command line per value.
QStringList Typed(const QStringList& values) {
    QStringList lines;
    for (const QString& value : values)
        lines << "type " + value << "key Return";
    return lines;
}

// What "probe profiles" reported in a run, one entry per line.
QStringList ProbedProfiles(const QString& output) {
    const QString marker = QStringLiteral("probe profiles: ");
    QStringList lines;
    for (const QString& line : output.split('\n'))
        if (line.contains(marker))
            lines << line.mid(line.indexOf(marker) + marker.size());
    return lines;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ProfilesEndToEnd, CopySwitchExportImportAndRestart) {
    FxProgramHome home;
    const QString exported = home.Path("out/my work.xml");
    QStringList events{"probe profiles"};
    events << Typed({"PROFILE", "_Copy", "My Work", "Default"}) << Typed({"PROFILE", "_Current", "My Work"})
           << Typed({"PROFILE", "_Export", "My Work", exported})
           << Typed({"PROFILE", "_Import", "From File", exported, "NoPaths"})
           << Typed({"PROFILE", "_Delete", "My Work"}) << "output " + home.Path("first.txt") << "quit";
    QDir().mkpath(home.Path("out"));
    FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(ProbedProfiles(run.output), QStringList({"profile: Default", "current: Default",
                                                       "appdata: " + home.Path("config/TARVEKQT/1.0.0")}))
        << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(home.Path(kProfiles + "Default/profile_copy.xml")));
    // The export is the current profile's file as just saved, with its host variables.
    const QByteArray exportedText = ReadFile(exported);
    EXPECT_TRUE(exportedText.contains("<setting name=\"name\" type=\"QString\" value=\"My Work\"/>"));
    EXPECT_TRUE(exportedText.contains("<group name=\"variables\">"));
    EXPECT_TRUE(QFile::exists(home.Path(kProfiles + "From File/profile.xml")));
    const QString text = QString::fromUtf8(ReadFile(home.Path("first.txt")));
    EXPECT_EQ(text.count("\ndone"), 4) << text.toStdString();
    EXPECT_TRUE(text.contains("The profile is the current one")) << "the current profile is not deleted";
    EXPECT_TRUE(ReadFile(home.Path(kProfiles + "profile_fixed.xml"))
                    .contains("name=\"CPROFILE\" type=\"QString\" value=\"My Work\""));

    run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"probe profiles", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(ProbedProfiles(run.output).mid(0, 4),
              QStringList({"profile: Default", "profile: From File", "profile: My Work", "current: My Work"}))
        << run.output.toStdString();

    run = home.Start({"/nologo", "/p", "From File"},
                     home.WithTestEvents(home.Environment(), {"probe profiles", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(ProbedProfiles(run.output).contains("current: From File")) << run.output.toStdString();
}

// A copy whose files cannot be written (the profiles folder takes no new folder) answers the
// failure, naming the file and why, not "done": the half-made profile is neither listed nor made
// current, nothing lands in the working folder, and the next start does not bring it back.
TEST(ProfilesEndToEnd, ACopyThatCannotBeWrittenFailsAndLeavesNoProfile) {
    FxProgramHome home;
    FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"quit"}));
    ASSERT_TRUE(run.finished);
    QStringList events = Typed({"PROFILE", "_Copy", "New", "Default"});
    events << Typed({"PROFILE", "_Current", "New"}) << Typed({"PROFILE", "_List"})
           << "output " + home.Path("first.txt") << "quit";
    {
        ReadOnlyFolder locked(home.Path(kProfiles));
        if (!locked.Held())
            GTEST_SKIP() << "the profiles folder cannot be made read-only here";
        run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
    }
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString text = QString::fromUtf8(ReadFile(home.Path("first.txt")));
    EXPECT_TRUE(text.contains("Cannot write " + home.Path(kProfiles + "New/profile")) &&
                text.contains(home.Path(kProfiles + "New") + " cannot be made"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("\ndone")) << text.toStdString();
    EXPECT_TRUE(text.contains("* Default")) << "not made current: " << text.toStdString();
    EXPECT_FALSE(text.contains("  New")) << text.toStdString();
    EXPECT_FALSE(QFile::exists(home.Path("New"))) << "a settings file in the working folder";

    run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"probe profiles", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(ProbedProfiles(run.output).mid(0, 2), QStringList({"profile: Default", "current: Default"}))
        << run.output.toStdString();
    EXPECT_FALSE(ReadFile(home.Path(kProfiles + "profile_fixed.xml")).contains("value=\"New\""));
}

// Importing a file that is no profile answers so and makes nothing; importing a profile's own file
// into it keeps its description.
TEST(ProfilesEndToEnd, ImportTakesOnlyAProfileAndKeepsItsDescription) {
    FxProgramHome home;
    ASSERT_TRUE(home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"quit"})).finished);
    const struct {
        const char* name;
        QByteArray content;
    } notProfiles[] = {
        {"empty.xml", QByteArray()},
        {"noise.bin", QByteArray("\x01\x02 not a profile at all \xff", 26)},
        {"menus.xml", "<ui><group name=\"TARVEKQT\"/></ui>\n"},
        {"other.xml", "<settings><group name=\"proxy\"><setting name=\"host\" type=\"QString\" "
                      "value=\"x\"/></group></settings>\n"},
        {"drawing.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"},
    };
    QStringList events;
    for (const auto& file : notProfiles) {
        QFile out(home.Path(file.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.content);
        events << Typed(
            {"PROFILE", "_Import", QStringLiteral("From %1").arg(file.name), home.Path(file.name), "Paths"});
    }
    const QString own = home.Path(kProfiles + "Work/profile.xml");
    events << Typed({"PROFILE", "_Copy", "Work", "Default", "PROFILE", "_Import", "Work", own, "Paths"})
           << "output " + home.Path("shown.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString text = QString::fromUtf8(ReadFile(home.Path("shown.txt")));
    EXPECT_EQ(text.count("The file is not a profile"), int(std::size(notProfiles))) << text.toStdString();
    EXPECT_EQ(text.count("\ndone"), 2) << text.toStdString();
    EXPECT_EQ(QDir(home.Path(kProfiles)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Default", "Work"}));
    EXPECT_FALSE(ReadFile(home.Path(kProfiles + "profile_fixed.xml")).contains("From "));
    EXPECT_TRUE(ReadFile(own).contains(
        "<setting name=\"description\" type=\"QString\" value=\"The profile the program ships with\"/>"))
        << ReadFile(own).toStdString();
}

// Names that no plain folder name keeps: each one the command takes is current again at the next
// start (a name beginning with a dot was made a hidden folder, which the start did not list); one
// it refuses says why and makes nothing. A profile named at the start with /p that does not exist
// is said, and the profile of the last run serves.
TEST(ProfilesEndToEnd, OddNamesComeBackAtTheNextStartAndAnUnknownSwitchProfileIsSaid) {
    FxProgramHome home;
    ASSERT_TRUE(home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"quit"})).finished);
    for (const QString& name : {QStringLiteral(".R"), QStringLiteral("../../x"), QStringLiteral("-dash")}) {
        SCOPED_TRACE(name.toStdString());
        QStringList events = Typed({"PROFILE", "_Copy", name, "Default"});
        events << Typed({"PROFILE", "_Current", name}) << "output " + home.Path("made.txt") << "quit";
        FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(QString::fromUtf8(ReadFile(home.Path("made.txt"))).count("\ndone"), 2);
        run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"probe profiles", "quit"}));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_TRUE(ProbedProfiles(run.output).contains("current: " + name)) << run.output.toStdString();
    }
    // Nothing outside the profiles folder: "../../x" is a name, not a path.
    EXPECT_FALSE(QFileInfo::exists(home.Path("config/TARVEKQT/x")));
    EXPECT_TRUE(QDir(home.Path(kProfiles))
                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QRegularExpression("^\\."))
                    .isEmpty())
        << "no hidden folder";

    QStringList events = Typed({"PROFILE", "_Copy", QString(300, 'n'), "Default"});
    events << "probe profiles"
           << "output " + home.Path("refused.txt") << "quit";
    FxProgramHome::Run run =
        home.Start({"/nologo", "/p", "Nobody"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString text = QString::fromUtf8(ReadFile(home.Path("refused.txt")));
    EXPECT_TRUE(text.contains("A profile name can be at most 255 characters long; this one has 300."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("The profile \"Nobody\" named at the start (/p) was not found in " +
                              home.Path(kProfiles.chopped(1)) + "; the profile \"-dash\" serves."))
        << text.toStdString();
    EXPECT_TRUE(ProbedProfiles(run.output).contains("current: -dash")) << run.output.toStdString();
    EXPECT_FALSE(ProbedProfiles(run.output).contains("profile: " + QString(300, 'n')));
}
