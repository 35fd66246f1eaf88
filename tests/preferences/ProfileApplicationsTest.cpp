// The add-on application list in the profile file: written on every save of the current profile,
// read back on its load, and what a profile switch does to the loaded applications.

#include "../common/FxTempUserFolders.h"
#include "CFxAppInfo.h"
#include "CFxApplicationsImpl.h"
#include "CFxProfileManagerImpl.h"
#include "FxProfileFiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The application list belongs to the fixture and the managers to the tests. The list therefore
// outlives every manager that holds it as a reactor, and it keeps its records when one manager is
// replaced by the next.
class ProfileApplicationsTest : public ::testing::Test {
protected:
    // The list is added before the caller runs Initialize, because the current profile is loaded
    // there and a reactor added later would miss the records.
    std::unique_ptr<CFxProfileManagerImpl> NewManager() {
        auto manager = std::make_unique<CFxProfileManagerImpl>();
        manager->AddReactor(&m_applications);
        return manager;
    }
    static QString DefaultFile() { return ProfileSettingsPath(0, CFxString("Default"), false); }
    // A file that cannot be opened gives an empty text, which would pass a check that something is
    // absent. The checks for Item1 and Item2 come first and show that the file was read.
    static QString ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    FxTempUserFolders m_home;
    CFxApplicationsImpl m_applications;
};

} // namespace

TEST_F(ProfileApplicationsTest, RecordsSurviveARestartButRequestedOnesAreNotSaved) {
    QString text;
    {
        auto manager = NewManager();
        manager->Initialize(QString());
        CFxAppInfo* startup = m_applications.AddApplication(CFxString("/x/startup.lsp"));
        startup->SetReasons(CFxAppInfo::kStartup | CFxAppInfo::kLoad);
        startup->SetDescription(CFxString("Loads first"));
        m_applications.AddApplication(CFxString("/x/asked.lsp"))->SetReasons(CFxAppInfo::kCommand);
        // No reasons are set here, yet the record is saved and comes back with kLoad.
        m_applications.AddApplication(CFxString("/x/mod.tx"));
        manager->Terminate();
        text = ReadFile(DefaultFile());
    }
    EXPECT_TRUE(text.contains("Item1"));
    EXPECT_TRUE(text.contains("Item2"));
    // Three applications were added but the file numbers only the two it saves. Numbering by place
    // in the list would have given mod.tx the name Item3.
    EXPECT_FALSE(text.contains("Item3"));
    EXPECT_FALSE(text.contains("asked.lsp"));

    // A new start: the requested record is gone, the saved ones come back with their texts.
    m_applications.RemoveApplications(CFxApplicationsImpl::kAllReasons);
    // Added before the load, so the load has to append to the list: one record kept and two read
    // make three.
    m_applications.AddApplication(CFxString("/x/asked.lsp"))->SetReasons(CFxAppInfo::kCommand);
    auto manager = NewManager();
    manager->Initialize(QString());
    ASSERT_EQ(m_applications.GetCount(), 3);
    EXPECT_EQ(m_applications.GetAt(0)->GetFile().toQString(), QString("/x/asked.lsp")); // kept
    CFxAppInfo* startup = m_applications.GetAt(1);
    EXPECT_EQ(startup->GetFile().toQString(), QString("/x/startup.lsp"));
    // The test set neither name nor type. The name is the file name in capitals, and the types
    // follow the endings .lsp and .tx.
    EXPECT_EQ(startup->GetName().toQString(), QString("STARTUP.LSP"));
    EXPECT_EQ(startup->GetType(), CFxAppInfo::kLisp);
    EXPECT_EQ(startup->GetReasons(), CFxAppInfo::kStartup | CFxAppInfo::kLoad);
    EXPECT_EQ(startup->GetDescription().toQString(), QString("Loads first"));
    EXPECT_EQ(m_applications.GetAt(2)->GetType(), CFxAppInfo::kTx);
    EXPECT_EQ(m_applications.GetAt(2)->GetReasons(), CFxAppInfo::kLoad);

    // Saving again rewrites the group: a removed record does not linger in the file.
    m_applications.RemoveApplication(m_applications.GetAt(2));
    manager->Terminate();
    EXPECT_FALSE(ReadFile(DefaultFile()).contains("mod.tx"));
}

// Each switch must save the old profile's list before the new one is read. Without that save,
// first.lsp would be missing after the way back.
TEST_F(ProfileApplicationsTest, SwitchReadsTheOtherProfilesList) {
    auto manager = NewManager();
    manager->Initialize();
    ASSERT_EQ(manager->CopyProfile(CFxString("First"), CFxString("Default"), CFxString()), 0);
    ASSERT_EQ(manager->CopyProfile(CFxString("Second"), CFxString("Default"), CFxString()), 0);
    ASSERT_EQ(manager->SetCurrentProfileByName(CFxString("First")), 0);
    m_applications.AddApplication(CFxString("/x/first.lsp"))->SetReasons(CFxAppInfo::kStartup);
    ASSERT_EQ(manager->SetCurrentProfileByName(CFxString("Second")), 0);
    EXPECT_EQ(m_applications.GetCount(), 0);
    m_applications.AddApplication(CFxString("/x/second.lsp"))->SetReasons(CFxAppInfo::kStartup);
    ASSERT_EQ(manager->SetCurrentProfileByName(CFxString("First")), 0);
    ASSERT_EQ(m_applications.GetCount(), 1);
    EXPECT_EQ(m_applications.GetAt(0)->GetFile().toQString(), QString("/x/first.lsp"));
    // Taken out first, so the saves made by Terminate no longer reach the list.
    manager->RemoveReactor(&m_applications);
    manager->Terminate();
}
