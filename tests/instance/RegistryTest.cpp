// The file-backed registry and the registrar's scripts.
#include "CRegObject.h"
#include "FxRegistry.h"
#include "FxSettingsSources.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Covers the file-backed registry, first through FxRegistry sessions and then through CRegObject,
// which runs registrar scripts against the same storage. A session works on its own copy: changes
// reach the hive files only with Save and are seen by sessions opened later. For that reason the
// tests wrap sessions in blocks, which close one before the next session or the registrar needs
// the registry. Storage folder and per-user switch are static settings, so the fixture sets them
// before each test and resets them after it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        FxRegistry::SetStorageFolder(m_folder.path());
        AtlSetPerUserRegistration(false);
    }
    void TearDown() override {
        FxRegistry::SetStorageFolder(QString());
        AtlSetPerUserRegistration(false);
    }

    QTemporaryDir m_folder;
};

// Shows each script feature once. NoRemove keeps a key on unregistering, ForceRemove clears a key
// before making it anew, and Delete removes one while registering. "val" sets a named value on the
// enclosing key, a doubled quote stands for one quote, and %WHERE% is filled in from the
// registrar's replacements.
const char kScript[] = R"(
HKCR
{
    NoRemove Parent
    {
        'My.Thing' = s 'A ''quoted'' text'
        {
            val Count = d 0x2A
            ForceRemove Sub = s '%WHERE%'
        }
        Delete Old
    }
}
HKLM { Plain }
)";

} // namespace

TEST_F(RegistryTest, KeysAndValuesPersistOnlyWhenSaved) {
    {
        FxRegistry registry;
        ASSERT_TRUE(registry.IsOpen());
        EXPECT_EQ(registry.CreateKey("HKCR\\One\\Two"), ERROR_SUCCESS);
        // The long root name and other letter case reach the key created one line above as
        // HKCR\One\Two.
        EXPECT_EQ(registry.SetValue("HKEY_CLASSES_ROOT\\one\\TWO", "", QString("text")), ERROR_SUCCESS);
        // Setting a value does not create its key, so a missing key is an error.
        EXPECT_EQ(registry.SetValue("HKCU\\Missing", "x", QString("y")), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(registry.CreateKey("HKEY_NOWHERE\\x"), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(registry.SetValue("HKCR\\One", "n", QVariant(7u)), ERROR_SUCCESS);
        EXPECT_EQ(registry.Save(), ERROR_SUCCESS);
        // Made after Save and never saved, so it is lost when the block ends.
        EXPECT_EQ(registry.CreateKey("HKCU\\Unsaved"), ERROR_SUCCESS);
    }
    FxRegistry registry;
    // HKCR is another name for HKLM\Software\Classes, so the value written through one is found
    // through the other.
    EXPECT_EQ(registry.Value("HKLM\\Software\\Classes\\One\\Two", "").toString(), QString("text"));
    EXPECT_EQ(registry.Value("hkcr\\one", "N"), QVariant(7u));
    EXPECT_EQ(registry.SubKeys("HKCR\\One"), QStringList{"Two"});
    EXPECT_FALSE(registry.KeyExists("HKCU\\Unsaved"));
    // A root cannot be deleted; a key below it goes together with its sub-keys.
    EXPECT_EQ(registry.DeleteKeyTree("HKCR"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry.DeleteKeyTree("HKCR\\One"), ERROR_SUCCESS);
    EXPECT_FALSE(registry.KeyExists("HKCR\\One\\Two"));
}

// A read-only session reads what the last save left, also while another session holds the lock,
// and refuses to save.
TEST_F(RegistryTest, ReadOnlySessionReadsWithoutTheLockAndNeverSaves) {
    {
        FxRegistry registry;
        ASSERT_EQ(registry.CreateKey("HKCU\\Kept"), ERROR_SUCCESS);
        ASSERT_EQ(registry.SetValue("HKCU\\Kept", "", QString("before")), ERROR_SUCCESS);
        ASSERT_EQ(registry.Save(), ERROR_SUCCESS);
    }
    QLockFile held(m_folder.filePath("registry.lock"));
    // A zero time-out takes the lock only if it is free, so this also shows that the session above
    // has let it go. From here on the test plays the other session.
    ASSERT_TRUE(held.tryLock(0));
    FxRegistry reader(FxRegistry::Access::kReadOnly);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.Value("HKCU\\Kept", "").toString(), QString("before"));
    // The change is accepted in memory and only Save refuses it; the new session below still finds
    // "before".
    EXPECT_EQ(reader.SetValue("HKCU\\Kept", "", QString("after")), ERROR_SUCCESS);
    EXPECT_EQ(reader.Save(), ERROR_ACCESS_DENIED);
    held.unlock();
    EXPECT_EQ(FxRegistry(FxRegistry::Access::kReadOnly).Value("HKCU\\Kept", "").toString(),
              QString("before"));
}

// Hives are written compact (every start reads the user's); a hive written indented, as earlier
// versions did, reads all the same.
TEST_F(RegistryTest, HivesAreWrittenCompactAndIndentedOnesStillRead) {
    {
        FxRegistry registry;
        ASSERT_EQ(registry.CreateKey("HKCU\\A\\B"), ERROR_SUCCESS);
        ASSERT_EQ(registry.SetValue("HKCU\\A\\B", "v", QString("text")), ERROR_SUCCESS);
        ASSERT_EQ(registry.Save(), ERROR_SUCCESS);
    }
    QFile user(m_folder.filePath("HKEY_CURRENT_USER.json"));
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    const QByteArray compact = user.readAll();
    user.close();
    // Trimming first allows a line break at the end of the file, so only breaks inside the text
    // count.
    EXPECT_FALSE(compact.trimmed().contains('\n')) << compact.toStdString();
    QFile indented(m_folder.filePath("HKEY_CURRENT_USER.json"));
    ASSERT_TRUE(indented.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same content is written back in the indented form, so only the layout differs when it is
    // read.
    indented.write(QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented));
    indented.close();
    EXPECT_EQ(FxRegistry(FxRegistry::Access::kReadOnly).Value("HKCU\\A\\B", "v").toString(), QString("text"));
}

namespace {
// The notice sink captures nothing and reaches the collected notices through this function. The
// list lives as long as the process, so a test has to clear it before counting.
std::vector<std::string>& SaidAboutSettings() {
    static std::vector<std::string> said;
    return said;
}
} // namespace

// A hive that is damaged (emptied, cut) or that cannot be read (a folder in its place) is named
// with what is wrong, once, and left as it is: the session is closed and writes nothing over it.
TEST_F(RegistryTest, ADamagedOrUnreadableHiveIsNamedAndLeftAsItIs) {
    {
        FxRegistry registry;
        ASSERT_EQ(registry.CreateKey("HKCU\\A"), ERROR_SUCCESS);
        ASSERT_EQ(registry.Save(), ERROR_SUCCESS);
    }
    const QString hive = m_folder.filePath("HKEY_CURRENT_USER.json");
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The valid text is kept because the "cut" case is made from it by dropping the last three
    // bytes.
    const QByteArray whole = file.readAll();
    file.close();
    FxSetSettingsNoticeSink([](const std::string& text) { SaidAboutSettings().push_back(text); });
    // "text" is what is put into the hive, "said" how the notice goes on after the file's path.
    const struct {
        const char* name;
        QByteArray text;
        std::string said;
    } cases[] = {
        {"emptied", "", "is damaged: it is empty"},
        {"cut", whole.left(whole.size() - 3), "is damaged at byte"},
        {"a folder", QByteArray(), "cannot be read (it is a folder, not a file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaidAboutSettings().clear();
        QFile::remove(hive);
        if (std::string(c.name) == "a folder") {
            ASSERT_TRUE(QDir().mkdir(hive));
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
            file.close();
        }
        // Two sessions meet the same bad hive, yet only one notice may come out. Neither may open,
        // change or save anything.
        for (int session = 0; session < 2; ++session) {
            FxRegistry registry;
            EXPECT_FALSE(registry.IsOpen());
            EXPECT_NE(registry.CreateKey("HKCU\\B"), ERROR_SUCCESS);
            EXPECT_NE(registry.Save(), ERROR_SUCCESS);
        }
        ASSERT_EQ(SaidAboutSettings().size(), 1u) << "said once";
        const std::string& said = SaidAboutSettings().front();
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // notice and leaves its end open, such as the byte number of the damage.
        EXPECT_EQ(
            said.rfind("Registry file " + QDir::toNativeSeparators(hive).toStdString() + " " + c.said, 0), 0u)
            << said;
        if (std::string(c.name) != "a folder") {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.text) << "left as it is";
            file.close();
        }
        // QFile::remove at the top of the loop does not take away a folder, so that case is
        // cleared here.
        QDir(hive).removeRecursively();
    }
    // The sink is process-wide and would otherwise go on collecting notices from later tests.
    FxSetSettingsNoticeSink(nullptr);
}

TEST_F(RegistryTest, ScriptRegistersAndUnregistersWhatItNames) {
    CRegObject registrar;
    // Given in small letters while the script says %WHERE%: replacement names match regardless of
    // case.
    registrar.AddReplacement("where", "/opt/a b");
    {
        FxRegistry registry;
        // Old is there for the script's Delete, Stale for its ForceRemove. Both must be saved and
        // the session closed before the registrar runs.
        registry.CreateKey("HKCR\\Parent\\Old");
        registry.CreateKey("HKCR\\Parent\\My.Thing\\Sub\\Stale");
        registry.Save();
    }
    ASSERT_EQ(registrar.StringRegister(kScript), S_OK);
    {
        FxRegistry registry;
        EXPECT_EQ(registry.Value("HKCR\\Parent\\My.Thing", "").toString(), QString("A 'quoted' text"));
        // The script's 0x2A is stored as the number 42.
        EXPECT_EQ(registry.Value("HKCR\\Parent\\My.Thing", "Count"), QVariant(42u));
        EXPECT_EQ(registry.Value("HKCR\\Parent\\My.Thing\\Sub", "").toString(), QString("/opt/a b"));
        EXPECT_FALSE(registry.KeyExists("HKCR\\Parent\\My.Thing\\Sub\\Stale")); // replaced whole
        EXPECT_FALSE(registry.KeyExists("HKCR\\Parent\\Old"));
        EXPECT_TRUE(registry.KeyExists("HKLM\\Plain"));
        // Something another program keeps beside ours.
        registry.SetValue("HKCR\\Parent\\My.Thing", "Foreign", QString("keep"));
        registry.Save();
    }
    ASSERT_EQ(registrar.StringUnregister(kScript), S_OK);
    FxRegistry registry;
    EXPECT_TRUE(registry.KeyExists("HKCR\\Parent"));
    // Unregistering removed the default value and Count, which the script names, but the key stays
    // because a foreign value is still in it. Parent stays through NoRemove.
    EXPECT_EQ(registry.ValueNames("HKCR\\Parent\\My.Thing"), QStringList{"Foreign"});
    EXPECT_FALSE(registry.KeyExists("HKCR\\Parent\\My.Thing\\Sub"));
    EXPECT_FALSE(registry.KeyExists("HKLM\\Plain"));
}

TEST_F(RegistryTest, BadScriptsChangeNothing) {
    // In order: an open quote, an unknown value type, a missing closing brace, an unknown root, a
    // replacement that was not given, and a value directly under a root.
    const char* const bad[] = {
        "HKCR { 'unterminated }", "HKCR { Key = x 'type' }",      "HKCR { Key { }",
        "HKNOWHERE { Key }",      "HKCR { Key = s '%UNKNOWN%' }", "HKCR { val Top = s 'values need a key' }",
    };
    CRegObject registrar;
    for (const char* script : bad)
        EXPECT_EQ(registrar.StringRegister(QString::fromLatin1(script)), DISP_E_EXCEPTION) << script;
    // The registrar that just refused six scripts still takes a good one.
    EXPECT_EQ(registrar.StringRegister("HKCR { Good }"), S_OK);
    FxRegistry registry;
    EXPECT_TRUE(registry.KeyExists("HKCR\\Good"));
    // Several bad scripts name Key before their error, so a script that fails partway must not
    // leave the keys it had already read.
    EXPECT_FALSE(registry.KeyExists("HKCR\\Key"));
}
