// A profile's display and system options in its file: defaults, a round trip through a restart,
// what a switch and a damaged file do, and where the file lives.

#include "../common/FxTempUserFolders.h"
#include "CFxProfileManagerImpl.h"
#include "CFxSettingsImpl.h"
#include "CFxSystemFilesImpl.h"
#include "FxProfileFiles.h"
#include "FxUserAppDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks that options of a profile reach its file on disk and come back from it. Most tests here
// seed or read that file directly, start a manager with Initialize, change options through the
// current profile, and call Terminate, which writes the file. A second manager in the same test
// plays the part of the restarted program and sees the same user folders, because those belong to
// the fixture object. NewManager has to come before ProfileFile, since the path contains the
// application-data version. The last two tests, and the one on folder names, need no manager and
// check the path helpers and setters alone.
class ProfileStoreTest : public ::testing::Test {
protected:
    // A manager as start-up sets it up, over the real settings store.
    // A manager that knows its application-data version, so that profile paths can be asked for
    // before it starts.
    static std::unique_ptr<CFxProfileManagerImpl> NewManager() {
        auto manager = std::make_unique<CFxProfileManagerImpl>();
        // ProfileSettingsPath is given no manager, yet its result contains this version, so the
        // call has to come before a test asks for a path.
        manager->CheckAppDataVersion();
        return manager;
    }
    // With a profile's name in place of the empty one, this gives the profile's own file; the
    // empty name gives the common file that the switch test reads at its end.
    static QString ProfileFile(const char* folder) {
        return ProfileSettingsPath(0, CFxString(folder), false);
    }
    // The same while the given manager is the one of the profile files.
    static QString ProfileFile(const char* folder, CFxProfileManagerImpl&) { return ProfileFile(folder); }
    // Call this only between Initialize and Terminate: after Terminate the current profile is null
    // and the chain would dereference it. The result belongs to the profile that is current now,
    // so fetch it again after a switch or a restart.
    static CFxPreferencesDisplay* Display(CFxProfileManagerImpl& manager) {
        return manager.GetCurrentProfile()->GetPreferences()->GetDisplayPreferences();
    }
    static CFxPreferencesSystem* System(CFxProfileManagerImpl& manager) {
        return manager.GetCurrentProfile()->GetPreferences()->GetSystemPreferences();
    }
    // A file that is missing or cannot be opened reads as an empty string, so a later contains()
    // check fails with a plain message instead of stopping the test program.
    static QString ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The parent folders are made first because QFile does not create them, and a test seeds the
    // file before any manager has started. A failed ASSERT leaves only this helper, not the
    // calling test. The text is flushed when the local QFile is destroyed, so the file is complete
    // on return.
    static void WriteFile(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Google Test builds a new fixture object for each test, so the folders last for one whole
    // test, across both managers of a restart, and are not shared with the next test.
    FxTempUserFolders m_home;
};
} // namespace

// The first manager checks the defaults, changes them and terminates inside its own scope, so it
// is gone before the second one reads the file. The new values all differ from the defaults (font
// size 10 becomes 14, layout tabs true becomes false), so a value that was not written or not read
// shows up as its default. Keep that difference when adding an option.
TEST_F(ProfileStoreTest, OptionsSurviveARestart) {
    {
        auto manager = NewManager();
        manager->Initialize(QString());
        CFxPreferencesDisplay* display = Display(*manager);
        EXPECT_FALSE(display->GetDisplayScrollBars());
        EXPECT_EQ(display->GetTextFontSize(), 10);
        EXPECT_EQ(display->GetTextWinBackgrndColor(), 0);
        EXPECT_EQ(display->GetTextWinTextColor(), 16777215); // the shipped profile sets white text
        EXPECT_EQ(display->GetPropertiesWindowDisplayMode(), 2);
        EXPECT_EQ(display->GetTextFont(), CFxString(u"Courier"));
        EXPECT_EQ(display->GetOptionsToolbarMode(), 0);
        EXPECT_TRUE(display->GetDisplayLayoutTabs());
        EXPECT_FALSE(display->GetUseLargeToolbarsButtons());
        EXPECT_EQ(display->GetLargeToolbarsIconSize(), 24);
        EXPECT_EQ(display->GetSmallToolbarsIconSize(), 20);
        EXPECT_FALSE(System(*manager)->GetTopLevelMode());
        CFxPreferencesUser* user = manager->GetCurrentProfile()->GetPreferences()->GetUserPreferences();
        EXPECT_EQ(user->GetUseFullPath(), 0);
        // Any value other than the default 0 would do; 40 also shows that the number itself is
        // kept and not reduced to true or false.
        user->SetUseFullPath(40);
        CFxPreferencesMatrixToolbar* matrix =
            manager->GetCurrentProfile()->GetPreferences()->GetMatrixToolbarPreferences();
        EXPECT_TRUE(matrix->GetExtendedView());
        EXPECT_EQ(matrix->GetPreferredColumnCount(), 1);
        matrix->SetExtendedView(false);
        matrix->SetPreferredColumnCount(3);

        display->SetDisplayScrollBars(true);
        display->SetTextFontSize(14);
        display->SetTextWinBackgrndColor(0xFFFFFF);
        display->SetTextWinTextColor(255);
        display->SetPropertiesWindowDisplayMode(1);
        // The Ω lies outside ASCII, so this also covers the encoding of text on its way into the
        // file and back.
        display->SetTextFont(CFxString(u8"DejaVu Sans Mono Ω"));
        display->SetOptionsToolbarMode(3);
        display->SetDisplayLayoutTabs(false);
        display->SetUseLargeToolbarsButtons(true);
        display->SetLargeToolbarsIconSize(32);
        display->SetSmallToolbarsIconSize(16);
        System(*manager)->SetTopLevelMode(true);
        // Terminate ends the current profile, so display, user and matrix must not be used after
        // this line.
        manager->Terminate();
        EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
    }
    auto manager = NewManager();
    manager->Initialize(QString());
    CFxPreferencesDisplay* display = Display(*manager);
    EXPECT_TRUE(display->GetDisplayScrollBars());
    EXPECT_EQ(display->GetTextFontSize(), 14);
    EXPECT_EQ(display->GetTextWinBackgrndColor(), 0xFFFFFF);
    EXPECT_EQ(display->GetTextWinTextColor(), 255);
    EXPECT_EQ(display->GetPropertiesWindowDisplayMode(), 1);
    EXPECT_EQ(display->GetTextFont(), CFxString(u8"DejaVu Sans Mono Ω"));
    EXPECT_EQ(display->GetOptionsToolbarMode(), 3);
    EXPECT_FALSE(display->GetDisplayLayoutTabs());
    EXPECT_TRUE(display->GetUseLargeToolbarsButtons());
    EXPECT_EQ(display->GetLargeToolbarsIconSize(), 32);
    EXPECT_EQ(display->GetSmallToolbarsIconSize(), 16);
    EXPECT_TRUE(System(*manager)->GetTopLevelMode());
    EXPECT_EQ(manager->GetCurrentProfile()->GetPreferences()->GetUserPreferences()->GetUseFullPath(), 40);
    CFxPreferencesMatrixToolbar* matrix =
        manager->GetCurrentProfile()->GetPreferences()->GetMatrixToolbarPreferences();
    EXPECT_FALSE(matrix->GetExtendedView());
    EXPECT_EQ(matrix->GetPreferredColumnCount(), 3);
    // The values above could agree without showing where they are kept; this ties the matrix
    // toolbar options to their group in the profile's own file.
    EXPECT_TRUE(ReadFile(ProfileFile("Default")).contains("preferences_matrixtoolbar"));
}

// The file lives in the application-data folder of the version under the profile's folder name;
// keys that no option owns stay in it, and a switch saves the outgoing profile first.
TEST_F(ProfileStoreTest, FileKeepsForeignKeysAndSwitchSavesTheOutgoingProfile) {
    auto manager = NewManager();
    // The path is needed before Initialize, so that the file can be in place when the manager
    // first loads the profile.
    const QString path = ProfileFile("Default");
    EXPECT_EQ(QDir::fromNativeSeparators(path),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
                  QCoreApplication::applicationName() + "/" + manager->GetAppDataVersion().toQString() +
                  "/Profiles/Default/profile.xml");
    // TextFontSize is 12 here and 10 by default, so reading 12 proves that the file was used.
    // PropertiesWindowDisplayMode is left out on purpose for the check of its default, 2, and
    // CrosshairTintMode is the key that no option owns.
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                    "    <group name=\"preferences_display\">\n"
                    "        <setting name=\"TextFontSize\" type=\"int\" value=\"12\"/>\n"
                    "        <setting name=\"CrosshairTintMode\" type=\"int\" value=\"0\"/>\n"
                    "    </group>\n</settings>\n");
    manager->Initialize();
    EXPECT_EQ(Display(*manager)->GetTextFontSize(), 12);
    EXPECT_EQ(Display(*manager)->GetPropertiesWindowDisplayMode(), 2);
    // The change is made only in memory. It has to reach both the copy made next and the file of
    // the profile being left.
    Display(*manager)->SetPropertiesWindowDisplayMode(0);

    // The new name holds characters that a folder name cannot keep: "a/b:c" is stored in the
    // folder "a_b_c", while the manager still finds the profile by its real name.
    ASSERT_EQ(manager->CopyProfile(CFxString("a/b:c"), CFxString("Default"), CFxString()), 0);
    ASSERT_EQ(manager->SetCurrentProfileByName(CFxString("a/b:c")), 0);
    EXPECT_EQ(Display(*manager)->GetPropertiesWindowDisplayMode(), 0) << "the copy's value";
    // The file is read before Terminate, so the 0 in it was written while the manager was still
    // running, by the copy or the switch and not by the shutdown.
    const QString text = ReadFile(path);
    EXPECT_TRUE(text.contains("name=\"PropertiesWindowDisplayMode\" type=\"int\" value=\"0\""))
        << text.toStdString();
    EXPECT_TRUE(text.contains("CrosshairTintMode")) << text.toStdString();
    // The seeded file lacks this key and the test never sets it, so finding it shows that saving
    // writes options still at their defaults too.
    EXPECT_TRUE(text.contains("name=\"TopLevelMode\"")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(ProfileFile("a_b_c")));
    manager->Terminate();
    // The folder name cannot be turned back into the profile's name, as "a_b_c" could come from
    // several names. The common file therefore maps the folder to the name, here a_b_c to a/b:c.
    EXPECT_TRUE(ReadFile(ProfileSettingsPath(0, CFxString(), false))
                    .contains("<setting name=\"a_b_c\" type=\"QString\" value=\"a/b:c\"/>"));
}

// Names of dots only, or none, never name the profiles folder or its parent.
TEST_F(ProfileStoreTest, FolderNamesOfProfileNames) {
    // Each forbidden character becomes one underscore, so the nine in the second row give nine;
    // spaces and a dot inside a name stay. A name of dots only gets an underscore in front, so
    // ".." becomes "_..", and an empty name becomes "_".
    const std::pair<const char*, const char*> cases[] = {{"a/b:c", "a_b_c"},
                                                         {"\\/:*?\"<>|", "_________"},
                                                         {"My Profile.v2", "My Profile.v2"},
                                                         {".", "_."},
                                                         {"..", "_.."},
                                                         {"", "_"}};
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeProfileFolderName(CFxString(c.first)), CFxString(c.second)) << c.first;
}

TEST_F(ProfileStoreTest, MalformedFileLoadsAsEmpty) {
    auto manager = NewManager();
    const QString path = ProfileFile("Default");
    // The text breaks off inside the setting tag, after the value 30 can already be read. Getting
    // 10 below shows that nothing is taken from the part before the break.
    WriteFile(path,
              "<settings><group name=\"preferences_display\"><setting name=\"TextFontSize\" type=\"int\" "
              "value=\"30\"");
    manager->Initialize(QString());
    EXPECT_EQ(Display(*manager)->GetTextFontSize(), 10);
    EXPECT_EQ(Display(*manager)->GetTextWinTextColor(),
              16777215); // the default: white on the black background
    // Shutdown writes a complete new file under the old path. The next two checks look for a key
    // that the damaged text never had and for a file with ".bad" added to the name.
    manager->Terminate();
    EXPECT_TRUE(ReadFile(path).contains("name=\"TextWinTextColor\"")) << ReadFile(path).toStdString();
    EXPECT_TRUE(QFile::exists(path + ".bad"));
}

// The support files live in the profile's group "files": set values survive a restart, stored
// lists lose repeated entries (letter case ignored), and keys the file lacks keep their defaults.
TEST_F(ProfileStoreTest, SupportFilesSurviveARestartInTheirGroup) {
    // Declared outside the inner scope so that the folder still exists when the second manager
    // starts; QTemporaryDir deletes it on destruction.
    QTemporaryDir scratch;
    // The temporary manager lives until the end of this full expression, so it still exists while
    // the path is worked out, and is gone before the file is written.
    const QString path = ProfileFile("Default", *NewManager());
    // The key is in upper case, while the settings are saved as "fonts_paths", so this also covers
    // finding a key whatever its letter case. The list has an empty part and a repeated "/a" to be
    // dropped.
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                    "    <group name=\"files\">\n"
                    "        <setting name=\"FONTS_PATHS\" type=\"QString\" value=\"/a;;/A/;/b;/a\"/>\n"
                    "        <setting name=\"main_dictionary\" type=\"QString\" value=\"deu\"/>\n"
                    "    </group>\n</settings>\n");
    {
        auto manager = NewManager();
        manager->Initialize(QString());
        // The cast is unchecked and relies on this manager's profiles holding a
        // CFxSystemFilesImpl. The pointer goes with the profile, hence the second fetch after the
        // restart.
        auto* files = static_cast<CFxSystemFilesImpl*>(manager->GetCurrentProfile()->GetSystemFiles());
        // The missing folders stay, with the default folders behind them.
        const std::vector<CFxString> fonts = files->GetFontsPaths();
        // An ASSERT, because begin() + 3 below would run past the end of a shorter list. The upper
        // bound stays open, as default folders follow the stored ones.
        ASSERT_GE(fonts.size(), 3u);
        EXPECT_EQ(std::vector<CFxString>(fonts.begin(), fonts.begin() + 3),
                  (std::vector<CFxString>{CFxString("/a/"), CFxString("/A/"), CFxString("/b/")}))
            << "\"/a\" and \"/A/\" differ as written; the second \"/a\" is dropped";
        EXPECT_EQ(files->GetMainDictionary(), CFxString("deu"));
        EXPECT_FALSE(files->GetSupportPaths().empty()) << "a key the file lacks gets its default";
        files->SetCustomDictionary(CFxString("mine.cus"));
        files->SetTextEditor(CFxString("Internal"));
        // The doubled separator has to come back as a single one after the restart.
        files->SetTempPath(CFxString(scratch.path() + "//"));
        manager->Terminate();
    }
    const QString text = ReadFile(path);
    EXPECT_TRUE(text.contains("<group name=\"files\">")) << text.toStdString();
    EXPECT_TRUE(text.contains("name=\"custom_dictionary\" type=\"QString\" value=\"mine.cus\""))
        << text.toStdString();
    auto manager = NewManager();
    manager->Initialize(QString());
    auto* files = static_cast<CFxSystemFilesImpl*>(manager->GetCurrentProfile()->GetSystemFiles());
    EXPECT_EQ(files->GetCustomDictionary(), CFxString("mine.cus"));
    EXPECT_EQ(files->GetTextEditor(), CFxString("Internal"));
    EXPECT_EQ(files->GetTempPath(), CFxString(scratch.path() + "/"));
}

// Works on a CFxSystemFilesImpl of its own, without a manager or a file, so only the setter and
// getter are tested. Any run of trailing slashes or backslashes ends as one separator; the empty
// value must stay empty, since a separator added to it would name the root folder, and the root
// itself stays "/".
TEST_F(ProfileStoreTest, FolderSettingsEndWithOneSeparator) {
    CFxSystemFilesImpl files;
    const std::pair<const char*, const char*> cases[] = {{"/tmp/work", "/tmp/work/"},
                                                         {"/tmp/work//", "/tmp/work/"},
                                                         {"/tmp/work\\/", "/tmp/work/"},
                                                         {"", ""},
                                                         {"/", "/"}};
    for (const auto& c : cases) {
        files.SetTempPath(CFxString(c.first));
        EXPECT_EQ(files.GetTempPath(), CFxString(c.second)) << c.first;
    }
}

// The application-data folder of a version is made only when asked for, and named without a
// separator after it; the folder named after the application is made in any case.
TEST_F(ProfileStoreTest, UserAppDataFolderIsMadeWhenAsked) {
    const QString base = AppDataBaseFolder();
    EXPECT_EQ(base, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QString application = base + "/" + QCoreApplication::applicationName();
    // Starts without the folder, so that its existence after the next call is that call's doing.
    QDir(application).removeRecursively();
    EXPECT_EQ(UserAppDataFolder(false, CFxString("1.2.3")), CFxString());
    EXPECT_TRUE(QDir(application).exists());
    EXPECT_FALSE(QDir(application + "/1.2.3").exists());
    EXPECT_EQ(UserAppDataFolder(true, CFxString("1.2.3")),
              CFxString(QDir::toNativeSeparators(application + "/1.2.3")));
    // The same arguments gave an empty string above; now that the folder exists, its path is
    // returned without asking for it to be made.
    EXPECT_EQ(UserAppDataFolder(false, CFxString("1.2.3")),
              CFxString(QDir::toNativeSeparators(application + "/1.2.3")));
    EXPECT_EQ(UserAppDataFolder(true, CFxString()), CFxString()) << "no version, no folder";
}
