// Operations of the system services that need no start-up.
#include "FxServicesFixture.h"

#include "CFxBagFiler.h"
#include "CFxString.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

// The placeholder file belongs to the services: each SetTempFolder call here makes a new one in
// the given folder, and the last goes when the services are destroyed. File names are copied to
// strings because each check on disk must outlive the placeholder it asks about.
TEST_F(FxServicesTest, TempFolderKeepsOnePlaceholderThatGoesWithTheServices) {
    QTemporaryDir folder;
    services().SetTempFolder(CFxString(folder.path() + "/"));
    ASSERT_NE(services().GetTempPlaceholder(), nullptr);
    const QString first = services().GetTempPlaceholder()->fileName();
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(first.endsWith(".tmp"));
    EXPECT_TRUE(QFileInfo::exists(first));

    // The same folder, now without its trailing slash, still gets a new file under another name,
    // and the earlier file is deleted.
    services().SetTempFolder(CFxString(folder.path()));
    const QString second = services().GetTempPlaceholder()->fileName();
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));

    // The folder object is still in scope here, so its own cleanup cannot be what removed the
    // file.
    app.reset();
    SetFxApplication(nullptr);
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(FxServicesTest, TempFolderThatCannotTakeTheFileIsNotAnError) {
    services().SetTempFolder(CFxString(QStringLiteral("/nonexistent-folder/for/sure")));
    // The placeholder object exists even when its file could not be created, so callers have to
    // ask isOpen() rather than test for null.
    ASSERT_NE(services().GetTempPlaceholder(), nullptr);
    EXPECT_FALSE(services().GetTempPlaceholder()->isOpen());
}

TEST_F(FxServicesTest, FileNameRequestsWithoutAnOutputFailAtOnce) {
    const CFxString none;
    EXPECT_EQ(services().GetFileName(nullptr, nullptr, nullptr, CFxUserIO::_FileNameType(), none, none, none,
                                     none, nullptr, nullptr, CFxUserIO::_FileNameFlags(), nullptr),
              -5001);
    EXPECT_EQ(services().GetFileNames(nullptr, nullptr, nullptr, CFxUserIO::_FileNameType(), none, none, none,
                                      none, nullptr, nullptr, CFxUserIO::_FileNameFlags(), nullptr),
              -5001);
    // Outside start-up the dialogs are not there: cancelled, and the output emptied.
    CFxString name(QStringLiteral("old.dwg"));
    // The name starts out filled so that the emptying shows; a cancelled request must not leave
    // the old name behind.
    EXPECT_EQ(services().GetFileName(nullptr, &name, nullptr, CFxUserIO::_FileNameType(), none, none, none,
                                     none, nullptr, nullptr, CFxUserIO::_FileNameFlags(), nullptr),
              -5002);
    EXPECT_TRUE(name.toQString().isEmpty());
}

TEST_F(FxServicesTest, ExtendedApiQueryAnswersZeroWithOrWithoutTheLibrary) {
    EXPECT_EQ(services().QueryExtendedApi(), 0);
}

TEST_F(FxServicesTest, SystemCodePageStartsFromTheLocaleAndCanBeSet) {
    const OdCodePageId initial = services().GetSystemCodePage();
    // The value depends on the machine's locale, so only its being defined is checked.
    EXPECT_NE(initial, CP_UNDEFINED);
    services().SetSystemCodePage(CP_ANSI_1251);
    EXPECT_EQ(services().GetSystemCodePage(), CP_ANSI_1251);
}

TEST_F(FxServicesTest, BagFilerWithoutItsRegisteredClassIsAnError) {
    try {
        services().CreateBagFiler(nullptr, 0, nullptr, false);
        // Returning normally, even with a null filer, fails the test: the missing class has to
        // surface as an OdError.
        FAIL() << "no error without the filer class";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eNotInitializedYet);
    }
}
