/*
 * Checks the program's fixed texts and flags, then the process-wide crash manager, by putting a
 * recording one in its place. The flag override and the current manager are shared state set
 * through static or free functions, so each test puts them back before it ends.
 */
#include "CFxRecordingCrashManager.h"
#include "CRaDuvuzarer.h"

#include <gtest/gtest.h>

TEST(Resources, TextsAreFixedAndFlagsCanBeOverridden) {
    CRaDuvuzarer resources;
    EXPECT_FALSE(resources.getProgramName().isEmpty());
    EXPECT_FALSE(resources.getManufacturer().isEmpty());
    EXPECT_FALSE(resources.getUrl().contains(QStringLiteral("://"))) << "a host name without a scheme";
    EXPECT_TRUE(resources.getLegacyFormatExtension().startsWith('.'));
    EXPECT_EQ(resources.getFlags(), 0);

    // The override is set on the class, not on an object, so the temporary built on the next line
    // already reads it as 2.
    CRaDuvuzarer::overrideFlags(CRaDuvuzarer::kSkipAppDataQuestion);
    EXPECT_EQ(CRaDuvuzarer().getFlags(), 2);
    // Without this the override would stay in force for later tests in the same process.
    CRaDuvuzarer::clearFlagsOverride();
    EXPECT_EQ(CRaDuvuzarer().getFlags(), 0);
}

namespace {

// The callback is a plain function with no object to hold state, so its runs are counted here.
int g_callbackCalls = 0;

int callback(std::int32_t) {
    ++g_callbackCalls;
    return 1;
}

} // namespace

TEST(CrashReports, NoManagerByDefaultAndTheRecordingOneRunsTheCallbackOnReport) {
    EXPECT_EQ(GetCrashManager(), nullptr);

    CFxRecordingCrashManager recorder;
    SetCrashManager(&recorder);
    ASSERT_EQ(GetCrashManager(), &recorder);

    // A report before installation runs no callback.
    recorder.ReportNow(1, 0);
    EXPECT_EQ(g_callbackCalls, 0);

    const std::int32_t options[5] = {1, 2, 3, 0, 0};
    GetCrashManager()->Install("TARVEKQT", "1.0", callback, "mail", "title", "url", options, 0, QString(),
                               "/msgs", "/tmp");
    EXPECT_TRUE(recorder.IsInstalled());
    EXPECT_EQ(recorder.GetInstallation().options[2], 3);
    EXPECT_EQ(recorder.GetInstallation().messagesFolder, QStringLiteral("/msgs"));

    GetCrashManager()->AddAttachment("/tmp/variables.txt", "Application's variables");
    GetCrashManager()->ReportNow(0xC0000017, 0);
    EXPECT_EQ(g_callbackCalls, 1);
    EXPECT_EQ(recorder.GetCallbackResults(), std::vector<int>{1});
    ASSERT_EQ(recorder.GetAttachments().size(), 1u);
    EXPECT_EQ(recorder.GetAttachments()[0].description, QStringLiteral("Application's variables"));

    GetCrashManager()->Shutdown();
    EXPECT_FALSE(recorder.IsInstalled());
    EXPECT_EQ(recorder.GetCalls(),
              QStringList({"ReportNow", "Install", "AddAttachment", "ReportNow", "Shutdown"}));
    // The recorder is a local object; leaving it registered would keep a dangling pointer after
    // the test returns.
    SetCrashManager(nullptr);
}
