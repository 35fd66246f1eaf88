// The Windows registry calls over the file-backed registry: opening with access, creating keys,
// typed values as data bytes, enumeration, deletion, and the HKEY_USERS root.
#include "FxWinRegistry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Exercises the Windows-style registry calls on a registry kept in a temporary folder. Tests
// create keys through Create, which also makes missing parents, then work through handles that
// they close with RegCloseKey. What was written is read back through a newly opened handle or an
// FxRegistry session. SetUp must set the storage folder before the first call, and TearDown takes
// it back because the setting is static.
class RegistryCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        FxRegistry::SetStorageFolder(m_folder.path());
    }
    void TearDown() override { FxRegistry::SetStorageFolder(QString()); }

    // The default access allows both writing and reading. The caller owns the returned handle and
    // has to close it.
    HKEY Create(HKEY root, const char16_t* path, REGSAM access = KEY_WRITE | KEY_READ) {
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        return key;
    }

    QTemporaryDir m_folder;
};

TEST_F(RegistryCallsTest, TypedValuesKeepTheirBytesAcrossSessions) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Probe\\Deep");
    ASSERT_NE(key, nullptr);
    const uint32_t dword = 10;
    const uint8_t bigEndian[4] = {0, 0, 1, 2};
    const int64_t qword = -1;
    // The literal adds a zero of its own, which gives the list its second closing zero: a, 0, b,
    // 0, 0 are 5 units or 10 bytes.
    const char16_t multi[] = u"a\0b\0";
    const char16_t text[] = u"%PATH%";
    // A zero and a 255 among the bytes would be damaged by any handling as text.
    const uint8_t binary[3] = {1, 0, 255};
    // The same table drives writing and reading. Sizes are in bytes, closing zeros included, and
    // the last entry is a value without data.
    struct Case {
        const char16_t* name;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {u"D", REG_DWORD, &dword, 4},
        {u"B", REG_DWORD_BIG_ENDIAN, bigEndian, 4},
        {u"Q", REG_QWORD, &qword, 8},
        {u"M", REG_MULTI_SZ, multi, sizeof multi},
        {u"E", REG_EXPAND_SZ, text, sizeof text},
        {u"X", REG_BINARY, binary, 3},
        {u"N", REG_NONE, binary, 0},
    };
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, static_cast<const BYTE*>(c.data), c.size),
                  ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY reader = nullptr;
    // Opened with other letter case than it was created with: key names are found regardless of
    // case.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\PROBE\\deep", 0, KEY_READ, &reader),
              ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        DWORD type = 99;
        DWORD size = 0;
        // Without a data buffer the call reports only type and size. The 99 set before is none of
        // the table's types, so a type left unwritten would show.
        ASSERT_EQ(RegQueryValueExW(reader, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(size, c.size);
        std::string bytes(size, '\0');
        // One byte too few must give ERROR_MORE_DATA. A separate variable is passed so that "size"
        // keeps the full length for the next query; a value without data has no shorter buffer to
        // try.
        DWORD small = size ? size - 1 : 0;
        if (size) {
            EXPECT_EQ(RegQueryValueExW(reader, c.name, nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(bytes.data()), &small),
                      ERROR_MORE_DATA);
        }
        ASSERT_EQ(
            RegQueryValueExW(reader, c.name, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(std::memcmp(bytes.data(), c.data, size), 0);
    }
    EXPECT_EQ(RegQueryValueExW(reader, u"none", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // The handle was opened with KEY_READ only, so writing through it is refused.
    EXPECT_EQ(RegSetValueExW(reader, u"D", 0, REG_SZ, nullptr, 0), ERROR_ACCESS_DENIED);
    RegCloseKey(reader);
}

TEST_F(RegistryCallsTest, EnumeratesAndDeletesOnlyKeysWithoutSubKeys) {
    // Leaf gives One a sub-key, which decides the deletions below.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Tree\\One\\Leaf"));
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Tree\\Two"));
    HKEY tree = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tree", 0, KEY_ENUMERATE_SUB_KEYS, &tree),
              ERROR_SUCCESS);
    char16_t name[8];
    // On entry the length is the room including the closing zero, on return the characters without
    // it. It is therefore set again before each call.
    DWORD length = 8;
    ASSERT_EQ(RegEnumKeyExW(tree, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"One");
    EXPECT_EQ(length, 3u);
    length = 8;
    ASSERT_EQ(RegEnumKeyExW(tree, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Two");
    length = 8;
    EXPECT_EQ(RegEnumKeyExW(tree, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // "One" needs four units with its zero, so three are too few.
    length = 3;
    EXPECT_EQ(RegEnumKeyExW(tree, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    // One still holds Leaf and is refused; Two is empty and goes, and a second attempt no longer
    // finds it.
    EXPECT_EQ(RegDeleteKeyW(tree, u"One"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(tree, u"Two"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(tree, u"Two"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(tree);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tree\\Two", 0, KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(RegistryCallsTest, TheUsersRootIsAHiveOfItsOwn) {
    HKEY key = Create(HKEY_USERS, u".DEFAULT\\Probe");
    const char16_t text[] = u"u";
    // A null name addresses the key's default value. The size is in bytes: "u" and its zero make
    // 4.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    RegCloseKey(key);
    const FxRegistry registry;
    EXPECT_EQ(registry.Value("HKEY_USERS\\.DEFAULT\\Probe", QString()).toString(), "u");
    // The key must not turn up under the user's or the machine's root either.
    EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER\\.DEFAULT"));
    EXPECT_FALSE(registry.KeyExists("HKEY_LOCAL_MACHINE\\.DEFAULT"));
}

} // namespace
