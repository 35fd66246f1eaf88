// The INI-file calls: values, lists of sections and keys, the removal rules of null arguments,
// cut answers, integers, bare names in the per-user folder, and files that stay whole.
#include "FxPrivateProfile.h"
#include "FxWinEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the INI-file calls, and at the end the environment calls, against files in a folder made
// anew for each fixture test. Path builds full names in that folder, while bare names go to its
// "windows" subfolder, which SetUp sets and TearDown takes back. Read asks through the call under
// test, whereas Contents reads the raw file, so a test can tell what is stored from what is
// answered.
class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        FxSetPrivateProfileFolder(m_folder.filePath("windows"));
    }
    void TearDown() override { FxSetPrivateProfileFolder(QString()); }

    std::u16string Path(const char* name) const { return m_folder.filePath(name).toStdU16String(); }
    // The marker text keeps a file that cannot be opened apart from an empty one.
    QString Contents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("(missing)");
    }
    // The size counts UTF-16 units including the closing zero. The answer is cut by the reported
    // length and not at the first zero, so lists with zeros inside come back whole.
    std::u16string Read(const char16_t* section, const char16_t* key, const std::u16string& file,
                        DWORD size = 64, const char16_t* fallback = u"", DWORD* result = nullptr) {
        std::u16string buffer(size, u'#');
        const DWORD length =
            GetPrivateProfileStringW(section, key, fallback, buffer.data(), size, file.c_str());
        if (result)
            *result = length;
        return buffer.substr(0, length);
    }

    QTemporaryDir m_folder;
};

TEST_F(PrivateProfileTest, WritesReadsAndRemovesByTheNullRules) {
    const std::u16string file = Path("conf.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"Width", u"7", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"Name", u"  a b  ", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"Other", u"Key", u"x", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"main", u"WIDTH", u"8", file.c_str()));
    // The write to "main" and "WIDTH" changed the value in place and kept the first spelling.
    // Blanks around a value are stored, but reading trims them, and the fallback's trailing ones
    // too.
    EXPECT_EQ(Contents(m_folder.filePath("conf.ini")), "[Main]\nWidth=8\nName=  a b  \n[Other]\nKey=x\n");
    EXPECT_EQ(Read(u"MAIN", u"width", file), u"8");
    EXPECT_EQ(Read(u"Main", u"Name", file), u"a b");
    EXPECT_EQ(Read(u"Main", u"Missing", file, 64, u"dflt  "), u"dflt");
    EXPECT_EQ(Read(u"Main", u"Missing", file, 64, nullptr), u"");

    DWORD length = 0;
    // A null section lists the sections, each name with its own zero: 5 units for Main and 6 for
    // Other make 11. The final zero that closes the list is not counted.
    EXPECT_EQ(Read(nullptr, nullptr, file, 64, u"", &length), std::u16string(u"Main\0Other\0", 11));
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(Read(u"Main", nullptr, file), std::u16string(u"Width\0Name\0", 11));

    // A null value removes one key, a null key the whole section; a null section is refused.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"Width", nullptr, file.c_str()));
    EXPECT_EQ(Read(u"Main", u"Width", file, 64, u"gone"), u"gone");
    ASSERT_TRUE(WritePrivateProfileStringW(u"Main", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(Contents(m_folder.filePath("conf.ini")), "[Other]\nKey=x\n");
    EXPECT_FALSE(WritePrivateProfileStringW(nullptr, u"Key", u"v", file.c_str()));
}

TEST_F(PrivateProfileTest, CutsAnswersToTheBufferAndKeepsCommentsAndQuotes) {
    QFile seeded(m_folder.filePath("seed.ini"));
    ASSERT_TRUE(seeded.open(QIODevice::WriteOnly));
    seeded.write("; comment\n[S]\nq=\"quoted \"\nlong=abcdefgh\n\n[T]\nn=1\n");
    seeded.close();
    const std::u16string file = Path("seed.ini");
    // The surrounding quotes are dropped on reading, which is how a trailing blank survives.
    EXPECT_EQ(Read(u"S", u"q", file), u"quoted ");
    DWORD length = 0;
    // Four units hold three characters and the closing zero.
    EXPECT_EQ(Read(u"S", u"long", file, 4, u"", &length), u"abc");
    EXPECT_EQ(length, 3u);
    // A list that does not fit ends in two zeros and answers size - 2.
    std::u16string buffer(6, u'#');
    // The full list, "q", "long" and their zeros, needs 8 units. With 6, "long" is cut to "lo" and
    // 4 is returned.
    EXPECT_EQ(GetPrivateProfileStringW(u"S", nullptr, u"", buffer.data(), 6, file.c_str()), 4u);
    EXPECT_EQ(buffer, std::u16string(u"q\0lo\0\0", 6));
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"q", u"", nullptr, 6, file.c_str()), 0u);

    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"added", u"1", file.c_str()));
    // The new key goes directly after the section's last key, ahead of the blank line, and the
    // comment and quotes stay as they were.
    EXPECT_EQ(Contents(m_folder.filePath("seed.ini")),
              "; comment\n[S]\nq=\"quoted \"\nlong=abcdefgh\nadded=1\n\n[T]\nn=1\n");
}

TEST_F(PrivateProfileTest, IntegersAndBareNamesAndTheEightBitForm) {
    ASSERT_TRUE(WritePrivateProfileStringW(u"N", u"neg", u"-12", u"bare.ini"));
    ASSERT_TRUE(WritePrivateProfileStringW(u"N", u"hex", u"0x1F", u"bare.ini"));
    ASSERT_TRUE(WritePrivateProfileStringW(u"N", u"text", u"12abc", u"bare.ini"));
    ASSERT_TRUE(WritePrivateProfileStringW(u"N", u"word", u"abc", u"bare.ini"));
    // SetUp only named this folder; the first write to a bare name had to create it.
    EXPECT_TRUE(QFile::exists(m_folder.filePath("windows/bare.ini")));
    // The call returns an unsigned number, so the cast brings back the sign.
    EXPECT_EQ(int(GetPrivateProfileIntW(u"N", u"neg", 5, u"bare.ini")), -12);
    EXPECT_EQ(GetPrivateProfileIntW(u"N", u"hex", 5, u"bare.ini"), 31u);
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0. The default 5 is only for a missing key.
    EXPECT_EQ(GetPrivateProfileIntW(u"N", u"text", 5, u"bare.ini"), 12u);
    EXPECT_EQ(GetPrivateProfileIntW(u"N", u"word", 5, u"bare.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(u"N", u"missing", 5, u"bare.ini"), 5u);

    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("N", "neg", "", buffer, sizeof buffer, "bare.ini"), 3u);
    EXPECT_STREQ(buffer, "-12");
    // One byte has room for the closing zero alone, so the fallback "d" is cut to nothing.
    EXPECT_EQ(GetPrivateProfileStringA("N", "none", "d", buffer, 1, "bare.ini"), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST_F(PrivateProfileTest, AFileThatCannotBeWrittenIsLeftAlone) {
    const QString missingFolder = m_folder.filePath("no/such/folder/x.ini");
    // Unlike the bare-name folder, missing folders of a full path are not created.
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", missingFolder.toStdU16String().c_str()));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST(WinEnvironmentTest, SetsReadsAndRemovesVariables) {
    ASSERT_EQ(_wputenv(u"FX_ENV_PROBE=wert \u00e4"), 0);
    ASSERT_NE(_wgetenv(u"FX_ENV_PROBE"), nullptr);
    EXPECT_EQ(std::u16string(_wgetenv(u"FX_ENV_PROBE")), u"wert \u00e4");
    // The wide call stores UTF-8 in the ordinary environment: the one character U+00E4 becomes the
    // two bytes C3 A4.
    EXPECT_STREQ(std::getenv("FX_ENV_PROBE"), "wert \xc3\xa4");
    ASSERT_EQ(_wputenv(u"FX_ENV_PROBE="), 0);
    EXPECT_EQ(_wgetenv(u"FX_ENV_PROBE"), nullptr);
    // An empty name, a text without '=' and a null pointer are all refused.
    EXPECT_EQ(_wputenv(u"=x"), -1);
    EXPECT_EQ(_wputenv(u"novalue"), -1);
    EXPECT_EQ(_wputenv(nullptr), -1);
    EXPECT_EQ(_wgetenv(u""), nullptr);

    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Each call returns the mode it replaces, here 0x0001 + 0x8000 = 32769, and this one also puts
    // the earlier mode back.
    EXPECT_EQ(SetErrorMode(before), 32769u);
}

} // namespace
