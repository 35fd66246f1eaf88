// The profile manager over a stand-in installation: first runs, display names, the operations and
// their result codes with the files they leave, the reactor events of a switch and a reset, and
// the host variables a copy carries.

#include "../common/FxDatabaseTestEnvironment.h"
#include "../common/FxHostileFiles.h"
#include "../common/FxTempUserFolders.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProductVersion.h"
#include "CFxProfileManagerImpl.h"
#include "CFxUtils.h"
#include "FxHostVariableAccessors.h"
#include "FxProfileCommand.h"
#include "FxProfileFiles.h"
#include "FxUserAppDataFolder.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The host variables need the drawing SDK.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);

// Writes down every reactor event by its dispatcher code.
class FxEventLog : public CFxProfileManagerReactor {
public:
    // The numbers 0 to 13 are the event codes that NotifyReactors takes, so a logged sequence can
    // be read against its argument. The names passed with the events are not kept, only their
    // order.
    void CurrentProfileChanged(const CFxString&) override { codes.push_back(0); }
    void CurrentProfileReset(const CFxString&) override { codes.push_back(1); }
    void CurrentProfileSaved(const CFxString&) override { codes.push_back(2); }
    void CurrentProfileLoaded(const CFxString&) override { codes.push_back(3); }
    void CurrentProfileWillReset(const CFxString&) override { codes.push_back(4); }
    void CurrentProfileWillBeSaved(const CFxString&, CFxSettings*) override { codes.push_back(5); }
    void CurrentProfileWillBeLoaded(const CFxString&, CFxSettings*) override { codes.push_back(6); }
    void CurrentProfileWillChange(const CFxString&) override { codes.push_back(7); }
    void ProfileReset(const CFxString&) override { codes.push_back(8); }
    void ProfileSaved(const CFxString&) override { codes.push_back(9); }
    void ProfileLoaded(const CFxString&) override { codes.push_back(10); }
    void ProfileWillBeSaved(const CFxString&, CFxSettings*) override { codes.push_back(11); }
    void ProfileWillBeLoaded(const CFxString&, CFxSettings*) override { codes.push_back(12); }
    void ProfileWillReset(const CFxString&) override { codes.push_back(13); }

    // Grows until a test clears it; clearing before each operation limits the log to the events of
    // that operation.
    std::vector<int> codes;
};

// Builds a small installation in a temporary folder: a "bin" folder that is passed off as the
// program's own, with "Default Files" beside it. Tests fill it through the Ship helpers before
// they initialise a manager, since the shipped version and profiles are looked up at that point.
class ProfileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_install.isValid());
        QDir(m_install.path()).mkpath("bin");
        QDir(m_install.path()).mkpath("Default Files");
        SetApplicationDirPath(CFxString(m_install.filePath("bin")));
    }
    // The program folder is set for the whole process, so it is taken back before the temporary
    // installation disappears and other tests run.
    void TearDown() override { SetApplicationDirPath(CFxString()); }

    // Creates missing folders on the way. A failed ASSERT leaves only this helper and not the test
    // that called it.
    static void WriteFile(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A missing file reads as an empty array, the same as an empty file. Checks that compare two
    // files therefore need one more check that shows there was content.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A settings file with one group of string keys.
    static QByteArray Settings(const char* group,
                               std::initializer_list<std::pair<const char*, const char*>> keys) {
        // Group, keys and values are pasted in without XML escaping, so callers must pass text
        // free of quotes, ampersands and angle brackets.
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n<group name=\"";
        text += group;
        text += "\">\n";
        for (const auto& key : keys)
            text += QByteArray("<setting name=\"") + key.first + "\" type=\"QString\" value=\"" + key.second +
                    "\"/>\n";
        return text + "</group>\n</settings>\n";
    }
    void ShipVersion(const char* version) {
        WriteFile(m_install.filePath("Default Files/version.xml"),
                  Settings("Product", {{"version", version}}));
    }
    // The folder and the display name are separate on purpose: "Drafting.v2" is shipped with the
    // name "Drafting", and either may decide what a test sees.
    void ShipProfile(const char* folder, const char* name) {
        WriteFile(m_install.filePath(QString("Default Files/Profiles/%1/profile.xml").arg(folder)),
                  Settings("profile", {{"name", name}}));
    }
    // Rebuilds the path of the user's data from the generic configuration folder, the application
    // name and the version, independently of the manager, so a wrong folder in the manager shows
    // up as a missing file.
    QString AppData(const char* version) const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
               QCoreApplication::applicationName() + "/" + version;
    }
    // Fixed to version 1.2.3, so a test that uses it has to ship that version first.
    QString Profiles() const { return AppData("1.2.3") + "/Profiles"; }
    static QStringList Names(CFxProfileManager& manager) {
        OdArray<CFxString> names;
        manager.GetProfileNames(names);
        QStringList list;
        for (unsigned i = 0; i < names.size(); ++i)
            list << names[i].toQString();
        return list;
    }
    // Gives an empty text when there is no current profile, as is the case after Terminate.
    static QString Current(CFxProfileManager& manager) {
        return manager.GetCurrentProfile() ? manager.GetCurrentProfile()->GetName().toQString() : QString();
    }

    FxTempUserFolders m_home;
    QTemporaryDir m_install;
};

} // namespace

TEST_F(ProfileManagerTest, FirstRunCopiesTheShippedProfilesAndRemembersTheCurrentOne) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    ShipProfile("Drafting.v2", "Drafting");
    {
        CFxProfileManagerImpl manager;
        manager.Initialize();
        EXPECT_EQ(manager.GetAppDataVersion(), CFxString("1.2.3"));
        EXPECT_EQ(Names(manager), QStringList({"Default", "Drafting"}))
            << "a dotted folder keeps its name up to the dot";
        EXPECT_EQ(Current(manager), "Default");
        EXPECT_TRUE(QFile::exists(Profiles() + "/Default/profile.xml"));
        EXPECT_TRUE(QFile::exists(Profiles() + "/Default/profile_copy.xml"))
            << "the current profile's restore point";
        // Read while the manager is still running, so the current profile has to be recorded by
        // Initialize and not only at the end.
        EXPECT_TRUE(ReadFile(Profiles() + "/profile_fixed.xml")
                        .contains("name=\"CPROFILE\" type=\"QString\" value=\"Default\""));
        EXPECT_EQ(FxProfilesReport(manager),
                  QStringList({"profile: Default", "profile: Drafting", "current: Default",
                               "appdata: " + QDir::toNativeSeparators(AppData("1.2.3"))}));
        // The profile is called "Drafting"; a switch finds it without regard to case.
        EXPECT_EQ(manager.SetCurrentProfileByName(CFxString("drafting")), 0);
        manager.Terminate();
        EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
        EXPECT_EQ(manager.GetFixedProfile(), nullptr);
    }
    // The next start lists both and comes back to the profile current at the end; a start-up
    // switch picks another, and one that names no profile is ignored.
    const std::pair<const char*, const char*> starts[] = {
        {"", "Drafting"}, {"Nothing", "Drafting"}, {"DEFAULT", "Default"}};
    // The order of the starts matters, since each one remembers its current profile for the next.
    // "DEFAULT" stands last because it moves the current profile away from Drafting, which the two
    // rows before it rely on.
    for (const auto& start : starts) {
        CFxProfileManagerImpl manager;
        manager.Initialize(start.first);
        EXPECT_EQ(Names(manager), QStringList({"Default", "Drafting"})) << start.first;
        EXPECT_EQ(Current(manager), start.second) << start.first;
        manager.Terminate();
    }
}

TEST_F(ProfileManagerTest, FirstRunWithoutShippedProfilesMakesTheUnnamedOne) {
    ShipVersion("1.2.3");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    EXPECT_EQ(Names(manager), QStringList({"<<unnamed profile>>"}));
    EXPECT_EQ(Current(manager), "<<unnamed profile>>");
    manager.Terminate();
    // The display name holds characters that a folder name does not take over: each "<" and ">"
    // becomes an underscore, which gives two on either side.
    EXPECT_TRUE(QFile::exists(Profiles() + "/__unnamed profile__/profile.xml"));
}

// Without a version file the profiles live in the folder of the program's own version, never in
// a folder named by nothing.
TEST_F(ProfileManagerTest, WithoutAVersionFileTheProgramsVersionNamesTheFolder) {
    ShipProfile("Default", "Default");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    const CFxString version = CFxProductVersion::BuildVersionText();
    // Must hold before the folder is checked. With an empty version the expected path would lose
    // its version part, and the check below would look in the wrong place.
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(manager.GetAppDataVersion(), version);
    EXPECT_TRUE(QFile::exists(AppData(version.toUtf8().c_str()) + "/Profiles/Default/profile.xml"));
    manager.Terminate();
}

// Display names come from "profile_names" of the fixed file, else from the profile's own file,
// else from the folder.
TEST_F(ProfileManagerTest, DisplayNamesOfTheFolders) {
    ShipVersion("1.2.3");
    // The fixed file names a folder "a" that does not exist yet. The first start must not list it,
    // which shows that folders make the profiles and the entry only supplies a name.
    WriteFile(Profiles() + "/profile_fixed.xml", Settings("profile_names", {{"a", "Alpha: first"}}));
    WriteFile(Profiles() + "/b/profile.xml", Settings("profile", {{"name", "Beta"}}));
    // Folder "c" has no file and no entry in the fixed file, so its own name is the last resort.
    QDir().mkpath(Profiles() + "/c");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    EXPECT_EQ(Names(manager), QStringList({"Beta", "c"}));
    manager.Terminate();
    // Created after the first manager has ended. The second start now finds the folder, and its
    // name still comes from the fixed file, so the first run must have kept the entry when it
    // saved.
    QDir().mkpath(Profiles() + "/a");
    CFxProfileManagerImpl again;
    again.Initialize();
    EXPECT_EQ(Names(again), QStringList({"Alpha: first", "Beta", "c"}));
    again.Terminate();
}

// Every operation in one run: its result code and the profile folders it leaves.
TEST_F(ProfileManagerTest, OperationsGiveTheirCodesAndLeaveTheirFiles) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    QTemporaryDir out;
    const QString exported = out.filePath("work.xml");
    // One operation with its expected code. The paths in present and absent are relative to the
    // profiles folder and are checked straight after the step.
    struct Step {
        const char* what;
        std::function<int()> run;
        int code;
        QStringList present, absent;
    };
    const auto name = [](const char* text) { return CFxString(text); };
    // Names come with the target first: a copy takes target and source, a rename takes the new
    // name and then the old one. Case is treated in two ways. Deleting "WORK" gives 4 and leaves
    // Work alone, so a delete wants the exact spelling, while deleting "Default" gives 363 even
    // though the current profile is spelled "DEFAULT" by then.
    const Step steps[] = {
        {"copy",
         [&] { return manager.CopyProfile(name("Work"), name("Default"), name("mine")); },
         0,
         {"Work/profile.xml", "Work/profile_copy.xml"},
         {}},
        {"delete by another case",
         [&] { return manager.DeleteProfile(name("WORK")); },
         4,
         {"Work/profile.xml"},
         {}},
        {"copy where a file has its folder's name",
         [&] {
             // Written inside the step, just before the copy, so the plain folder name is taken by
             // a file. The copy must still succeed, in Blocked_2, while the profile keeps the
             // display name "Blocked".
             WriteFile(Profiles() + "/Blocked", "a file where the folder goes");
             return manager.CopyProfile(name("Blocked"), name("Default"), name(""));
         },
         0,
         {"Blocked_2/profile.xml"},
         {"Blocked/profile.xml"}},
        {"copy from nothing",
         [&] { return manager.CopyProfile(name("X"), name("Missing"), name("")); },
         359,
         {},
         {"X"}},
        {"copy onto the current",
         [&] { return manager.CopyProfile(name("Default"), name("Work"), name("")); },
         363,
         {},
         {}},
        {"copy the current onto itself",
         [&] { return manager.CopyProfile(name("DEFAULT"), name("Default"), name("d")); },
         0,
         {"DEFAULT/profile.xml"},
         {"Default"}},
        {"delete the current",
         [&] { return manager.DeleteProfile(name("Default")); },
         363,
         {"DEFAULT/profile.xml"},
         {}},
        {"delete nothing", [&] { return manager.DeleteProfile(name("Missing")); }, 359, {}, {}},
        {"export nothing",
         [&] { return manager.ExportProfile(name("Missing"), CFxString(exported)); },
         5,
         {},
         {}},
        {"export without a file", [&] { return manager.ExportProfile(name("Work"), name("")); }, 51, {}, {}},
        {"export into no folder",
         [&] { return manager.ExportProfile(name("Work"), CFxString(out.filePath("no/x.xml"))); },
         48,
         {},
         {}},
        {"export", [&] { return manager.ExportProfile(name("Work"), CFxString(exported)); }, 0, {}, {}},
        {"import over the current",
         [&] { return manager.ImportProfile(name("Default"), CFxString(exported), name(""), true); },
         363,
         {},
         {}},
        {"import a missing file",
         [&] {
             // The export folder exists but this file was never written. The import has to fail
             // before it makes a folder, hence the check that Gone is absent.
             return manager.ImportProfile(name("Gone"), CFxString(out.filePath("none.xml")), name(""), true);
         },
         48,
         {},
         {"Gone"}},
        {"import",
         [&] { return manager.ImportProfile(name("Imported"), CFxString(exported), name("in"), true); },
         0,
         {"Imported/profile.xml", "Imported/profile_copy.xml"},
         {}},
        {"switch to nothing", [&] { return manager.SetCurrentProfileByName(name("nope")); }, 4, {}, {}},
        {"reset nothing", [&] { return manager.ResetProfile(name("nope")); }, 359, {}, {}},
        {"save nothing", [&] { return manager.SaveProfile(name("nope")); }, 359, {}, {}},
        {"rename",
         [&] { return manager.RenameProfile(name("Renamed"), name("Imported"), name("")); },
         0,
         {"Renamed/profile.xml"},
         {"Imported"}},
        {"rename the case only",
         [&] { return manager.RenameProfile(name("renamed"), name("Renamed"), name("")); },
         0,
         {"renamed/profile.xml"},
         {"Renamed"}},
        {"delete", [&] { return manager.DeleteProfile(name("Work")); }, 0, {}, {"Work"}},
    };
    // Failures are reported with the step's name and the loop goes on, so one wrong code can bring
    // further failures in the steps that depend on it.
    for (const Step& step : steps) {
        EXPECT_EQ(step.run(), step.code) << step.what;
        for (const QString& file : step.present)
            EXPECT_TRUE(QFileInfo::exists(Profiles() + "/" + file))
                << step.what << ": " << file.toStdString();
        // The steps that change only the case expect the old spelling to be gone, which can be
        // told only on a file system that keeps "Default" and "DEFAULT" apart.
        for (const QString& file : step.absent)
            EXPECT_FALSE(QFileInfo::exists(Profiles() + "/" + file))
                << step.what << ": " << file.toStdString();
    }
    // While running, the list keeps its order: the current profile stays in front under its new
    // spelling and Blocked follows, although it sorts before DEFAULT. The next start reads the
    // folders afresh and gives Blocked, DEFAULT, renamed.
    EXPECT_EQ(Names(manager), QStringList({"DEFAULT", "Blocked", "renamed"}))
        << "a copy onto itself takes the typed case";
    EXPECT_NE(manager.FindProfile(name("RENAMED")), nullptr);
    // Copying the current profile onto itself changed no settings but did take over the
    // description given with it.
    EXPECT_EQ(manager.GetCurrentProfile()->GetDescription(), name("d"));
    manager.Terminate();
    CFxProfileManagerImpl again;
    again.Initialize();
    EXPECT_EQ(Names(again), QStringList({"Blocked", "DEFAULT", "renamed"}))
        << "no second folder after a change of case";
    again.Terminate();
    // The file that was in the way must be left with its content, not moved or overwritten.
    EXPECT_EQ(ReadFile(Profiles() + "/Blocked"), "a file where the folder goes");
}

// Every name a person can give a new profile, by a copy, a rename or an import: one that is taken
// is current again at the next start, in a folder of its own that the start lists (also where
// two names would share one folder); one that is refused says why in words, and nothing of it is
// made.
TEST_F(ProfileManagerTest, EveryNameGivenAProfileIsFoundAtTheNextStartOrRefusedWithWords) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    QTemporaryDir out;
    const QString exported = out.filePath("default.xml");
    // Seventeen names, twelve kept and five refused, each tried in three ways. The long ones lie
    // on either side of the length limit in bytes: 80 characters of three UTF-8 bytes make 240 and
    // are kept, while 300 letters of one byte are refused. 0xD83D is the first half of a surrogate
    // pair, which is no character without its second half.
    const struct {
        const char* what;
        QString name;
        bool kept;
    } names[] = {
        {"a dot", ".", true},
        {"two dots", "..", true},
        {"a leading dot", ".R", true},
        {"a path up", "../../x", true},
        {"a path up with backslashes", "..\\..\\w", true},
        {"a slash", "/", true},
        {"a backslash", "\\", true},
        {"the fixed profile's file", "profile_fixed.xml", true},
        {"another's folder name", "a_b", true},
        {"Unicode", QString::fromUtf8("Zeichnungen \xc3\xbc \xe5\x9b\xb3\xe9\x9d\xa2 \xf0\x9f\x93\x90"),
         true},
        {"Unicode of many bytes", QString(80, QChar(0x56F3)), true},
        {"a leading dash", "-x", true},
        {"300 bytes", QString(300, 'n'), false},
        {"a newline", "two\nlines", false},
        {"a tab", "a\tb", false},
        {"half a character pair", QString(QChar(0xD83D)) + "x", false},
        {"blanks only", "   ", false},
    };
    // Gives a new profile the name by way 0, 1 or 2: copy, rename or import. The rename needs a
    // profile of its own to work on, so it first makes Scratch; the import first writes a fresh
    // export of Default.
    const auto make = [&](CFxProfileManagerImpl& manager, int way, const CFxString& name) {
        if (way == 0)
            return manager.CopyProfile(name, CFxString("Default"), CFxString());
        if (way == 1) {
            EXPECT_EQ(manager.CopyProfile(CFxString("Scratch"), CFxString("Default"), CFxString()), 0);
            return manager.RenameProfile(name, CFxString("Scratch"), CFxString());
        }
        EXPECT_EQ(manager.ExportProfile(CFxString("Default"), CFxString(exported)), 0);
        return manager.ImportProfile(name, CFxString(exported), CFxString(), true);
    };
    // Hidden entries have to be listed as well, because a folder whose name starts with a dot
    // would otherwise escape the comparison of before and after.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    {
        // A folder that two names would share.
        CFxProfileManagerImpl manager;
        manager.Initialize();
        // Stays for the whole test. The row "a_b" later asks for the folder this profile would
        // naturally use, and the check in each round that "a/b" is still listed shows that neither
        // took the other's place.
        ASSERT_EQ(manager.CopyProfile(CFxString("a/b"), CFxString("Default"), CFxString()), 0);
        manager.Terminate();
    }
    for (const auto& row : names) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(row.what) + (way == 0   ? ", copied"
                                                  : way == 1 ? ", renamed"
                                                             : ", imported"));
            const CFxString name(row.name);
            // Taken before the manager starts, so it also covers whatever the start, the operation
            // and Terminate leave behind. Each round must end with this same listing, or the next
            // would begin from a changed folder.
            const QStringList before = QDir(Profiles()).entryList(everything);
            {
                // This manager is ended and destroyed before the next one starts, so the name can
                // only come back from the files.
                CFxProfileManagerImpl manager;
                manager.Initialize();
                const int code = make(manager, way, name);
                if (!row.kept) {
                    EXPECT_EQ(code, CFxProfileManagerImpl::kBadProfileName);
                    // A refusal leaves its explanation in the manager in addition to the code, so
                    // the caller has words to show for it.
                    EXPECT_FALSE(manager.GetFileFailure().isEmpty());
                    EXPECT_EQ(FxProfileResultText(code), "The name cannot be a profile's");
                    EXPECT_EQ(manager.FindProfile(name), nullptr);
                    // A refused rename leaves Scratch behind, and it must go before the folders
                    // are compared. After a refused copy or import there is no Scratch, so the
                    // delete merely returns a code that is ignored.
                    manager.DeleteProfile(CFxString("Scratch"));
                    manager.Terminate();
                    EXPECT_EQ(QDir(Profiles()).entryList(everything), before) << "nothing made";
                    continue;
                }
                // ASSERT is used because the switch and the next start make no sense without the
                // profile. The failure text is printed to tell which file operation went wrong.
                ASSERT_EQ(code, 0) << manager.GetFileFailure().toQString().toStdString();
                ASSERT_EQ(manager.SetCurrentProfileByName(name), 0);
                manager.Terminate();
            }
            CFxProfileManagerImpl next;
            next.Initialize();
            // Compared with the exact text that was typed and not with a folder name, so "../../x"
            // must come back unchanged.
            EXPECT_EQ(Current(next), row.name) << "current again at the next start";
            EXPECT_TRUE(Names(next).contains("a/b"));
            // The current profile cannot be deleted, so Default is made current first. This also
            // leaves Default as the remembered profile for the next round.
            EXPECT_EQ(next.SetCurrentProfileByName(CFxString("Default")), 0);
            EXPECT_EQ(next.DeleteProfile(name), 0);
            next.Terminate();
            EXPECT_EQ(QDir(Profiles()).entryList(everything), before) << "deleted with its folder";
        }
    }
}

// An export is a byte copy of the saved file, also when it is asked to write over that very file.
TEST_F(ProfileManagerTest, ExportCopiesTheBytesAndSurvivesItsOwnFile) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    QTemporaryDir out;
    const QString own = Profiles() + "/Default/profile.xml";
    ASSERT_EQ(manager.ExportProfile(CFxString("Default"), CFxString(out.filePath("x.xml"))), 0);
    EXPECT_EQ(ReadFile(out.filePath("x.xml")), ReadFile(own));
    const QByteArray before = ReadFile(own);
    // Source and target are the same file here. Opening the target for writing before the source
    // was read would empty it, so the bytes are compared with a copy taken beforehand.
    ASSERT_EQ(manager.ExportProfile(CFxString("Default"), CFxString(own)), 0);
    EXPECT_EQ(ReadFile(own), before);
    // Reads from the file of a profile that is loaded and current, which must be left intact as
    // well.
    ASSERT_EQ(manager.ImportProfile(CFxString("Default copy"), CFxString(own), CFxString(), true), 0);
    EXPECT_FALSE(ReadFile(own).isEmpty());
    manager.Terminate();
}

// Without path information an import drops the support files and the workspace of the file.
TEST_F(ProfileManagerTest, ImportWithoutPathInformationDropsFilesAndWorkspace) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    QTemporaryDir out;
    const QString source = out.filePath("in.xml");
    WriteFile(source,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
              "<group name=\"files\"><setting name=\"text_editor\" type=\"QString\" value=\"ed\"/></group>\n"
              "<group name=\"Current Workspace\"><setting name=\"Workspace Name\" type=\"QString\" "
              "value=\"W\"/></group>\n"
              "</settings>\n");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    // The same file is imported twice, first with its path information and then without, so any
    // difference between the two profiles comes from that flag alone.
    for (const bool paths : {true, false}) {
        const CFxString name(paths ? "With" : "Without");
        ASSERT_EQ(manager.ImportProfile(name, CFxString(source), CFxString(), paths), 0);
        auto* profile = static_cast<CFxProfileImpl*>(manager.FindProfile(name));
        CFxString workspace, file;
        profile->GetCurrentWorkspace(workspace, file);
        EXPECT_EQ(workspace, CFxString(paths ? "W" : "")) << paths;
        // Without the file's paths the imported profile takes the defaults.
        EXPECT_EQ(profile->GetSystemFiles()->GetTextEditor(), CFxString(paths ? "ed" : "Internal")) << paths;
        // The group is present both times. With the flag off it holds the defaults instead of the
        // file's values, so its absence must not be taken as the mark of such an import.
        EXPECT_EQ(
            ReadFile(Profiles() + "/" + name.toQString() + "/profile.xml").contains("<group name=\"files\">"),
            true);
        // True after both imports: the flag passed to ImportProfile governs that one import and is
        // not kept in the profile.
        EXPECT_TRUE(profile->GetIncludePathInfo());
    }
    manager.Terminate();
}

TEST_F(ProfileManagerTest, ReactorsHearASwitchAndAReset) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    ShipProfile("Work", "Work");
    CFxProfileManagerImpl manager;
    FxEventLog log;
    // 14 is the first number past the last event code. Without reactors nothing is dispatched and
    // the result is 0; the same call with a reactor, further down, gives 4.
    EXPECT_EQ(manager.NotifyReactors(14, CFxString(), nullptr), 0) << "no reactor, no complaint";
    manager.AddReactor(&log);
    // Added a second time on purpose. The sequences below hold each event once, so a reactor that
    // is already in the list is not called twice.
    manager.AddReactor(&log);
    manager.Initialize();
    EXPECT_EQ(log.codes, std::vector<int>({6, 3, 0, 12, 10})) << "the current profile, then the other";

    log.codes.clear();
    ASSERT_EQ(manager.SetCurrentProfileByName(CFxString("Work")), 0);
    // The old current profile is saved (5, 2), the change is announced (7), the new profile is
    // loaded (6, 3) and only then is the change reported (0). A reactor that writes its state on 5
    // therefore still sees the old profile.
    EXPECT_EQ(log.codes, std::vector<int>({5, 2, 7, 6, 3, 0}));

    log.codes.clear();
    ASSERT_EQ(manager.ResetProfile(CFxString("Work")), 0);
    ASSERT_EQ(manager.ResetProfile(CFxString("Default")), 0);
    // Work is current and gives the pair for the current profile, 4 and 1; Default is not and
    // gives 13 and 8.
    EXPECT_EQ(log.codes, std::vector<int>({4, 1, 13, 8}));
    EXPECT_EQ(manager.NotifyReactors(14, CFxString(), nullptr), 4);

    log.codes.clear();
    manager.Terminate();
    // Default is saved as an ordinary profile (11, 9) and Work as the current one (5, 2). Then the
    // current profile is given up (7), with no 0 after it because no other takes its place, and
    // both are saved once more as ordinary profiles (11, 9 twice).
    EXPECT_EQ(log.codes, std::vector<int>({11, 9, 5, 2, 7, 11, 9, 11, 9}));
    // The log is declared after the manager and so is destroyed before it. Taking it out here
    // keeps the manager from holding a pointer to a dead object.
    manager.RemoveReactor(&log);
}

// A copy carries the source's host variables into the target's file; the live values stay the
// current profile's, also when neither profile is current.
TEST_F(ProfileManagerTest, CopyCarriesHostVariablesAndKeepsTheLiveOnes) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    InstallHostVariableImpls();
    // Declared before the manager, which is given its address, so it is still alive when the
    // manager is destroyed.
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    CFxProfileManagerImpl manager;
    manager.SetHostVariables(&host);
    manager.Initialize();
    // Set after Initialize, so 40 exists only as a live value. The copy to A must take it from the
    // host and not from the file that Default was loaded from.
    host.setCURSORSIZE(40);
    ASSERT_EQ(manager.CopyProfile(CFxString("A"), CFxString("Default"), CFxString()), 0);
    // Separates the live value from the one saved in A: from here on 7 belongs to Default and 40
    // to A.
    host.setCURSORSIZE(7);
    // Neither A nor B is current. The copy has to carry A's 40 into B's file and leave the live
    // value at 7; losing either step shows in one of the next two checks.
    ASSERT_EQ(manager.CopyProfile(CFxString("B"), CFxString("A"), CFxString()), 0);
    EXPECT_EQ(host.getCURSORSIZE(), 7) << "the current profile's live value";
    EXPECT_TRUE(
        ReadFile(Profiles() + "/B/profile.xml").contains("name=\"CURSORSIZE\" type=\"int\" value=\"40\""));
    ASSERT_EQ(manager.SetCurrentProfileByName(CFxString("B")), 0);
    EXPECT_EQ(host.getCURSORSIZE(), 40);
    ASSERT_EQ(manager.SetCurrentProfileByName(CFxString("Default")), 0);
    // The 7 was never saved explicitly, so the switch away from Default must have written the live
    // value before B's 40 replaced it.
    EXPECT_EQ(host.getCURSORSIZE(), 7);
    manager.Terminate();
}

// The source has one file in a dotted folder and one at the top that also exists in the target.
// The first must arrive as "Support/a.txt", and the second must not replace the target's text.
TEST_F(ProfileManagerTest, CopyFolderContentsNamesFoldersBeforeTheirDotAndKeepsExistingFiles) {
    QTemporaryDir from, to;
    WriteFile(from.filePath("Support.v1/a.txt"), "new");
    WriteFile(from.filePath("top.txt"), "new");
    WriteFile(to.filePath("top.txt"), "old");
    CopyFolderContents(from.path(), to.path());
    EXPECT_EQ(ReadFile(to.filePath("Support/a.txt")), "new");
    EXPECT_EQ(ReadFile(to.filePath("top.txt")), "old");
}

TEST_F(ProfileManagerTest, CommandTextsOfTheResultCodes) {
    // Pairs the result codes that the operations in this file return with their words. Code 4
    // covers both a switch to an unknown name and a delete in the wrong case, so its text is kept
    // general.
    const std::pair<int, const char*> cases[] = {{0, "done"},
                                                 {4, "Not Applicable"},
                                                 {5, "Invalid input"},
                                                 {48, "Can't open file"},
                                                 {51, "No filename"},
                                                 {359, "No such profile"},
                                                 {363, "The profile is the current one"}};
    for (const auto& c : cases)
        EXPECT_EQ(FxProfileResultText(c.first), QString(c.second)) << c.first;
}

// An import from, or an export to, a path that is not a regular file (or a file larger than the
// settings reader takes) answers "Can't open file" at once and makes no profile.
TEST_F(ProfileManagerTest, ImportAndExportRefuseSpecialFilesAtOnce) {
    ShipVersion("1.2.3");
    ShipProfile("Default", "Default");
    CFxProfileManagerImpl manager;
    manager.Initialize();
    // 64 << 20 is 67108864 bytes, or 64 MiB.
    FxHostileFiles files(64 << 20);
    const QStringList before = Names(manager);
    for (const FxHostilePath& hostile : files.Paths()) {
        const QString what = QStringLiteral("import from %1").arg(hostile.kind);
        // Opening a special file can block; a pipe without a writer, for instance, may wait
        // without end. The call therefore runs under a time bound, so that waiting counts as a
        // failure and does not hang the test run.
        files.WithinBound(qUtf8Printable(what), [&] {
            EXPECT_EQ(manager.ImportProfile(CFxString("x"), CFxString(hostile.path), CFxString(), true), 48)
                << qUtf8Printable(what);
        });
        EXPECT_EQ(Names(manager), before) << qUtf8Printable(what);
        EXPECT_FALSE(QDir(Profiles() + "/x").exists()) << qUtf8Printable(what);
        // The oversized path is an ordinary file and only too large to import. An export may write
        // over it, so the two export checks do not apply.
        if (hostile.path == files.Oversized())
            continue;
        files.WithinBound(hostile.kind, [&] {
            EXPECT_EQ(manager.ExportProfile(CFxString("Default"), CFxString(hostile.path)), 48)
                << hostile.kind;
        });
        // An export that removes the target and puts a new file in its place would turn the
        // special path into a regular file, even if it then reported a failure.
        EXPECT_FALSE(QFileInfo(hostile.path).isFile()) << hostile.kind << ": not replaced by the export";
    }
    EXPECT_EQ(FxProfileResultText(48), QString("Can't open file"));
    manager.Terminate();
}
