// Starts the real program offscreen with the person's own files damaged, missing or nested past
// any sense, as a disk error, an editor or a crash elsewhere leaves them: every start works, names
// the file on the command line, and loses none of what the person had.
#include "../common/FxReadOnlyFolder.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"
#include "FxVariableTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
    // Makes a profile of the name, a copy of Default, and makes it current.
    bool MakeCurrentProfile(const QString& name) const {
        return RunEvents(Typed({"PROFILE", "_Copy", name, "Default"}) + Typed({"PROFILE", "_Current", name}))
            .finished;
    }
};

// Puts a FIFO, a folder or a link loop where a file was; false when it could not be made.
bool PutInPlace(const QString& path, const QString& kind) {
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (kind == "a folder")
        return QDir().mkdir(path);
    if (kind == "a FIFO")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "a link loop")
        return QFile::link(QFileInfo(path).fileName(), path);
    return kind == "deleted";
}

// The boxes asked once the program was told to quit (the test aid's "quit" reports the status
// bar first): what the exit itself had to say. The box of the last settings written says its text
// on standard error too.
QStringList ExitBoxes(const QString& output) {
    const int quit = output.indexOf("TARVEKQT: status bar");
    QStringList boxes;
    for (const QString& line : output.mid(quit < 0 ? output.size() : quit).split('\n'))
        if (line.startsWith("TARVEKQT: box ") || line.startsWith("TARVEKQT: asked "))
            boxes << line;
    return boxes;
}

// The kinds of thing found where a file was, beside damage of its text.
const QStringList kUnreadableKinds = {"a folder", "a FIFO", "a link loop"};

// The palettes the usual windows show, from the "windows" probe.
bool ShowsTheUsualWindows(const QString& output) {
    for (const char* palette : {"CommandWindow", "PropertyWindow", "OptionToolBar"})
        if (!output.contains(QRegularExpression(QStringLiteral("palette %1 form .* visible 1").arg(palette))))
            return false;
    return true;
}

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

// Every kind of damage a profile.xml meets (emptied, cut after its declaration, flooded with 20 MB
// of "<", one character of the text colour changed; a folder, a FIFO or a link loop in its place):
// the start names the file and what is wrong, APERTURE answers what was set before and the
// command window's text is readable, at this start and the next, and the good copy keeps them.
TEST(DamagedUserFilesEndToEnd, EveryDamageOfTheProfileIsNamedAndItsSettingsKept) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"(setvar \"APERTURE\" 17)"})).finished);
    const QByteArray good = ReadFile(home.Profile());
    ASSERT_TRUE(good.contains("value=\"16777215\"")) << "the text colour is in the profile";
    const QString named = "Settings file " + QDir::toNativeSeparators(home.Profile());
    const struct {
        const char* kind;
        QByteArray text;
        const char* said;
    } texts[] = {
        {"zero bytes", "", " is damaged: it is empty"},
        {"cut after its declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
         " is damaged: it holds no settings element"},
        {"20 MB of <", QByteArray(20 * 1024 * 1024, '<'), " is damaged at line 1, column 2"},
        {"the text colour changed", QByteArray(good).replace("value=\"16777215\"", "value=\"1677721x\""),
         " is damaged at line"},
    };
    const auto check = [&](const QString& said, bool again) {
        const FxProgramHome::Run run =
            home.RunEvents(Typed({"(getvar \"APERTURE\")"}) << "probe commandstyle");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        const QString output = home.Output();
        EXPECT_TRUE(output.contains("\n17")) << output.toStdString();
        EXPECT_TRUE(run.output.contains("command window base #000000 text #ffffff"))
            << run.output.toStdString();
        EXPECT_EQ(output.contains(named), again) << output.toStdString();
        if (again) {
            EXPECT_TRUE(output.contains(named + said)) << output.toStdString();
        }
        EXPECT_FALSE(run.errors.contains("bad_alloc")) << run.errors.toStdString();
        EXPECT_EQ(FxReadSettingsGroup(home.Profile() + ".good", "variables").value("APERTURE"), "17");
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.kind);
        WriteFile(home.Profile(), c.text);
        check(QString::fromLatin1(c.said), true);
        EXPECT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"), "17");
        check(QString(), false);
    }
    for (const QString& kind : kUnreadableKinds) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(PutInPlace(home.Profile(), kind));
        const QString reason = kind == "a folder" ? "(it is a folder, not a file)"
                               : kind == "a FIFO" ? "(it is a FIFO, not a regular file)"
                                                  : "(Too many levels of symbolic links)";
        for (int start = 0; start < 2; ++start)
            check(" cannot be read " + reason + "; its settings are taken from its last good copy", true);
        PutInPlace(home.Profile(), "deleted");
    }
}

// A damaged profile_fixed.xml (a stray element, cut to a few bytes, emptied, a run of NUL bytes in
// or over the current profile's name, a byte that is not UTF-8 in it, the name emptied or gone
// beside NUL bytes elsewhere, the name emptied in a file that is whole otherwise): the file is
// named, and the profile that was current stays current, also in the file and in its good copy
// after quitting.
TEST(DamagedUserFilesEndToEnd, ADamagedFixedProfileKeepsTheCurrentProfile) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.MakeCurrentProfile("Mine"));
    const QString fixed = home.AppData("Profiles/profile_fixed.xml");
    ASSERT_EQ(FxReadSettingsGroup(fixed, "variables").value("CPROFILE"), "Mine");
    const QByteArray whole = ReadFile(fixed);
    const QByteArray stray = QByteArray(whole).insert(whole.indexOf("<group"), "<broken\x01");
    const QByteArray name = "name=\"CPROFILE\" type=\"QString\" value=\"Mine\"";
    ASSERT_TRUE(whole.contains(name));
    const auto named = [&](const QByteArray& value) {
        return QByteArray(whole).replace(name, "name=\"CPROFILE\" type=\"QString\" value=\"" + value + "\"");
    };
    const int variables = whole.indexOf("<group name=\"variables\"");
    const QByteArray nulOver = QByteArray(whole).replace(variables, 60, QByteArray(60, '\0'));
    // A run of NUL bytes away from the name, with the name emptied or gone: a lost name, which the
    // good copy still holds.
    const auto nulElsewhere = [&](QByteArray text) {
        const int names = text.indexOf("<group name=\"profile_names\"");
        return text.replace(names, 20, QByteArray(20, '\0'));
    };
    const QByteArray entry = "<setting " + name + "/>";
    ASSERT_TRUE(whole.contains(entry));
    const struct {
        const char* what;
        QByteArray text;
    } forms[] = {
        {"a stray element", stray},
        {"cut to ten bytes", whole.left(10)},
        {"emptied", QByteArray()},
        {"NUL bytes in the name", named(QByteArray("Mi\0\0\0ne", 7))},
        {"NUL bytes over the name", nulOver},
        {"a cut character in the name", named("M\xc3(ne")},
        {"a byte that is not UTF-8 in the name", named("M\xffne")},
        {"the name emptied, NUL bytes elsewhere", nulElsewhere(named(""))},
        {"the name gone, NUL bytes elsewhere", nulElsewhere(QByteArray(whole).replace(entry, ""))},
        {"the name emptied in a whole file", named("")},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        WriteFile(fixed, form.text);
        const FxProgramHome::Run run =
            home.RunEvents(QStringList{"probe profiles"} + Typed({"(getvar \"CPROFILE\")"}));
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.output.contains("probe profiles: current: Mine")) << run.output.toStdString();
        EXPECT_TRUE(home.Output().contains("(getvar \"CPROFILE\")\n\"Mine\"")) << home.Output().toStdString();
        EXPECT_TRUE(
            home.Output().contains("Settings file " + QDir::toNativeSeparators(fixed) + " is damaged"))
            << home.Output().toStdString();
        EXPECT_EQ(FxReadSettingsGroup(fixed, "variables").value("CPROFILE"), "Mine");
        EXPECT_EQ(FxReadSettingsGroup(fixed + ".good", "variables").value("CPROFILE"), "Mine");
    }
}

// The current workspace's file deleted, or a folder, a FIFO or a link loop in its place: the
// command window, Properties and the Options toolbar show and a line names the file, at this start
// and the next. A deleted file is written again at exit.
TEST(DamagedUserFilesEndToEnd, AWorkspaceFileThatIsGoneStillShowsTheUsualWindows) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({}).finished);
    const QString workspace = home.AppData("Workspace/classic.xml");
    ASSERT_TRUE(QFile::exists(workspace));
    const QString named = "Workspace file " + QDir::toNativeSeparators(workspace);
    for (const QString& kind : QStringList{"deleted"} + kUnreadableKinds) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(PutInPlace(workspace, kind));
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            const FxProgramHome::Run run = home.RunEvents({"probe windows"});
            ASSERT_TRUE(run.finished);
            EXPECT_TRUE(ShowsTheUsualWindows(run.output)) << run.output.toStdString();
            const QString said = kind == "deleted" ? " is missing" : " cannot be read";
            EXPECT_EQ(home.Output().contains(named + said), kind != "deleted" || start == 0)
                << home.Output().toStdString();
        }
        if (kind == "deleted") {
            EXPECT_TRUE(QFileInfo(workspace).isFile()) << "written again at exit";
        }
    }
}

// An alias file that cannot be read (a folder, a FIFO, a link loop, a damaged file) is named, and
// the program's own aliases serve: L starts LINE.
TEST(DamagedUserFilesEndToEnd, ARefusedAliasFileKeepsTheShippedAliases) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({}).finished);
    const QString alias = home.AppData("Alias/alias.xml");
    ASSERT_TRUE(QFile::exists(alias));
    for (const QString& kind : kUnreadableKinds + QStringList{"damaged"}) {
        SCOPED_TRACE(kind.toStdString());
        if (kind == "damaged") {
            PutInPlace(alias, "deleted");
            WriteFile(alias, "<aliases><record alias=\"L\"");
        } else {
            ASSERT_TRUE(PutInPlace(alias, kind));
        }
        const FxProgramHome::Run run = home.RunEvents(Typed({"L"}) << "key Escape");
        ASSERT_TRUE(run.finished);
        const QString output = home.Output();
        EXPECT_TRUE(output.contains("Command alias file " + QDir::toNativeSeparators(alias) + " is left out"))
            << output.toStdString();
        EXPECT_TRUE(output.contains("the program's own aliases")) << output.toStdString();
        EXPECT_TRUE(output.contains("Command: L\nLINE\nSpecify first point")) << output.toStdString();
    }
}

// The current profile's folder deleted, or its name changed in profile_fixed.xml to one no profile
// has: the start says which profile was not found and that the first profile serves, and the name
// stays in the file and its good copy, so that the profile is current again once its folder is
// back. A profile the person makes current in such a session is the one kept.
TEST(DamagedUserFilesEndToEnd, ACurrentProfileThatCannotBeFoundIsNamedAndComesBack) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.MakeCurrentProfile("Work"));
    const QString fixed = home.AppData("Profiles/profile_fixed.xml");
    const QString folder = home.AppData("Profiles/Work");
    const QString away = home.Path("Work away");
    const auto current = [&](const QStringList& events) {
        const FxProgramHome::Run run = home.RunEvents(QStringList{"probe profiles"} + events);
        EXPECT_TRUE(run.finished);
        const QRegularExpressionMatch match =
            QRegularExpression("probe profiles: current: (.*)").match(run.output);
        return match.hasMatch() ? match.captured(1).trimmed() : QString();
    };
    const auto keptInFiles = [&](const QString& name) {
        EXPECT_EQ(FxReadSettingsGroup(fixed, "variables").value("CPROFILE"), name);
        EXPECT_EQ(FxReadSettingsGroup(fixed + ".good", "variables").value("CPROFILE"), name);
    };
    ASSERT_TRUE(QDir().rename(folder, away));
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(current({}), "Default");
        EXPECT_TRUE(home.Output().contains("The current profile \"Work\" was not found (its folder " +
                                           QDir::toNativeSeparators(folder) +
                                           " cannot be read: the folder does not exist); the profile "
                                           "\"Default\" serves"))
            << home.Output().toStdString();
        keptInFiles("Work");
    }
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_EQ(current({}), "Work");
    EXPECT_FALSE(home.Output().contains("was not found")) << home.Output().toStdString();

    WriteFile(fixed, QByteArray(ReadFile(fixed))
                         .replace("value=\"Work\"/>\n    </group>\n</settings>",
                                  "value=\"Wrok\"/>\n    </group>\n</settings>"));
    EXPECT_EQ(current({}), "Default");
    EXPECT_TRUE(home.Output().contains("The current profile \"Wrok\" was not found"))
        << home.Output().toStdString();
    keptInFiles("Wrok");
    EXPECT_EQ(current(Typed({"PROFILE", "_Current", "Work"})), "Default");
    keptInFiles("Work");
    EXPECT_EQ(current({}), "Work");
}

// The alias folder with mode 000 (met as an ordinary user), a file or a link loop in its place: the
// start names the folder and why, and the program's own aliases serve: L starts LINE.
TEST(DamagedUserFilesEndToEnd, AnAliasFolderThatCannotBeReadIsNamedAndLStillStartsLine) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({}).finished);
    const QString folder = home.AppData("Alias");
    const QString away = home.Path("Alias away");
    ASSERT_TRUE(QDir().rename(folder, away));
    const struct {
        const char* kind;
        std::function<bool()> make;
        const char* why;
    } cases[] = {
        {"a file", [&] { return QFile(folder).open(QIODevice::WriteOnly); }, "it is a file, not a folder"},
        {"a link loop", [&] { return QFile::link(QFileInfo(folder).fileName(), folder); },
         "Too many levels of symbolic links"},
        {"mode 000", [&] { return QDir().rename(away, folder) && QFile::setPermissions(folder, {}); },
         "Permission denied"},
    };
    const QString whyNot = FxProgramHome::WhyNoUnprivilegedRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(c.make());
        if (!whyNot.isEmpty() && std::string(c.kind) == "mode 000") {
            std::cout << "[  SKIPPED ] mode 000 of the alias folder: " << whyNot.toStdString() << std::endl;
            continue;
        }
        const QStringList events = Typed({"L"}) << "key Escape"
                                                << "output " + home.Path("out.txt") << "quit";
        const FxProgramHome::Run run =
            home.StartUnprivileged({"-nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished);
        const QString output = home.Output();
        EXPECT_TRUE(
            output.contains(QStringLiteral("Command alias folder %1 cannot be read (%2); the program's own "
                                           "aliases of ")
                                .arg(QDir::toNativeSeparators(folder + "/"), c.why)))
            << output.toStdString();
        EXPECT_TRUE(output.contains("Command: L\nLINE\nSpecify first point")) << output.toStdString();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
            QFile::remove(folder);
    }
}

// A value in profile.xml that SETVAR refuses (the aperture 0, 500, the least 32-bit integer), or of
// another type than its variable's (type="bool" or "double" for the aperture), is
// named with the file, the variable and why, the last good copy's value serves, and the good copy
// keeps it after quitting.
TEST(DamagedUserFilesEndToEnd, AValueSetvarRefusesIsNamedAndTheGoodCopysValueServes) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"(setvar \"APERTURE\" 17)"})).finished);
    const QByteArray good = ReadFile(home.Profile());
    const QByteArray aperture = "name=\"APERTURE\" type=\"int\" value=\"17\"";
    ASSERT_TRUE(good.contains(aperture));
    const struct {
        const char* type;
        const char* value;
        const char* why;
    } cases[] = {
        {"int", "0", "is out of its range, 1 to 50"},
        {"int", "500", "is out of its range, 1 to 50"},
        {"int", "-2147483648", "does not fit a 16-bit integer"},
        {"bool", "true", "is written as bool, not as a whole number"},
        {"double", "17", "is written as double, not as a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        WriteFile(home.Profile(),
                  QByteArray(good).replace(aperture, "name=\"APERTURE\" type=\"" + QByteArray(c.type) +
                                                         "\" value=\"" + QByteArray(c.value) + "\""));
        const FxProgramHome::Run run = home.RunEvents(Typed({"(getvar \"APERTURE\")"}));
        ASSERT_TRUE(run.finished);
        const QString output = home.Output();
        EXPECT_TRUE(output.contains(QStringLiteral("Settings file %1 is damaged: the value \"%2\" of "
                                                   "variables/APERTURE %3")
                                        .arg(QDir::toNativeSeparators(home.Profile()), c.value, c.why)))
            << output.toStdString();
        EXPECT_TRUE(output.contains("(getvar \"APERTURE\")\n17\n")) << output.toStdString();
        EXPECT_TRUE(ReadFile(home.Profile() + ".good").contains(aperture)) << "the good copy keeps the value";
        EXPECT_TRUE(ReadFile(home.Profile()).contains(aperture));
    }
}

// A file that cannot be read is said to be so, with the real reason, as an ordinary user meets it:
// a workspace file or the main customization file of mode 000, and the customization folder of mode
// 000 or a link loop in the main file's place, none of them "damaged" or "missing".
TEST(DamagedUserFilesEndToEnd, AFileThatCannotBeReadIsSaidSoWithTheRealReason) {
    const QString whyNot = FxProgramHome::WhyNoUnprivilegedRun();
    if (!whyNot.isEmpty())
        GTEST_SKIP() << "no run as an ordinary user: " << whyNot.toStdString();
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({}).finished);
    const QString workspace = home.AppData("Workspace/classic.xml");
    const QString menu = home.AppData("UI/tarvekqt.xml");
    const QString ui = home.AppData("UI");
    const struct {
        const char* name;
        QString path;
        std::function<bool()> make;
        QString said;
    } cases[] = {
        {"a workspace of mode 000", workspace, [&] { return QFile::setPermissions(workspace, {}); },
         "Workspace file " + QDir::toNativeSeparators(workspace) + " cannot be read (Permission denied)"},
        {"the main customization file of mode 000", menu, [&] { return QFile::setPermissions(menu, {}); },
         "The customization file " + menu + " was left out: Permission denied"},
        {"the customization folder of mode 000", ui, [&] { return QFile::setPermissions(ui, {}); },
         "The customization file " + menu + " was left out: Permission denied"},
        {"a link loop for the main customization file", menu,
         [&] { return QFile::rename(menu, menu + ".away") && QFile::link("tarvekqt.xml", menu); },
         "The customization file " + menu + " was left out: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const QStringList events = {"output " + home.Path("out.txt"), "quit"};
        const FxProgramHome::Run run =
            home.StartUnprivileged({"-nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        // Nothing was changed: nothing is written at exit, and nothing said then.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(ExitBoxes(run.output).isEmpty()) << ExitBoxes(run.output).join('\n').toStdString();
        const QString output = home.Output();
        EXPECT_TRUE(output.contains(c.said)) << output.toStdString();
        EXPECT_FALSE(output.contains(QDir::toNativeSeparators(c.path) + " is damaged"))
            << output.toStdString();
        EXPECT_FALSE(output.contains("does not exist")) << output.toStdString();
        QFile::setPermissions(c.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (QFileInfo(menu).isSymLink()) {
            QFile::remove(menu);
            QFile::rename(menu + ".away", menu);
        }
    }
}

// A file the session could not read is left as it is at exit while the person changed nothing that
// goes there (the table of every file and folder below checks that); a change that must go there
// is said in a box at exit that names the file and why it cannot be written, and the file stays
// as it was. Run as an ordinary user, whom mode 000 stops.
TEST(DamagedUserFilesEndToEnd, AChangeThatCannotGoToAnUnreadFileIsSaidAtExit) {
    const QString whyNot = FxProgramHome::WhyNoUnprivilegedRun();
    if (!whyNot.isEmpty())
        GTEST_SKIP() << "no run as an ordinary user: " << whyNot.toStdString();
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents({}).finished);
    const QString drawing = home.Path("shed.dxf");
    ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/shed.dxf", drawing));
    const struct {
        const char* name;
        QString path;
        QStringList events;
        QStringList arguments;
        QString box;
    } cases[] = {
        {"a variable set", home.Profile(), Typed({"(setvar \"APERTURE\" 20)"}), {}, "SettingsNotSaved"},
        {"a drawing opened", home.AppData("Profiles/profile_fixed.xml"), {}, {drawing}, "SettingsNotSaved"},
        {"a palette closed",
         home.AppData("Workspace/classic.xml"),
         {"close Properties"},
         {},
         "CustomizationWarning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = ReadFile(c.path);
        ASSERT_TRUE(QFile::setPermissions(c.path, {}));
        const QStringList events = QStringList(c.events) << "quit";
        const FxProgramHome::Run run = home.StartUnprivileged(
            QStringList{"-nologo"} + c.arguments, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished);
        const QString boxes = ExitBoxes(run.output).join('\n');
        EXPECT_TRUE(boxes.contains("asked " + c.box + ": the person")) << boxes.toStdString();
        EXPECT_TRUE((run.output + run.errors).contains(c.path + " is read-only."))
            << run.output.toStdString() << run.errors.toStdString();
        struct stat st {};
        EXPECT_TRUE(::stat(QFile::encodeName(c.path).constData(), &st) == 0 && (st.st_mode & 07777) == 0)
            << "left as it is";
        QFile::setPermissions(c.path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(ReadFile(c.path), before);
    }
}

// Every form of the settings folder the environment can name: XDG_CONFIG_HOME a regular file, a
// folder that takes no new folder, unset together with HOME, or a relative path. A setting is
// changed in a start from a drawing folder: nothing new lands in that folder, and the start's
// line names the settings folder and why it cannot serve, or (for the relative path, which is
// passed over) where the settings are kept, so that a start from elsewhere finds them.
TEST(DamagedUserFilesEndToEnd, EveryFormOfTheSettingsFolderKeepsTheSettingsOrSaysWhy) {
    DamagedFilesHome home;
    const QString drawings = home.Path("drawings");
    QDir().mkpath(drawings);
    WriteFile(drawings + "/shed.dxf", ReadFile(FX_SOURCE_DIR "/tests/e2e/data/shed.dxf"));
    const QString file = home.Path("config-file");
    WriteFile(file, "not a folder");
    const QString locked = home.Path("locked-config");
    QDir().mkpath(locked);
    const struct {
        const char* what;
        std::function<void(QProcessEnvironment&)> environment;
        QString said;
    } forms[] = {
        {"XDG_CONFIG_HOME a regular file",
         [&](QProcessEnvironment& env) { env.insert("XDG_CONFIG_HOME", file); },
         "The settings of this session are not kept: the settings folder " + file +
             " cannot be made (it is a file, not a folder)."},
        {"XDG_CONFIG_HOME a folder that takes no new folder",
         [&](QProcessEnvironment& env) { env.insert("XDG_CONFIG_HOME", locked); },
         "The settings of this session are not kept: the settings folder " + locked +
             " cannot be used: " + locked + "/TARVEKQT cannot be made ("},
        {"HOME and XDG_CONFIG_HOME unset",
         [](QProcessEnvironment& env) {
             env.remove("HOME");
             env.remove("XDG_CONFIG_HOME");
         },
         "The settings of this session are not kept: there is no settings folder: neither XDG_CONFIG_HOME "
         "nor HOME names an absolute path."},
        {"XDG_CONFIG_HOME relative",
         [](QProcessEnvironment& env) { env.insert("XDG_CONFIG_HOME", "relative/config"); },
         "XDG_CONFIG_HOME (relative/config) is not an absolute path and is ignored: the settings are kept "
         "in " +
             home.Path(".config") + "."},
    };
    const QStringList before =
        QDir(drawings).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        QProcessEnvironment env = home.Environment();
        form.environment(env);
        const auto start = [&](const QStringList& events, const QString& folder) {
            QFile::remove(home.Path("out.txt"));
            return home.Start(
                {"-nologo"},
                home.WithTestEvents(env, QStringList(events) << "output " + home.Path("out.txt") << "quit"),
                60000, folder);
        };
        FxProgramHome::Run run;
        {
            ReadOnlyFolder held(locked);
            if (!held.Held() && env.value("XDG_CONFIG_HOME") == locked) {
                std::cout << "[  SKIPPED ] " << form.what << ": the folder cannot be made read-only here"
                          << std::endl;
                continue;
            }
            run = start(QStringList{"probe toolbars"} + Typed({"(setvar \"APERTURE\" 17)"}), drawings);
        }
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(home.Output().contains(form.said)) << home.Output().toStdString();
        EXPECT_FALSE(run.output.contains(QRegularExpression("probe toolbars: .* buttons 0/[1-9]")))
            << "the program's own icons serve: " << run.output.toStdString();
        EXPECT_TRUE(ExitBoxes(run.output).isEmpty()) << ExitBoxes(run.output).join('\n').toStdString();
        EXPECT_EQ(QDir(drawings).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << "nothing new in the folder the program was started from";
        EXPECT_TRUE(QFileInfo(file).isFile()) << "the file in the folder's place is left as it is";
        if (env.value("XDG_CONFIG_HOME") == "relative/config") {
            EXPECT_FALSE(QFileInfo::exists(drawings + "/relative")) << "no folder below the working folder";
            EXPECT_EQ(FxReadSettingsGroup(home.Path(".config/TARVEKQT/1.0.0/Profiles/Default/profile.xml"),
                                          "variables")
                          .value("APERTURE"),
                      "17");
            run = start(Typed({"(getvar \"APERTURE\")"}), home.Path());
            ASSERT_TRUE(run.finished);
            EXPECT_TRUE(home.Output().contains("(getvar \"APERTURE\")\n17")) << home.Output().toStdString();
        }
    }
}

namespace {
// A run of the program started in the background, for two at once on one user's settings: each
// has its own runtime folder (the single-instance guard lives there) and plays its events.
class BackgroundRun {
public:
    BackgroundRun(const DamagedFilesHome& home, const QString& name, const QStringList& events,
                  const QStringList& arguments = {"-nologo"}) {
        const QString runtime = home.Path("runtime-" + name);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = home.WithTestEvents(home.Environment(), events);
        env.insert("XDG_RUNTIME_DIR", runtime);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(home.Path());
        m_process.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), arguments);
    }
    ~BackgroundRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    bool Finish() { return m_process.waitForFinished(60000) && m_process.exitCode() == 0; }
    // What the run wrote on standard output and standard error, once it has finished.
    QString Output() { return QString::fromLocal8Bit(m_process.readAllStandardOutput()); }
    QString Errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};
} // namespace

// A copy of the program renames the profile another copy runs in, and the other changes a setting
// and quits later: the old profile is not brought back (half made, holding that change), and the
// other copy says at its exit that its change could not be saved, and why.
TEST(DamagedUserFilesEndToEnd, AProfileRenamedByAnotherCopyIsNotBroughtBack) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.MakeCurrentProfile("Work"));
    const QString ready = home.Path("ready.txt");
    BackgroundRun stays(home, "stays",
                        Typed({"(setvar \"APERTURE\" 31)"})
                            << "output " + ready << "waitfor " + home.Path("go") << "quit");
    ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(ready); }, 60000));
    ASSERT_TRUE(home.RunEvents(Typed({"PROFILE", "_Rename", "Renamed", "Work"})).finished);
    EXPECT_FALSE(QFileInfo::exists(home.AppData("Profiles/Work")));
    WriteFile(home.Path("go"), "go");
    EXPECT_TRUE(stays.Finish());
    const QString errors = stays.Errors();
    EXPECT_TRUE(stays.Output().contains("asked SettingsNotSaved: the person"));
    EXPECT_TRUE(errors.contains("Cannot write " + home.AppData("Profiles/Work/profile.xml") +
                                ": its folder " + home.AppData("Profiles/Work") +
                                " was removed since its settings were read"))
        << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.AppData("Profiles/Work"))) << "not brought back";
    const FxProgramHome::Run next = home.RunEvents({"probe profiles"});
    ASSERT_TRUE(next.finished);
    EXPECT_FALSE(next.output.contains("probe profiles: profile: Work")) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("probe profiles: current: Renamed")) << next.output.toStdString();
}

// Two copies of the program on one user's settings, each changing its own setting: both changes
// survive when they end one after the other, in either order, and when they end at once.
TEST(DamagedUserFilesEndToEnd, TwoCopiesOnOneUsersSettingsKeepBothChanges) {
    const struct {
        const char* name;
        bool firstEndsFirst;
        bool atOnce;
    } orders[] = {
        {"first ends first", true, false}, {"second ends first", false, false}, {"at once", true, true}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        DamagedFilesHome home;
        ASSERT_TRUE(home.RunEvents({}).finished);
        const auto events = [&](const QString& name, const QString& expression) {
            return Typed({expression}) << "waitfor " + home.Path("go-" + name) << "quit";
        };
        BackgroundRun first(home, "first", events("first", "(setvar \"APERTURE\" 20)"));
        BackgroundRun second(home, "second", events("second", "(setvar \"PICKBOX\" 9)"));
        const auto go = [&](const char* name) {
            WriteFile(home.Path(QStringLiteral("go-%1").arg(name)), "go");
        };
        if (order.atOnce) {
            go("first");
            go("second");
            EXPECT_TRUE(first.Finish());
            EXPECT_TRUE(second.Finish());
        } else {
            BackgroundRun& earlier = order.firstEndsFirst ? first : second;
            BackgroundRun& later = order.firstEndsFirst ? second : first;
            go(order.firstEndsFirst ? "first" : "second");
            EXPECT_TRUE(earlier.Finish());
            go(order.firstEndsFirst ? "second" : "first");
            EXPECT_TRUE(later.Finish());
        }
        const auto variables = FxReadSettingsGroup(home.Profile(), "variables");
        EXPECT_EQ(variables.value("APERTURE"), "20");
        EXPECT_EQ(variables.value("PICKBOX"), "9");
    }
}

// Settings that cannot be written at exit (the profile's folder read-only) are said before the
// program goes, naming the file and why; the file keeps what it held.
TEST(DamagedUserFilesEndToEnd, SettingsThatCannotBeWrittenAtExitAreSaid) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"(setvar \"APERTURE\" 17)"})).finished);
    FxProgramHome::Run run;
    {
        ReadOnlyFolder locked(QFileInfo(home.Profile()).path());
        if (!locked.Held())
            GTEST_SKIP() << "the profile folder cannot be made read-only here";
        run = home.RunEvents(Typed({"(setvar \"APERTURE\" 33)"}));
    }
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("The settings of this session could not be saved:\nCannot write " +
                                    home.Profile()))
        << run.errors.toStdString();
    EXPECT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"), "17");
}

// Both copies start with the aperture 23; the first sets 31 and quits; the second, which quits
// last, then types the value it read at its start back: that value is its change, and is kept.
TEST(DamagedUserFilesEndToEnd, AValueTypedBackToWhatTheSessionReadIsKept) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"(setvar \"APERTURE\" 23)"})).finished);
    const QString started = home.Path("second started");
    BackgroundRun first(home, "first",
                        QStringList{"waitfor " + started} + Typed({"(setvar \"APERTURE\" 31)"}) << "quit");
    BackgroundRun second(home, "second",
                         QStringList{"output " + started} << "waitfor " + home.Path("go")
                                                          << Typed({"(setvar \"APERTURE\" 23)"}) << "quit");
    EXPECT_TRUE(first.Finish());
    ASSERT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"), "31");
    WriteFile(home.Path("go"), "go");
    EXPECT_TRUE(second.Finish());
    EXPECT_EQ(FxReadSettingsGroup(home.Profile(), "variables").value("APERTURE"), "23");
}

// Two copies of the program on one user's settings, each started with nothing open, open a drawing
// at the same moment (both wait for one signal) and quit at once, round after round: every drawing
// either opened is in the recent-files list, and the File menu of the next start lists them all.
TEST(DamagedUserFilesEndToEnd, TwoCopiesThatEachOpenADrawingKeepBothInTheRecentFiles) {
    DamagedFilesHome home;
    ASSERT_TRUE(home.RunEvents(Typed({"(setvar \"FILEDIA\" 0)"})).finished);
    // Ten drawings: the list keeps every one.
    constexpr int kRounds = 5;
    QStringList opened;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString go = home.Path(QStringLiteral("go-%1").arg(round));
        QStringList ready;
        std::vector<std::unique_ptr<BackgroundRun>> copies;
        for (const QString copy : {"first", "second"}) {
            const QString drawing = home.Path(QStringLiteral("%1-%2.dxf").arg(copy).arg(round));
            ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/shed.dxf", drawing));
            opened << QDir::toNativeSeparators(drawing);
            ready << home.Path(QStringLiteral("ready-%1-%2").arg(copy).arg(round));
            copies.push_back(std::make_unique<BackgroundRun>(
                home, copy,
                QStringList{"output " + ready.last(), "waitfor " + go} + Typed({"_OPEN", drawing})
                    << "quit"));
        }
        ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(ready[0]) && QFile::exists(ready[1]); }, 60000));
        WriteFile(go, "go");
        for (auto& copy : copies)
            EXPECT_TRUE(copy->Finish());
    }
    const QStringList files =
        FxReadSettingsGroup(home.AppData("Profiles/profile_fixed.xml"), "Recent Files").values();
    const FxProgramHome::Run next = home.RunEvents({"probe menus"});
    ASSERT_TRUE(next.finished);
    for (const QString& drawing : opened) {
        EXPECT_TRUE(files.contains(drawing))
            << drawing.toStdString() << " is not in " << files.join(", ").toStdString();
        EXPECT_TRUE(QRegularExpression("probe menus: File/\\d+ " + QRegularExpression::escape(drawing) + " ")
                        .match(next.output)
                        .hasMatch())
            << drawing.toStdString() << " is not in the File menu";
    }
}

namespace {

// A thing found where the program reads settings from, as the test aid's "settingsfiles" lists it.
struct SettingsSource {
    bool folder = false;
    QString role;
    QString path;
};

QList<SettingsSource> SettingsSources(const QString& probeOutput) {
    QList<SettingsSource> sources;
    const QRegularExpression line("probe settingsfiles: (file|folder) (\\S+) (.+)");
    for (const QString& text : probeOutput.split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        QString path = match.captured(3).trimmed();
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        sources.append({match.captured(1) == "folder", match.captured(2), path});
    }
    return sources;
}

// The range of every host variable that has one, from the variable table, by name.
#define FX_TABLE_RANGE_Range(low, high) ranges.insert(name, {double(low), double(high)});
#define FX_TABLE_RANGE_Any
#define FX_TABLE_RANGE_NonNegative
#define FX_TABLE_RANGE_ZeroOrOne
#define FX_TABLE_RANGE_OpenableId
#define FX_TABLE_RANGE_LineWeight
#define FX_TABLE_RANGE_AcisOutVersion
#define FX_TABLE_RANGE_SaveFilePath
#define FX_TABLE_RANGE_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                     \
    {                                                                                                        \
        const QString name = QStringLiteral(#NAME).toUpper();                                                \
        FX_TABLE_RANGE_##CHECK                                                                               \
    }
QMap<QString, QPair<double, double>> VariableRanges() {
    QMap<QString, QPair<double, double>> ranges;
    FX_SYSVARS_HOST_SERVICES(FX_TABLE_RANGE_ROW)
    return ranges;
}

// A file's text with the first whole-number variable of a range set past its range, for a file that
// holds one; empty otherwise.
QByteArray OutOfRange(const QByteArray& text) {
    const QMap<QString, QPair<double, double>> ranges = VariableRanges();
    const int group = text.indexOf("<group name=\"variables\">");
    const QRegularExpression setting("<setting name=\"([^\"]+)\" type=\"int\" value=\"(-?\\d+)\"");
    QRegularExpressionMatchIterator it = setting.globalMatch(QString::fromUtf8(text), group < 0 ? 0 : group);
    while (group >= 0 && it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto range = ranges.constFind(match.captured(1).toUpper());
        if (range == ranges.constEnd() || range->second > 30000)
            continue;
        QString replaced = QString::fromUtf8(text);
        replaced.replace(match.capturedStart(2), match.capturedLength(2), QString::number(range->second + 1));
        return replaced.toUtf8();
    }
    return QByteArray();
}

// One kind of damage: what it does to a file's text or to what lies at a path, and a word the line
// naming it says.
struct Damage {
    const char* kind;
    bool folder;
    bool denies;
    QString said;
    std::function<QByteArray(const QByteArray&)> text;
    std::function<bool(const QString& path)> place;
};

QByteArray Middle(const QByteArray& text, const QByteArray& bytes) {
    QByteArray damaged = text;
    const int at = text.size() / 2;
    return damaged.replace(at, std::min<int>(bytes.size(), text.size() - at), bytes);
}

// Every kind of damage a settings file or folder meets.
QList<Damage> Damages() {
    const auto none = std::function<QByteArray(const QByteArray&)>();
    const auto mkfifo = [](const QString& path) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    const auto loop = [](const QString& path) { return QFile::link(QFileInfo(path).fileName(), path); };
    const auto denied = [](const QString& path) { return QFile::setPermissions(path, {}); };
    return {
        {"empty", false, false, "empty", [](const QByteArray&) { return QByteArray(); }, {}},
        {"cut", false, false, "", [](const QByteArray& t) { return t.left(t.size() / 2); }, {}},
        {"rootless",
         false,
         false,
         "",
         [](const QByteArray&) { return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"); },
         {}},
        {"flooded",
         false,
         false,
         "",
         [](const QByteArray&) { return QByteArray(20 * 1024 * 1024, '<'); },
         {}},
        {"NUL bytes",
         false,
         false,
         "",
         [](const QByteArray& t) { return Middle(t, QByteArray(64, '\0')); },
         {}},
        {"unconvertible", false, false, "", [](const QByteArray& t) { return Middle(t, "\xff\xfe"); }, {}},
        {"out of range", false, false, "out of its range", &OutOfRange, {}},
        {"a folder", false, false, "it is a folder", none, [](const QString& p) { return QDir().mkdir(p); }},
        {"a FIFO", false, false, "it is a FIFO", none, mkfifo},
        {"a link loop", false, false, "Too many levels of symbolic links", none, loop},
        {"no permission", false, true, "Permission denied", none, denied},
        {"a file in its place", true, false, "it is a file, not a folder", none,
         [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }},
        {"a FIFO in its place", true, false, "it is a FIFO", none, mkfifo},
        {"a link loop in its place", true, false, "Too many levels of symbolic links", none, loop},
        {"no permission to the folder", true, true, "Permission denied", none, denied},
    };
}

// The lines of the output that name the path (a folder also by a path below it).
QStringList LinesNaming(const QString& output, const QString& path) {
    QString named = QDir::toNativeSeparators(path);
    while (named.endsWith('/'))
        named.chop(1);
    QStringList lines;
    for (const QString& line : output.split('\n'))
        if (line.contains(named))
            lines << line;
    return lines;
}

} // namespace

// Every file and folder the program reads settings from, as the program itself lists them at a
// start, meets every kind of damage that fits it: an empty, cut, rootless or flooded file, NUL bytes
// or bytes that are not UTF-8 in it, a value past its variable's range; a folder, a FIFO or a link
// loop in a file's place, a file, a FIFO or a link loop in a folder's place, and no permission (met
// as an ordinary user). Each start ends by itself, says which file or folder and why, still starts
// LINE for L, and the start after the damage is undone is whole. A file or folder that a later
// change reads settings from is met by this table as soon as the program lists it.
TEST(DamagedUserFilesEndToEnd, EveryFileAndFolderSettingsAreReadFromMeetsEveryKindOfDamage) {
    DamagedFilesHome home;
    // The first start copies the shipped files and registers the program, and the plug-in keeps a
    // value in its configuration file; the next ones are as every start is.
    ASSERT_TRUE(
        home.RunEvents(Typed({"(loadext \"Tolvane.so\")", "(Fx_SetCfgStr \"T\" \"K\" \"v\")"})).finished);
    // A partial customization file listed in the main one (a definition only: menus of its own
    // would change a workspace that serves in place of a damaged one, which is then written), and
    // a start-up module list.
    const QString mainFile = home.AppData("UI/tarvekqt.xml");
    WriteFile(mainFile,
              ReadFile(mainFile).replace("<partial_file_list/>",
                                         "<partial_file_list><partial_file file_name=\"extra.xml\"/>"
                                         "</partial_file_list>"));
    WriteFile(home.AppData("UI/extra.xml"),
              "<ui><group name=\"EXTRA\" id=\"{extra}\"><definitions><definition "
              "id=\"ID_C\" name=\"Circle\" command=\"^C^C_CIRCLE\"/></definitions>"
              "</group></ui>");
    WriteFile(home.AppData("Support/startup.rx"), "nosuchmodule\n");
    // Every start of the table reaches every source: the plug-in's INI functions are read at each
    // call, the others at every start.
    const QStringList reachEverySource = Typed({"(loadext \"Tolvane.so\")", "(Fx_GetCfgStr \"T\" \"K\")"});
    ASSERT_TRUE(home.RunEvents(reachEverySource).finished);
    const FxProgramHome::Run listed = home.RunEvents(QStringList(reachEverySource) << "probe settingsfiles");
    ASSERT_TRUE(listed.finished);
    const QList<SettingsSource> sources = SettingsSources(listed.output);
    QStringList roles;
    for (const SettingsSource& source : sources)
        roles << source.role;
    for (const char* role : {"settings", "profiles", "profile", "aliases", "workspace", "customization",
                             "proxy", "partial", "ini", "startup"})
        ASSERT_TRUE(roles.contains(role)) << role << " is not listed:\n" << listed.output.toStdString();
    const QString whyNot = FxProgramHome::WhyNoUnprivilegedRun();
    const auto start = [&](const QStringList& events) {
        QFile::remove(home.Path("out.txt"));
        const QStringList lines = QStringList(events) << "output " + home.Path("out.txt") << "quit";
        const QProcessEnvironment env = home.WithTestEvents(home.Environment(), lines);
        return whyNot.isEmpty() ? home.StartUnprivileged({"-nologo"}, env) : home.Start({"-nologo"}, env);
    };
    int rows = 0;
    for (const SettingsSource& source : sources) {
        const QString kept = home.Path("kept-" + QString::number(rows));
        for (const Damage& damage : Damages()) {
            if (damage.folder != source.folder)
                continue;
            // An INI file or a list of names has no frame to lose: an empty, cut or spoilt text still
            // reads as such a file may hold. Only one too large to read, or holding NUL bytes, is.
            const bool plainText = source.role == "ini" || source.role == "startup";
            if (plainText && damage.text && QString(damage.kind) != "flooded" &&
                QString(damage.kind) != "NUL bytes")
                continue;
            SCOPED_TRACE((source.path + ": " + damage.kind).toStdString());
            if (damage.denies && !whyNot.isEmpty()) {
                std::cout << "[  SKIPPED ] " << damage.kind << " of " << source.path.toStdString()
                          << ": no run as an ordinary user: " << whyNot.toStdString() << std::endl;
                continue;
            }
            // A file listed but not there (a registry hive not made yet) can only have something put in
            // its place.
            const bool there = QFileInfo(source.path).exists();
            if (!there && (damage.text || damage.denies))
                continue;
            QByteArray text;
            if (damage.text) {
                text = damage.text(ReadFile(source.path));
                if (text.isNull())
                    continue; // no value of that kind in this file
            }
            ++rows;
            if (there) {
                ASSERT_TRUE(QFile::rename(source.path, kept) || QDir().rename(source.path, kept));
            }
            if (damage.text) {
                QFile::copy(kept, source.path);
                WriteFile(source.path, text);
            } else if (damage.denies) {
                ASSERT_TRUE(QDir().rename(kept, source.path) || QFile::rename(kept, source.path));
                ASSERT_TRUE(damage.place(source.path));
            } else {
                ASSERT_TRUE(damage.place(source.path));
            }

            const FxProgramHome::Run run =
                start(QStringList(reachEverySource) << Typed({"L"}) << "key Escape");
            ASSERT_TRUE(run.finished) << "no end within the time";
            EXPECT_EQ(run.status, QProcess::NormalExit);
            // The session changed no setting: a file it could not read is not written at exit, and
            // nothing is said then.
            EXPECT_EQ(run.exitCode, 0);
            if (!damage.folder) {
                EXPECT_FALSE(QFileInfo(source.path).isDir() && !QDir(source.path).isEmpty())
                    << "a folder in a file's place is left as it is";
            }
            // Nor is anything said at exit of a folder that could not be read (a profile's folder of
            // mode 000 gave only defaults, which are not written over what it holds).
            EXPECT_TRUE(ExitBoxes(run.output).isEmpty()) << ExitBoxes(run.output).join('\n').toStdString();
            const QString output = home.Output() + run.errors;
            const QStringList named = LinesNaming(output, source.path);
            EXPECT_FALSE(named.isEmpty()) << "nothing names it:\n" << output.toStdString();
            if (!damage.said.isEmpty()) {
                EXPECT_TRUE(named.join('\n').contains(damage.said)) << named.join('\n').toStdString();
            }
            EXPECT_TRUE(home.Output().contains("Command: L\nLINE")) << home.Output().toStdString();

            // Undone, the damage leaves nothing behind: the next start says nothing about any file.
            QFile::setPermissions(source.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (!damage.denies) {
                QDir(source.path).removeRecursively();
                QFile::remove(source.path);
            }
            if (QFileInfo(kept).exists()) {
                ASSERT_TRUE(QFile::rename(kept, source.path) || QDir().rename(kept, source.path));
            }
            const FxProgramHome::Run next = start(reachEverySource);
            ASSERT_TRUE(next.finished);
            for (const char* word : {"damaged", "cannot be read", "left out", "was not found", "missing"})
                EXPECT_FALSE(home.Output().contains(word))
                    << "the next start: " << home.Output().toStdString();
        }
    }
    std::cout << "[          ] " << sources.size() << " settings files and folders, " << rows
              << " kinds of damage met" << std::endl;
}
