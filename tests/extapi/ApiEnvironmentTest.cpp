// Special names, environment variables, the configuration INI file and APPDATA.INI through the
// extension API.

#include "FxPeripheryFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fxapitest;

namespace {

// Fixture with a profile of known folders under the test's own paths. The tests change parts of it
// and call the wrapper directly, in the wide and the narrow form, not through the C exports.
class ApiEnvironmentTest : public PeripheryTest {
protected:
    void SetUp() override {
        PeripheryTest::SetUp();
        // The folders end in one slash or two on purpose, so that the expected values, which have
        // none at the end, show that the separators were tidied.
        Files().support = {CFxString(Path("a") + "/"), CFxString(Path("b") + "//")};
        Files().drawings = {CFxString(Path("dwg") + "/")};
        Files().fonts = {CFxString(Path("fonts") + "/")};
        // No driver folder at all: CADCFG must then be an empty value with status 5100, not a
        // failure.
        Files().drivers = {};
        Files().temp = CFxString(Path("tmp") + "/");
        Files().help = CFxString(Path("help/main.chm"));
        // The file name alias.xml is joined to this folder, and the doubled slash must come out as
        // one.
        Files().alias = CFxString(Path("alias") + "//");
        // A file and not a folder; CADMNU answers the folder it lies in.
        Files().menu = CFxString(Path("menus/main.xml"));
    }
    // The value GetEnvW answers, or "(status)" when it fails.
    QString GetEnv(const char16_t* name, int size = 1040) {
        // At least one element, so that a size of 0 still passes a real pointer and is refused for
        // the size alone. The # filling makes characters that were not written visible.
        std::u16string buffer(size_t(std::max(size, 1)), u'#');
        const int status = api->GetEnvW(name, nullptr, nullptr, size, buffer.data());
        // The brackets keep a failure apart from any expected value: an empty value gives "", a
        // refusal "(-5001)".
        return status == 5100 ? QString::fromUtf16(buffer.c_str()) : QString("(%1)").arg(status);
    }
};

TEST_F(ApiEnvironmentTest, SpecialNamesResolveFromTheProfileWithSingleSeparators) {
    // The lower case cadsup, and CadSup further down, show that the case of a special name does
    // not matter.
    struct Case {
        const char16_t* name;
        QString value;
    } cases[] = {
        {u"cadsup", Path("a") + ";" + Path("b")},
        {u"VESKDLG", Path("a") + ";" + Path("b")},
        {u"CADKEY", Path("alias/alias.xml")},
        {u"VESKKEY", Path("alias/alias.xml")},
        {u"CADSYS", Path("program")},
        {u"CADCMD", Path("program")},
        {u"CADDWG", Path("dwg")},
        {u"CADFONT", Path("fonts")},
        {u"CADCFG", ""},
        {u"CADTMP", Path("tmp")},
        {u"CADHLP", Path("help/main.chm")},
        {u"CADMNU", Path("menus")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(GetEnv(c.name), c.value);
        // ResolveSpecialNameW is told no size, so the caller has to bring a buffer large enough
        // for the longest value.
        std::u16string buffer(1040, u'#');
        ASSERT_EQ(api->ResolveSpecialNameW(c.name, buffer.data()), 5100);
        EXPECT_EQ(QString::fromUtf16(buffer.c_str()), c.value);
    }
    char ansi[1040];
    ASSERT_EQ(api->ResolveSpecialNameA("CadSup", ansi), 5100);
    EXPECT_EQ(QString(ansi), Path("a") + ";" + Path("b"));

    std::u16string untouched(8, u'#');
    // The leading blank is not trimmed, so this is an unknown name. The # check below shows that
    // none of the refusals wrote anything.
    EXPECT_EQ(api->ResolveSpecialNameW(u" CADSUP", untouched.data()), -5001);
    EXPECT_EQ(api->ResolveSpecialNameW(u"", untouched.data()), -5001);
    EXPECT_EQ(api->ResolveSpecialNameW(nullptr, untouched.data()), -5001);
    EXPECT_EQ(untouched, std::u16string(8, u'#'));
}

TEST_F(ApiEnvironmentTest, ASpecialValueNeedsRoomForItsZero) {
    const QString value = Path("a") + ";" + Path("b");
    // Counts the characters without the closing zero. A value of 10 characters is refused with
    // size 10 and fits with size 11; it is never cut, unlike an ordinary variable.
    const int length = value.size();
    std::u16string buffer(size_t(length + 1), u'#');
    EXPECT_EQ(api->GetEnvW(u"CADSUP", nullptr, nullptr, length, buffer.data()), -5001);
    EXPECT_EQ(db->getERRNO(), 99);
    EXPECT_EQ(buffer, std::u16string(size_t(length + 1), u'#'));
    EXPECT_EQ(api->GetEnvW(u"CADSUP", nullptr, nullptr, length + 1, buffer.data()), 5100);
    EXPECT_EQ(db->getERRNO(), 0);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), value);

    // A value too long for the host's own buffer is refused whole, by both operations.
    Files().support = {CFxString(QString(1100, 'x'))};
    // There is room for 2000 characters here, so the refusal of the 1100 cannot come from the
    // caller's size.
    std::u16string big(2000, u'#');
    EXPECT_EQ(api->GetEnvW(u"CADSUP", nullptr, nullptr, 2000, big.data()), -5001);
    EXPECT_EQ(api->ResolveSpecialNameW(u"CADSUP", big.data()), -5001);
    EXPECT_EQ(big, std::u16string(2000, u'#'));
}

TEST_F(ApiEnvironmentTest, EnvironmentVariablesAreCutSetAndRemoved) {
    ASSERT_EQ(api->SetEnvW(u"FX_API_PROBE", u"abcdefgh"), 5100);
    EXPECT_STREQ(std::getenv("FX_API_PROBE"), "abcdefgh");
    // Size 4 includes the zero, so three of the eight characters remain and the call still
    // succeeds.
    EXPECT_EQ(GetEnv(u"FX_API_PROBE", 4), "abc");
    char ansi[4];
    EXPECT_EQ(api->GetEnvA("FX_API_PROBE", nullptr, nullptr, sizeof ansi, ansi), 5100);
    EXPECT_STREQ(ansi, "abc");
    // An empty value removes the variable, and reading it then fails. This also leaves the process
    // environment as it was for later tests.
    ASSERT_EQ(api->SetEnvW(u"FX_API_PROBE", u""), 5100);
    EXPECT_EQ(GetEnv(u"FX_API_PROBE"), "(-5001)");

    // A special name hides a variable of the same name, which stays in the environment.
    ASSERT_EQ(api->SetEnvA("CADTMP", "/elsewhere"), 5100);
    EXPECT_EQ(GetEnv(u"CADTMP"), Path("tmp"));
    ASSERT_EQ(api->SetEnvW(u"CADTMP", u""), 5100);

    EXPECT_EQ(api->SetEnvW(nullptr, u"x"), -5001);
    EXPECT_EQ(api->SetEnvW(u"", u"x"), -5001);
    EXPECT_EQ(api->SetEnvW(u"FX_API_PROBE", nullptr), -5001);
    EXPECT_EQ(api->SetEnvW(u"A=B", u"x"), -5001);
    // Shows that the refused name A=B did not end up as a variable A.
    EXPECT_EQ(std::getenv("A"), nullptr);
    EXPECT_EQ(GetEnv(u""), "(-5001)");
    EXPECT_EQ(GetEnv(u"CADSUP", 0), "(-5001)");
    EXPECT_EQ(api->GetEnvW(u"CADSUP", nullptr, nullptr, 10, nullptr), -5001);
}

TEST_F(ApiEnvironmentTest, TheIniBranchTakesOnlySectionAndFileTogether) {
    Write(Path("given.ini"), "[Sec]\nPATH=from ini\n");
    const std::u16string file = W(Path("given.ini"));
    std::u16string buffer(64, u'#');
    // Section and key are found in another case than the file has them, and the blank inside the
    // value survives.
    ASSERT_EQ(api->GetEnvW(u"path", u"sec", file.c_str(), 64, buffer.data()), 5100);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), "from ini");
    EXPECT_EQ(api->GetEnvW(u"missing", u"Sec", file.c_str(), 64, buffer.data()), -5001);
    // An empty section is not the same as a null one: the call stays with the INI file and fails.
    // PATH is usually set in the environment, so falling back to it would show up as success.
    EXPECT_EQ(api->GetEnvW(u"PATH", u"", file.c_str(), 64, buffer.data()), -5001);
    EXPECT_EQ(api->GetEnvW(u"PATH", u"Sec", u"", 64, buffer.data()), -5001);
    // With a section but no file the name goes to the special names and the environment.
    ASSERT_EQ(api->GetEnvW(u"CADDWG", u"Sec", nullptr, 64, buffer.data()), 5100);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), Path("dwg"));
}

TEST_F(ApiEnvironmentTest, ConfigurationValuesLiveInTheFileThatIniFileNameNames) {
    // The program starts with the variable's default.
    ASSERT_TRUE(Host().setINIFILENAME(OdString("APPLICATION.INI")));
    EXPECT_EQ(api->SetConfStringW(u"S", u"K", u"v"), 5100);
    EXPECT_EQ(api->SetConfIntW(u"S", u"N", -12), 5100);
    EXPECT_EQ(api->SetConfStringA("S", "Empty", ""), 5100);
    // A bare file name lands in the windows folder, and keys stand in the order they were first
    // written.
    EXPECT_EQ(Contents(Path("windows/APPLICATION.INI")), "[S]\nK=v\nN=-12\nEmpty=\n");
    std::u16string buffer(16, u'#');
    ASSERT_EQ(api->GetConfStringW(u"S", u"K", u"", buffer.data(), 16), 5100);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), "v");
    // A stored empty value answers -5001, yet the buffer is ended at its first character, so the
    // old "v" is gone.
    EXPECT_EQ(api->GetConfStringW(u"S", u"Empty", u"", buffer.data(), 16), -5001);
    EXPECT_EQ(buffer[0], u'\0');
    ASSERT_EQ(api->GetConfStringW(u"S", u"Missing", u"dflt", buffer.data(), 16), 5100);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), "dflt");
    EXPECT_EQ(api->GetConfIntW(u"S", u"N", 3), -12);
    EXPECT_EQ(api->GetConfIntA("S", "Missing", 3), 3);
    char ansi[16];
    ASSERT_EQ(api->GetConfStringA("S", "K", "", ansi, sizeof ansi), 5100);
    EXPECT_STREQ(ansi, "v");
    EXPECT_EQ(api->GetConfStringW(u"S", u"K", u"", nullptr, 16), -5001);

    // A null value removes the key, a null key the section.
    EXPECT_EQ(api->SetConfStringW(u"S", u"K", nullptr), 5100);
    // With the key gone the default counts, and as that is empty the answer is a failure; above,
    // the default dflt made the same case a success.
    EXPECT_EQ(api->GetConfStringW(u"S", u"K", u"", buffer.data(), 16), -5001);
    EXPECT_EQ(api->SetConfStringW(u"S", nullptr, nullptr), 5100);
    EXPECT_EQ(Contents(Path("windows/APPLICATION.INI")), "");
    EXPECT_EQ(api->SetConfStringW(nullptr, u"K", u"v"), -5001);

    // A new file name takes effect at the next call.
    ASSERT_TRUE(Host().setINIFILENAME(OdString(W(Path("own.ini")).c_str())));
    // The name is now a full path and is used as it stands, outside the windows folder.
    EXPECT_EQ(api->SetConfIntA("T", "W", 7), 5100);
    EXPECT_EQ(Contents(Path("own.ini")), "[T]\nW=7\n");
}

TEST_F(ApiEnvironmentTest, ApplicationDataIsAddressedByKeyPaths) {
    const QString file = Path("program/APPDATA.INI");
    // The last slash divides the path: APPDATA/Tools becomes the section and Width the key. With a
    // single slash, the section is APPDATA itself.
    EXPECT_EQ(api->SetAppDataW(u"APPDATA/Tools/Width", u"7"), 5100);
    EXPECT_EQ(api->SetAppDataA("APPDATA/Width", "3"), 5100);
    EXPECT_EQ(Contents(file), "[APPDATA/Tools]\nWidth=7\n[APPDATA]\nWidth=3\n");

    std::u16string buffer(16, u'#');
    ASSERT_EQ(api->GetAppDataW(u"appdata/tools/width", buffer.data(), 16), 5100);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), "7");
    ASSERT_EQ(api->GetAppDataW(u"appdata/Width", buffer.data(), 16), 5100);
    EXPECT_EQ(QString::fromUtf16(buffer.c_str()), "3");
    // Exactly room for "7" and its zero.
    char ansi[2];
    EXPECT_EQ(api->GetAppDataA("APPDATA/Tools/Width", ansi, sizeof ansi), 5100);
    EXPECT_STREQ(ansi, "7");

    EXPECT_EQ(api->SetAppDataW(u"APPDATA/Empty", u""), 5100);
    EXPECT_EQ(api->GetAppDataW(u"APPDATA/Empty", buffer.data(), 16), -5001);
    EXPECT_EQ(buffer[0], u'\0');

    const QString before = Contents(file);
    // One path has a key of 256 characters, the other a section of 258, the 8 of "APPDATA/" and
    // 250 more. Both are refused whole and not shortened.
    const std::u16string longKey = W("APPDATA/" + QString(256, 'k'));
    const std::u16string longSection = W("APPDATA/" + QString(250, 's') + "/k");
    // Also refused are a path without a slash, one under another root, one with no key after the
    // slash and an empty one.
    for (const char16_t* refused :
         {u"APPDATAWidth", u"Other/Width", u"APPDATA/", u"", longKey.c_str(), longSection.c_str()}) {
        SCOPED_TRACE(QString::fromUtf16(refused).toStdString());
        EXPECT_EQ(api->SetAppDataW(refused, u"x"), -5001);
        EXPECT_EQ(api->GetAppDataW(refused, buffer.data(), 16), -5001);
    }
    EXPECT_EQ(api->SetAppDataW(nullptr, u"x"), -5001);
    // The same contents as before the loop prove that no refused write reached the file.
    EXPECT_EQ(Contents(file), before);
}

} // namespace
