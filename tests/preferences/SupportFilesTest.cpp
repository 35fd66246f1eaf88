// The support files of a profile: how values are read, presented, stored and written, and the
// defaults, folders and language maps that the support-folder set-up gives them.
#include "SupportFilesFixture.h"

#include "../ui/MemorySettings.h"
#include "FxLanguageFolderName.h"
#include "FxOwnTemporaryFolder.h"
#include "FxPrivateRuntimeDir.h"

#include <QLocale>

#include <sys/stat.h>
#include <unistd.h>

namespace {
std::vector<CFxString> List(const QStringList& entries) {
    std::vector<CFxString> list;
    for (const QString& entry : entries)
        list.emplace_back(entry);
    return list;
}

bool IsUnset(const CFxString& value) {
    return value.isEmpty();
}

bool IsUnset(const std::vector<CFxString>& list) {
    for (const CFxString& entry : list)
        if (entry.isEmpty())
            return true;
    return list.empty();
}

QString Sep() {
    return QDir::separator();
}
} // namespace

TEST(SystemFiles, PathListParts) {
    struct Case {
        const char* name;
        const char* stored;
        QStringList parts;
    };
    const Case cases[] = {
        {"case duplicates and empty parts", "C:\\a;;c:\\A;C:\\b", {"C:\\a", "C:\\b"}},
        {"a lone separator", ";", {}},
        {"nothing", "", {}},
        {"blanks kept", " ; a ;b; ", {" ", " a ", "b"}},
        {"the first spelling wins", "/x/;/X/;/y", {"/x/", "/y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFxSystemFilesImpl::SplitPathList(c.stored), List(c.parts)) << c.name;
}

// Lists, folders and the host-variable folders end in exactly one separator; an empty value
// stays empty.
TEST(SystemFiles, GettersEndInOneSeparator) {
    CFxSystemFilesImpl files;
    files.SetSupportPaths(List({"/a", "/b//", "/c\\/", "\\", ""}));
    EXPECT_EQ(files.GetSupportPaths(), List({"/a" + Sep(), "/b" + Sep(), "/c" + Sep(), "", ""}));
    const std::pair<const char*, QString> folders[] = {
        {"/tmp/work", "/tmp/work" + Sep()}, {"/tmp/work//", "/tmp/work" + Sep()}, {"", ""}, {"/", Sep()}};
    for (const auto& c : folders) {
        files.SetTempPath(CFxString(c.first));
        files.SetXrefPath(CFxString(c.first));
        files.SetTransientPath(CFxString(c.first));
        EXPECT_EQ(files.GetTempPath(), CFxString(c.second)) << c.first;
        EXPECT_EQ(files.GetXrefPath(), CFxString(c.second)) << c.first;
        EXPECT_EQ(files.GetTransientPath(), CFxString(c.second)) << c.first;
    }
    files.SetReservedFile(CFxString("x"));
    EXPECT_EQ(files.GetReservedFile(), CFxString());
}

// The language-defaulted folders store a clean "/" path ending in "/"; an empty one stays empty
// so that the language default shows through; the help file is stored as given.
TEST(SystemFiles, LanguageDefaultedSettersStoreCleanFolders) {
    CFxSystemFilesImpl files;
    files.SetAliasPath(CFxString("/data/alias"));
    EXPECT_EQ(files.GetAliasPath(), CFxString("/data/alias/"));
    files.SetTemplateDwgPath(CFxString("/data//t/../templates/"));
    EXPECT_EQ(files.GetTemplateDwgPath(), CFxString("/data/templates/"));
    files.SetHelpFile(CFxString("/help//x.chm"));
    EXPECT_EQ(files.GetHelpFile(), CFxString("/help//x.chm"));

    files.SetLanguageDefaults(CFxSystemFilesImpl::kAliasPath, {{0, CFxString("/default/")}});
    files.SetAliasPath(CFxString());
    EXPECT_EQ(files.GetAliasPath(), CFxString("/default/")) << "an empty value is not the root folder";
    MemorySettings store;
    files.Save(store);
    EXPECT_EQ(store.GetString(CFxString("files"), CFxString("alias_path")), CFxString());
}

// Save writes every key as stored; Load reads every key back, and a store without the group
// empties every value.
TEST(SystemFiles, SaveAndLoadEveryKey) {
    CFxSystemFilesImpl files;
    files.SetFontsPaths(List({"/f/", "/F/", "/g"}));
    files.SetMenuFile(CFxString("main.xml"));
    files.SetLogFilePath(CFxString("/log"));
    files.SetAliasPath(CFxString("/alias"));
    MemorySettings store;
    files.Save(store);
    for (int key = 0; key < CFxSystemFilesImpl::kKeyCount; ++key)
        EXPECT_TRUE(store.Contains(CFxString("files"), CFxString(CFxSystemFilesImpl::KeyName(
                                                           static_cast<CFxSystemFilesImpl::Key>(key)))))
            << CFxSystemFilesImpl::KeyName(static_cast<CFxSystemFilesImpl::Key>(key));
    EXPECT_EQ(CFxSystemFilesImpl::kKeyCount, 43);
    EXPECT_EQ(store.GetString(CFxString("files"), CFxString("fonts_paths")), CFxString("/f/;/F/;/g"));
    EXPECT_EQ(store.GetString(CFxString("files"), CFxString("log_file_path")), CFxString("/log"));
    EXPECT_EQ(store.GetString(CFxString("files"), CFxString("support_paths")), CFxString());

    CFxSystemFilesImpl loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.GetFontsPaths(), List({"/f/", "/g/"})) << "\"/F/\" repeats \"/f/\" once read";
    EXPECT_EQ(loaded.GetMenuFile(), CFxString("main.xml"));
    EXPECT_EQ(loaded.GetAliasPath(), CFxString("/alias/"));

    loaded.Load(MemorySettings());
    EXPECT_TRUE(loaded.GetFontsPaths().empty());
    EXPECT_EQ(loaded.GetMenuFile(), CFxString());
}

TEST(LanguageFolders, NamesOfTheLanguageNumbers) {
    const std::pair<int, QString> cases[] = {{1, "german"},
                                             {8, "chinese" + Sep() + "traditional"},
                                             {9, "chinese" + Sep() + "simplified"},
                                             {19, "portuguese"},
                                             {20, "czech"},
                                             {21, "english"},
                                             {-1, "english"}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFolderName(c.first), Sep() + c.second + Sep()) << c.first;
    EXPECT_EQ(LanguageNumberOfLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)), 19);
    EXPECT_EQ(LanguageNumberOfLocale(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China)),
              9);
    EXPECT_EQ(
        LanguageNumberOfLocale(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)), 8);
    EXPECT_EQ(LanguageNumberOfLocale(QLocale(QLocale::Swahili)), 2);
    EXPECT_EQ(LanguageFolderName(0), LanguageFolderName(LanguageNumberOfLocale(QLocale::system())));
}

class SupportFolderDefaults : public SupportFilesFixture {};

// With LANGUAGE 4 and a map of 0 and 4 the entry of 4 shows; with 7 the entry of 0; with an
// empty map nothing.
TEST_F(SupportFolderDefaults, LanguageDefaultsFollowLANGUAGE) {
    CFxSystemFilesImpl files;
    files.SetLanguageDefaults(CFxSystemFilesImpl::kAliasPath,
                              {{0, CFxString("/zero/")}, {4, CFxString("/four/")}});
    ASSERT_TRUE(m_host.setLANGUAGE(4));
    EXPECT_EQ(files.GetAliasPath(), CFxString("/four/"));
    ASSERT_TRUE(m_host.setLANGUAGE(7));
    EXPECT_EQ(files.GetAliasPath(), CFxString("/zero/"));
    files.SetLanguageDefaults(CFxSystemFilesImpl::kAliasPath, {});
    EXPECT_EQ(files.GetAliasPath(), CFxString());
}

// An empty profile in a fresh install gets a value for every key, and the per-user folders are
// made and filled from the default files, language folders included.
TEST_F(SupportFolderDefaults, AnEmptyProfileGetsEveryDefault) {
    m_manager.Initialize(QString());
    CFxSystemFiles& files = Files();
#define FX_EXPECT_SET(Kind, Name)                                                                            \
    if (std::string(#Name) != "ReservedFile" && std::string(#Name) != "TransientPath") {                     \
        EXPECT_FALSE(IsUnset(files.Get##Name())) << #Name;                                                   \
    }
    FX_SYSTEM_FILES_SLOTS_A(FX_EXPECT_SET)
    FX_SYSTEM_FILES_SLOTS_B(FX_EXPECT_SET)
#undef FX_EXPECT_SET
    for (const char* folder :
         {"Support/s.txt", "UI/u.txt", "Alias/alias.xml", "Alias/german/alias.xml", "Workspace/w.txt",
          "Template/standard.dwt", "Print Styles/p.txt", "RichLine Styles/r.mln", "Linestyles/l.lin"})
        EXPECT_TRUE(QFile::exists(AppData(folder))) << folder;
    EXPECT_TRUE(QFileInfo(AppData("Fonts")).isDir());
    const std::vector<CFxString> support = files.GetSupportPaths();
    ASSERT_EQ(support.size(), 2u);
    EXPECT_EQ(support[0], CFxString(QDir::toNativeSeparators(AppData("Support/"))));
    EXPECT_EQ(support[1],
              CFxString(QDir::toNativeSeparators(QDir::cleanPath(Install("Default Files/Support")) + "/")));
    EXPECT_EQ(files.GetHelpFile(),
              CFxString(QDir::toNativeSeparators(QDir::cleanPath(Install("Help/main.chm")))));
    EXPECT_EQ(files.GetSmartNewTemplateFile(),
              CFxString(QDir::toNativeSeparators(AppData("Template/standard.dwt"))));
    EXPECT_EQ(files.GetTextEditor(), CFxString("Internal"));
    EXPECT_EQ(files.GetEnterpriseMenuFile(), CFxString("."));
    EXPECT_EQ(files.GetPrintFile(), CFxString(QDir::toNativeSeparators(AppData() + "/")));

    // A language folder (two levels deep for Chinese) is the default of its language only, and
    // so is a help file in a language folder.
    const struct {
        int language;
        const char* alias;
        QString help;
    } languages[] = {{1, "Alias/german/", Install("Help/german/hilfe.chm")},
                     {9, "Alias/chinese/simplified/", Install("Help/main.chm")},
                     {8, "Alias/", Install("Help/main.chm")},
                     {10, "Alias/", Install("Help/main.chm")}};
    for (const auto& row : languages) {
        ASSERT_TRUE(m_host.setLANGUAGE(row.language));
        EXPECT_EQ(files.GetAliasPath(), CFxString(QDir::toNativeSeparators(AppData(row.alias))))
            << row.language;
        EXPECT_EQ(files.GetHelpFile(), CFxString(QDir::toNativeSeparators(QDir::cleanPath(row.help))))
            << row.language;
    }
    m_manager.Terminate();
}

// A per-user folder that holds a file is not filled again; an empty one is.
TEST_F(SupportFolderDefaults, AFolderWithAFileIsNotRefilled) {
    m_manager.Initialize(QString());
    ASSERT_TRUE(QFile::remove(AppData("Support/s.txt")));
    Write(AppData("Support/mine.txt"), "m");
    Files().SetSupportPaths({});
    Files().InitDefaults();
    EXPECT_FALSE(QFile::exists(AppData("Support/s.txt")));
    ASSERT_TRUE(QFile::remove(AppData("Support/mine.txt")));
    Files().SetSupportPaths({});
    Files().InitDefaults();
    EXPECT_TRUE(QFile::exists(AppData("Support/s.txt")));
    m_manager.Terminate();
}

// A support folder that no longer exists stays first, with the defaults behind it.
TEST_F(SupportFolderDefaults, AnUnreachableSupportFolderIsKept) {
    m_manager.Initialize(QString());
    Files().SetSupportPaths(List({"/no/such/folder"}));
    Files().InitDefaults();
    const std::vector<CFxString> support = Files().GetSupportPaths();
    ASSERT_EQ(support.size(), 3u);
    EXPECT_EQ(support[0], CFxString(QDir::toNativeSeparators("/no/such/folder/")));
    EXPECT_EQ(support[1], CFxString(QDir::toNativeSeparators(AppData("Support/"))));
    m_manager.Terminate();
}

// The temporary folder is the program's own folder in the system's temporary folder, private to
// the user; a change of the system's temporary folder resets it, and a folder of that name that
// cannot be the user's own gives way to one with the user's own name.
TEST_F(SupportFolderDefaults, TemporaryFolders) {
    m_manager.Initialize(QString());
    const QString own = QDir::toNativeSeparators(Home("tmp/TARVEKQT_temp") + "/");
    EXPECT_EQ(Files().GetTempPath(), CFxString(own));
    EXPECT_EQ(QFileInfo(own).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Files().GetAutoSavePath(),
              CFxString(QDir::toNativeSeparators(Home("tmp/TARVEKQT_autosave") + "/")));

    QTemporaryDir elsewhere;
    Files().SetTempPath(CFxString(elsewhere.path()));
    Files().InitDefaults();
    EXPECT_EQ(Files().GetTempPath(), CFxString(elsewhere.path() + "/")) << "unchanged system folder: kept";

    QDir().mkpath(Home("tmp2"));
    Write(Home("tmp2/TARVEKQT_temp"), "not a folder");
    qputenv("TMPDIR", Home("tmp2").toLocal8Bit());
    Files().InitDefaults();
    const QString temp = Files().GetTempPath().toQString();
    EXPECT_TRUE(temp.startsWith(Home("tmp2/TARVEKQT_temp_"))) << temp.toStdString();
    EXPECT_TRUE(QFileInfo(temp).isDir());
    m_manager.Terminate();
}

namespace {
// The folders that the owner check takes for another user's, whatever the file system says.
QStringList g_othersFolders;
bool OthersOwn(const QString& path) {
    return !g_othersFolders.contains(QDir::cleanPath(path)) && FxEnsurePrivateDir(path);
}
struct OwnerCheckScope {
    explicit OwnerCheckScope(const QStringList& others) {
        g_othersFolders = others;
        FxSetPrivateDirCheck(&OthersOwn);
    }
    ~OwnerCheckScope() {
        FxSetPrivateDirCheck(nullptr);
        g_othersFolders.clear();
    }
};

bool IsPrivateFolderOfUser(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}
} // namespace

// The program's folder in the temporary folder is taken as it stands only when the owner check
// accepts it: next comes the user's own name, and when another user holds that too, a fresh
// folder that nobody else can have made.
TEST(OwnTemporaryFolder, TakesANameOnlyWhenItIsTheUsersOwn) {
    QTemporaryDir root;
    const QString name = root.filePath("TARVEKQT_temp");
    const QString keyed = name + "_" + FxNameKey(QDir::homePath());
    const struct {
        const char* what;
        QStringList others;
        QString expected; // empty: a fresh folder
    } cases[] = {
        {"free", {}, name}, {"first taken", {name}, keyed}, {"both taken", {name, keyed}, QString()}};
    for (const auto& c : cases) {
        OwnerCheckScope scope(c.others);
        const QString folder = FxOwnTemporaryFolder(root.path(), "TARVEKQT_temp");
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(folder, c.expected) << c.what;
        } else {
            EXPECT_FALSE(c.others.contains(folder)) << c.what;
            EXPECT_TRUE(folder.startsWith(name + "_")) << folder.toStdString();
            EXPECT_TRUE(FxIsOwnTemporaryFolderName(folder, root.path(), "TARVEKQT_temp"));
        }
        EXPECT_TRUE(IsPrivateFolderOfUser(folder)) << c.what;
    }
}

// Both names of each folder were made open to all beforehand by another user: the profile's
// temporary and automatic-save folders are fresh folders of the user's own, mode 0700, and the
// other user's folders are left as they were. The next start keeps the folders it chose.
TEST_F(SupportFolderDefaults, TemporaryFoldersTakenByAnotherUser) {
    QStringList others;
    for (const char* suffix : {"_temp", "_autosave"}) {
        const QString name = QDir::cleanPath(Home("tmp/TARVEKQT") + suffix);
        others << name << name + "_" + FxNameKey(QDir::homePath());
    }
    for (const QString& folder : others) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
    OwnerCheckScope scope(others);
    m_manager.Initialize(QString());
    const QString temp = QDir::cleanPath(Files().GetTempPath().toQString());
    const QString autoSave = QDir::cleanPath(Files().GetAutoSavePath().toQString());
    for (const QString& folder : {temp, autoSave}) {
        EXPECT_FALSE(others.contains(folder)) << folder.toStdString();
        EXPECT_TRUE(folder.startsWith(Home("tmp/TARVEKQT_"))) << folder.toStdString();
        EXPECT_TRUE(IsPrivateFolderOfUser(folder)) << folder.toStdString();
    }
    for (const QString& folder : others)
        EXPECT_EQ(QFileInfo(folder).permissions() & QFileDevice::WriteOther, QFileDevice::WriteOther);
    Files().InitDefaults();
    EXPECT_EQ(QDir::cleanPath(Files().GetTempPath().toQString()), temp);
    EXPECT_EQ(QDir::cleanPath(Files().GetAutoSavePath().toQString()), autoSave);
    m_manager.Terminate();
}
