// Host variables whose value lives elsewhere: the current profile's support files and name, the
// user interface, the running system and process, and the program's name.

#include "../common/FxTempUserFolders.h"
#include "../documents/FakeSystemServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfileManagerImpl.h"
#include "CFxUIImpl.h"
#include "FxHostVariableAccessors.h"
#include "FxWinSystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Checks host variables against the places their values come from. The fixture wires a host object
// and a real profile manager into fake system services and publishes these through the global
// pointer; the tests then swap or remove single services to see what the accessors give when a
// source is missing, mostly an empty text, 0 or a refused write. Process, platform and locale
// values are compared with Qt, with a table of machine names, or by running the test program a
// second time.
QString Text(const OdString& value) {
    return CFxString(value).toQString();
}

// A profile without support files.
class BareProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return CFxString("Bare"); }
    CFxSystemFiles* GetSystemFiles() override { return nullptr; }
    CFxPreferences* GetPreferences() override { return nullptr; }
    CFxSettings* GetSettings() override { return nullptr; }
    // One object plays both the manager and its current profile, so a test needs to install just
    // this one.
    CFxProfile* GetCurrentProfile() override { return this; }
};

// The pointers are public and not owned, so a test can exchange a service halfway; a null profile
// manager stands for having no profile at all.
class ComputedServices : public FakeSystemServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return profiles; }
    CFxHostAppServicesImpl* host = nullptr;
    CFxProfileManager* profiles = nullptr;
};

class ComputedHostVariablesTest : public ::testing::Test {
protected:
    // The services are published last, when the host and the initialised profile manager are
    // already in place.
    void SetUp() override {
        InstallHostVariableImpls();
        services.host = &host;
        services.profiles = &profiles;
        profiles.Initialize(QString());
        SetFxSystemServices(&services);
    }
    // The services are a member of the fixture, so the global pointer is cleared before they are
    // destroyed.
    void TearDown() override { SetFxSystemServices(nullptr); }

    // Declared first, hence built before the profile manager and destroyed after it, so the
    // temporary folders are there for the manager's whole life.
    FxTempUserFolders home;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    CFxProfileManagerImpl profiles;
    ComputedServices services;
};

// Ties a variable to its two views: get and set go through the host object, while key reads the
// same value straight from the profile's files.
struct SupportFileCase {
    const char* variable;
    CFxString (CFxSystemFiles::*key)() const;
    std::function<OdString(CFxHostAppServicesImpl&)> get;
    std::function<bool(CFxHostAppServicesImpl&, const OdString&)> set;
};

const SupportFileCase kSupportFiles[] = {
    {"DCTCUST", &CFxSystemFiles::GetCustomDictionary,
     [](CFxHostAppServicesImpl& h) { return h.getDCTCUST(); },
     [](CFxHostAppServicesImpl& h, const OdString& v) { return h.setDCTCUST(v); }},
    {"DCTMAIN", &CFxSystemFiles::GetMainDictionary, [](CFxHostAppServicesImpl& h) { return h.getDCTMAIN(); },
     [](CFxHostAppServicesImpl& h, const OdString& v) { return h.setDCTMAIN(v); }},
    {"FONTMAP", &CFxSystemFiles::GetFontFileMap, [](CFxHostAppServicesImpl& h) { return h.getFONTMAP(); },
     [](CFxHostAppServicesImpl& h, const OdString& v) { return h.setFONTMAP(v); }},
    {"MTEXTED", &CFxSystemFiles::GetTextEditor, [](CFxHostAppServicesImpl& h) { return h.getMTEXTED(); },
     [](CFxHostAppServicesImpl& h, const OdString& v) { return h.setMTEXTED(v); }},
};
} // namespace

// The support-file variables read and write the current profile's files; a profile without
// support files reads empty and refuses, and so does no profile at all.
TEST_F(ComputedHostVariablesTest, SupportFilesAreTheCurrentProfiles) {
    CFxSystemFiles* files = profiles.GetCurrentProfile()->GetSystemFiles();
    for (const SupportFileCase& c : kSupportFiles) {
        // Each variable gets its own value, such as "DCTCUST.file", so accessors that mix up two
        // files are noticed.
        const OdString value(std::string(c.variable) + ".file");
        EXPECT_TRUE(c.set(host, value)) << c.variable;
        EXPECT_EQ(c.get(host), value) << c.variable;
        // Reads past the host variable, to prove that the write reached the profile and not a copy
        // kept by the host.
        EXPECT_EQ((files->*c.key)(), CFxString(value)) << c.variable;
    }
    QTemporaryDir folder;
    // A profile's file that names no support files: the profile made of it takes the defaults.
    const QString profileFile = folder.filePath("bare.xml");
    QFile file(profileFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<settings><group name=\"profile\"><setting name=\"description\" type=\"QString\" "
               "value=\"Bare\"/></group></settings>\n");
    file.close();
    // Both calls return 0 on success; importing alone does not make the profile current, so it is
    // selected by name next.
    ASSERT_EQ(profiles.ImportProfile(CFxString("Other"), CFxString(profileFile), CFxString(), true), 0);
    ASSERT_EQ(profiles.SetCurrentProfileByName(CFxString("Other")), 0);
    // Only the file name is compared, as the folder depends on where the defaults are found.
    EXPECT_EQ(QFileInfo(CFxString(host.getDCTCUST()).toQString()).fileName(), QStringLiteral("sample.cus"))
        << "another profile, other files: the default of a profile made current";

    BareProfile bare;
    services.profiles = &bare;
    for (const SupportFileCase& c : kSupportFiles) {
        EXPECT_EQ(c.get(host), OdString()) << c.variable;
        EXPECT_FALSE(c.set(host, OdString("x"))) << c.variable;
    }
    // Without support files there is no temporary folder to report, but the profile's name is
    // still known.
    EXPECT_EQ(host.getTEMPPREFIX(), OdString());
    EXPECT_EQ(host.getCPROFILE(), OdString("Bare"));
    // One step further: with no manager, the name is empty too and writes are refused.
    services.profiles = nullptr;
    EXPECT_EQ(host.getCPROFILE(), OdString());
    EXPECT_FALSE(host.setFONTMAP(OdString("x")));
}

// Trailing separators are reduced to one: "/scratch/t//" reads back as "/scratch/t/".
TEST_F(ComputedHostVariablesTest, TempPrefixIsTheProfilesFolderWithOneSeparator) {
    profiles.GetCurrentProfile()->GetSystemFiles()->SetTempPath(CFxString("/scratch/t//"));
    EXPECT_EQ(Text(host.getTEMPPREFIX()), QStringLiteral("/scratch/t/"));
    EXPECT_EQ(host.getCPROFILE(), OdString("Default"));
    SetFxSystemServices(nullptr);
    EXPECT_EQ(host.getTEMPPREFIX(), OdString()) << "no system services";
}

// The two folders differ in their ending: the roamable root carries a trailing separator, the
// documents folder must not.
TEST_F(ComputedHostVariablesTest, FoldersOfTheUser) {
    // The profiles made the application-data folder of this version under the user's
    // configuration folder.
    const QString roamable = Text(host.getROAMABLEROOTPREFIX());
    EXPECT_EQ(roamable,
              QDir::toNativeSeparators(
                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
                  QCoreApplication::applicationName() + "/" + profiles.GetAppDataVersion().toQString()) +
                  QDir::separator());

    const QString documents = Text(host.getMYDOCUMENTSPREFIX());
    EXPECT_EQ(documents, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_FALSE(documents.endsWith(QDir::separator()));
}

TEST_F(ComputedHostVariablesTest, ProgramProcessAndSystem) {
    EXPECT_FALSE(host.getPROGRAM().isEmpty());
    EXPECT_EQ(host.getPROGRAM(), host.getPRODUCT());
    EXPECT_GT(host.getMEMORYSIZE(), 0);
    // The size has to fit a signed 32-bit value, so 2147483647 is the most it may report.
    EXPECT_LE(host.getMEMORYSIZE(), 0x7fffffffL);
    // The processor part is optional, because a machine type that is not recognised adds no
    // suffix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S+ Version \\d+\\.\\d+( \\((x64|x86|ARM)\\))?$"))
                    .match(Text(host.getPLATFORM()))
                    .hasMatch())
        << Text(host.getPLATFORM()).toStdString();
    EXPECT_EQ(Text(host.getLOCALE()), QLocale::system().name());
}

// Zero pages stand for a process that cannot be found, so a real process must give more than 0.
TEST(CommittedMemorySizeTest, CountsTheProcessesPages) {
    EXPECT_GT(CommittedMemorySize(GetCurrentProcessId()), 0u);
    EXPECT_EQ(CommittedMemorySize(0), 0u) << "no process has the id 0";
    EXPECT_EQ(CommittedMemorySize(0xFFFFFFFFu), 0u);
}

// Builds the version by hand, so that other machines can be checked on this one. Names outside the
// known ones, such as riscv64 or i786, leave the suffix off instead of giving a wrong one.
TEST(PlatformStringTest, ProcessorByMachine) {
    const std::pair<const char*, const char*> cases[] = {
        {"x86_64", "Linux Version 6.1 (x64)"},  {"i386", "Linux Version 6.1 (x86)"},
        {"i686", "Linux Version 6.1 (x86)"},    {"armv7l", "Linux Version 6.1 (ARM)"},
        {"aarch64", "Linux Version 6.1 (ARM)"}, {"riscv64", "Linux Version 6.1"},
        {"i786", "Linux Version 6.1"}};
    for (const auto& c : cases) {
        FxSystemVersion version;
        version.systemName = "Linux";
        version.major = 6;
        version.minor = 1;
        version.machine = c.first;
        EXPECT_EQ(PlatformString(version), QString::fromLatin1(c.second)) << c.first;
    }
    // Without an argument the function must describe the running system, the same as when its
    // version is passed in.
    FxSystemVersion running;
    ASSERT_TRUE(GetSystemVersion(running));
    EXPECT_EQ(PlatformString(), PlatformString(running));
}

TEST_F(ComputedHostVariablesTest, CleanScreenFollowsTheUserInterface) {
    // Clean screen needs a main window to act on.
    struct Frame : CFxMainFrame {
        CFxStatusBar* GetFxStatusBar() override { return nullptr; }
        QMainWindow* GetMainWindow() override { return &window; }
        QMainWindow window;
    } frame;
    EXPECT_EQ(host.getCLEANSCREENSTATE(), 0) << "no user interface";
    CFxUIImpl ui;
    services.ui = &ui;
    services.frame = &frame;
    // A user interface that is present but not in full screen reads 0, the same as none at all.
    EXPECT_EQ(host.getCLEANSCREENSTATE(), 0);
    ui.SetFullScreen(true);
    EXPECT_EQ(host.getCLEANSCREENSTATE(), 1);
    ui.SetFullScreen(false);
    EXPECT_EQ(host.getCLEANSCREENSTATE(), 0);
    // The frame and the user interface are locals that end before the fixture does, so the
    // services must let go of them here.
    services.frame = nullptr;
    services.ui = nullptr;
}

// LOCALE is the locale the process was started in: the test runs itself again under LC_ALL, and
// that run compares what it reads with the name it is given.
TEST_F(ComputedHostVariablesTest, LocaleIsTheSystemLocale) {
    const char* expected = std::getenv("FX_EXPECTED_LOCALE");
    // The variable is set only for the child run, which compares and returns here; without this
    // return each run would start another.
    if (expected) {
        EXPECT_EQ(Text(host.getLOCALE()), QString::fromLatin1(expected));
        return;
    }
    QProcess child;
    // Starts from the full inherited environment, so the child differs from its parent in these
    // two variables alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("FX_EXPECTED_LOCALE"), QStringLiteral("de_DE"));
    child.setProcessEnvironment(environment);
    // The filter keeps the child to this one test, so its exit code speaks for the locale
    // comparison.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ComputedHostVariablesTest.LocaleIsTheSystemLocale")});
    // Waits up to 60000 milliseconds, so a child that hangs fails the test instead of blocking it.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
