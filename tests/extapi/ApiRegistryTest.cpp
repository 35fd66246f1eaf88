// Registry access through the extension API: path splitting, refused roots, typed values as
// chains, sub-key lists and deletion.

#include "FxPeripheryFixture.h"
#include "FxRegistryPath.h"

#include <gtest/gtest.h>

using namespace fxapitest;

namespace {

// Drives registry access through `api` and compares the results as short texts. Values are written
// either by the API itself or, for types and lengths its string writer cannot produce, by Seed
// with the plain registry functions. Query reads them back through the API, and Shown turns the
// returned chain into words and releases it. The path splitter is also tested directly, because
// its fallback to the machine root explains several refusals and listings in the other tests.
class ApiRegistryTest : public PeripheryTest {
protected:
    // Writes a value of any type under HKEY_CURRENT_USER\Software\Probe.
    void Seed(const char16_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        // Opens the key if it exists and creates it otherwise, so Seed can be called repeatedly
        // and in any order.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Probe", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Type, bytes and size are stored unchecked, which lets a test store data too short for
        // its type.
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // A chain as "restype:value" words; "null" for none.
    QString Shown(kvt_resbufW* chain) {
        if (!chain)
            return "null";
        QStringList words;
        for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
            // Stays empty for a type not handled below, so an unexpected node still shows by its
            // number.
            QString value;
            if (rb->restype == 5003)
                value = QString::number(rb->value.shortValue);
            else if (rb->restype == 5010)
                value = QString::number(rb->value.longValue);
            else if (rb->restype == 5005)
                value = QString::fromUtf16(rb->value.string);
            else if (rb->restype == 5022)
                value = QByteArray(rb->value.binary.bytes, rb->value.binary.length).toHex();
            words << QString("%1:%2").arg(rb->restype).arg(value);
        }
        // The chain is used up here; a caller must not touch or release it afterwards.
        api->RelRbW(chain);
        return words.join(' ');
    }
    // The first word is the registry type and the rest is the data: a REG_DWORD of 10 reads
    // "5003:4 5010:10".
    QString Query(const char16_t* path, const char16_t* name) { return Shown(api->RegQueryW(path, name)); }
};

// Root names match in any case and after one leading backslash. An unknown name, the short "HKCU"
// included, gives the machine root and drops the rest of the path, so "HKCU\\Software" yields an
// empty sub-key.
TEST_F(ApiRegistryTest, PathsSplitIntoRootAndSubKey) {
    struct Case {
        const char* text;
        HKEY root;
        const char* subKey;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\A", HKEY_CURRENT_USER, "Software\\A"},
        {"\\hkey_current_user\\Software", HKEY_CURRENT_USER, "Software"},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER, ""},
        {"HKEY_LOCAL_MACHINE\\Software", HKEY_LOCAL_MACHINE, "Software"},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, ""},
        {"HKEY_CLASSES_ROOT\\.dxf", HKEY_CLASSES_ROOT, ".dxf"},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, ""},
        {"HKEY_USERS\\.DEFAULT", HKEY_USERS, ".DEFAULT"},
        {"HKEY_USERS", HKEY_USERS, ""},
        {"HKEY_CURRENT_CONFIG\\Software", HKEY_LOCAL_MACHINE, ""},
        {"HKCU\\Software", HKEY_LOCAL_MACHINE, ""},
        {"", HKEY_LOCAL_MACHINE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HKEY root = nullptr;
        // Filled beforehand, so that an empty result must have been written by the splitter.
        QString subKey = "stale";
        SplitRegistryPath(c.text, root, subKey);
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(subKey, c.subKey);
    }
}

TEST_F(ApiRegistryTest, WritesStringsOnlyUnderTheUserAndClassesRoots) {
    // Neither New nor Deeper exists yet; one call creates the missing levels.
    ASSERT_EQ(api->RegSetW(u"HKEY_CURRENT_USER\\Software\\Probe\\New\\Deeper", u"V", u"x"), 5100);
    EXPECT_EQ(Query(u"HKEY_CURRENT_USER\\Software\\Probe\\New\\Deeper", u"V"), "5003:1 5005:x");
    // Key and value names are found regardless of case.
    EXPECT_EQ(Query(u"\\hkey_current_user\\software\\probe\\new\\deeper", u"v"), "5003:1 5005:x");
    // A null name means the key's default value, and a null text is stored as an empty string.
    ASSERT_EQ(api->RegSetW(u"HKEY_CURRENT_USER\\Software\\Probe", nullptr, nullptr), 5100);
    EXPECT_EQ(Query(u"HKEY_CURRENT_USER\\Software\\Probe", nullptr), "5003:1 5005:");
    ASSERT_EQ(api->RegSetA("HKEY_CLASSES_ROOT\\.probe", nullptr, "Probe.File"), 5100);
    // The classes root is a view of this machine key, so a write through it must turn up here.
    EXPECT_EQ(FxRegistry().Value("HKEY_LOCAL_MACHINE\\Software\\Classes\\.probe", QString()).toString(),
              "Probe.File");

    // The last three roots are unknown to the splitter and fall back to the machine root, so they
    // must be refused just like the first.
    for (const char16_t* refused : {u"HKEY_LOCAL_MACHINE\\Software\\Probe", u"HKEY_USERS\\.DEFAULT\\Probe",
                                    u"HKEY_CURRENT_CONFIG\\Probe", u"HKLM\\Software", u""}) {
        SCOPED_TRACE(QString::fromUtf16(refused).toStdString());
        EXPECT_EQ(api->RegSetW(refused, u"V", u"x"), -5001);
    }
    EXPECT_EQ(api->RegSetW(nullptr, u"V", u"x"), -5001);
    const FxRegistry registry;
    EXPECT_FALSE(registry.KeyExists("HKEY_LOCAL_MACHINE\\Software\\Probe"));
    // Even the parent is missing, so the refusal came before any key was created.
    EXPECT_FALSE(registry.KeyExists("HKEY_USERS\\.DEFAULT"));
    // For an unknown root the fallback has an empty sub-key, so a write let through would have put
    // V directly on the machine root.
    EXPECT_TRUE(registry.ValueNames("HKEY_LOCAL_MACHINE").isEmpty());
}

TEST_F(ApiRegistryTest, ValuesBecomeChainsByTheirType) {
    const uint32_t ten = 10;
    // The highest byte comes first: 1 * 256 + 2 = 258.
    const uint8_t bigEndian[4] = {0, 0, 1, 2};
    // 64 bits do not go into the long node, so the number is expected as signed decimal text.
    const int64_t minusOne = -1;
    // The empty string after "b" ends the list, so "c" is not reported although its bytes are
    // stored.
    const char16_t multi[] = u"a\0b\0\0c\0";
    // Here the end comes first, which leaves the type node alone.
    const char16_t emptyFirst[] = u"\0a\0";
    // The variable must come back unexpanded.
    const char16_t expand[] = u"%TEMP%\\x";
    // The zero in the middle shows that the stored length, not a terminator, bounds the data:
    // "0100ff".
    const uint8_t bytes[3] = {1, 0, 255};
    Seed(u"D", REG_DWORD, &ten, 4);
    Seed(u"BE", REG_DWORD_BIG_ENDIAN, bigEndian, 4);
    Seed(u"Q", REG_QWORD, &minusOne, 8);
    Seed(u"M", REG_MULTI_SZ, multi, sizeof multi);
    Seed(u"M0", REG_MULTI_SZ, emptyFirst, sizeof emptyFirst);
    Seed(u"E", REG_EXPAND_SZ, expand, sizeof expand);
    Seed(u"B", REG_BINARY, bytes, 3);
    Seed(u"N", REG_NONE, nullptr, 0);
    // Three bytes cannot make a 32-bit number, so the query gives no chain at all, just as for a
    // missing value.
    Seed(u"Short", REG_DWORD, bytes, 3);
    Seed(u"Other", 8, bytes, 3);
    const char16_t* key = u"HKEY_CURRENT_USER\\Software\\Probe";
    struct Case {
        const char16_t* name;
        const char* chain;
    } cases[] = {
        {u"D", "5003:4 5010:10"},
        {u"BE", "5003:5 5010:258"},
        {u"Q", "5003:11 5005:-1"},
        {u"M", "5003:7 5005:a 5005:b"},
        {u"M0", "5003:7"},
        {u"E", "5003:2 5005:%TEMP%\\x"},
        {u"B", "5003:3 5022:0100ff"},
        {u"N", "5003:0 5022:"},
        {u"Short", "null"},
        {u"Other", "null"},
        {u"Missing", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(Query(key, c.name), c.chain);
    }
    EXPECT_EQ(Query(nullptr, u"D"), "null");
    EXPECT_EQ(Query(u"HKEY_CURRENT_USER\\Software\\Nowhere", u"D"), "null");

    kvt_resbufA* ansi = api->RegQueryA("HKEY_CURRENT_USER\\Software\\Probe", "M");
    ASSERT_NE(ansi, nullptr);
    ASSERT_NE(ansi->next, nullptr);
    // The first node holds the type, so the first string is in the second.
    EXPECT_STREQ(ansi->next->value.string, "a");
    api->RelRbA(ansi);
}

TEST_F(ApiRegistryTest, ListsSubKeysAndDeletesOnlyWhatCanGo) {
    ASSERT_EQ(api->RegSetW(u"HKEY_CURRENT_USER\\Software\\Tree\\One\\Leaf", u"V", u"1"), 5100);
    ASSERT_EQ(api->RegSetW(u"HKEY_CURRENT_USER\\Software\\Tree\\Two", u"V", u"2"), 5100);
    // Only direct children are listed, without Leaf, and no type node precedes them.
    EXPECT_EQ(Shown(api->RegEnumKeysW(u"HKEY_CURRENT_USER\\Software\\Tree", 0)), "5005:One 5005:Two");
    // Two exists and has a value, but without sub-keys it answers as a missing key does.
    EXPECT_EQ(Shown(api->RegEnumKeysW(u"HKEY_CURRENT_USER\\Software\\Tree\\Two", 0)), "null");
    EXPECT_EQ(Shown(api->RegEnumKeysW(u"HKEY_CURRENT_USER\\Software\\None", 0)), "null");
    EXPECT_EQ(Shown(api->RegEnumKeysW(nullptr, 0)), "null");
    // Another root name stands for the machine root itself.
    HKEY machine = nullptr;
    // Made with the plain registry function because RegSetW refuses the machine root.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Hardware", 0, nullptr, 0, KEY_WRITE, nullptr, &machine,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(machine);
    EXPECT_EQ(Shown(api->RegEnumKeysW(u"HKEY_CURRENT_CONFIG", 0)), "5005:Hardware");
    kvt_resbufA* ansi = api->RegEnumKeysA("HKEY_CURRENT_USER\\Software\\Tree", 0);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->value.string, "One");
    api->RelRbA(ansi);

    EXPECT_EQ(api->RegDeleteW(u"HKEY_CURRENT_USER\\Software\\Tree\\One", nullptr), -5001)
        << "it has a sub-key";
    // The refused deletion removed nothing, so One is still listed.
    EXPECT_EQ(Shown(api->RegEnumKeysW(u"HKEY_CURRENT_USER\\Software\\Tree", 0)), "5005:One 5005:Two");
    // With a name only the value goes and the key stays; the null name further down deletes the
    // key itself, unlike in RegSetW, where it means the default value.
    EXPECT_EQ(api->RegDeleteW(u"HKEY_CURRENT_USER\\Software\\Tree\\Two", u"V"), 5100);
    EXPECT_EQ(Query(u"HKEY_CURRENT_USER\\Software\\Tree\\Two", u"V"), "null");
    EXPECT_EQ(api->RegDeleteW(u"HKEY_CURRENT_USER\\Software\\Tree\\Two", u"V"), -5001) << "no such value";
    EXPECT_EQ(api->RegDeleteA("HKEY_CURRENT_USER\\Software\\Tree\\Two", nullptr), 5100);
    EXPECT_EQ(Shown(api->RegEnumKeysW(u"HKEY_CURRENT_USER\\Software\\Tree", 0)), "5005:One");
    EXPECT_EQ(api->RegDeleteW(u"HKEY_CURRENT_USER\\Software\\Gone", nullptr), -5001);
    EXPECT_EQ(api->RegDeleteW(nullptr, nullptr), -5001);
}

} // namespace
