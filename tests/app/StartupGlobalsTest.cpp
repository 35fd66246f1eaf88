// Names shared through the start-up globals and the compiled-in resource tree.
#include "FxCompiledResources.h"
#include "FxStartupGlobals.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// Constant-initialised: usable by other globals before main.
static_assert(kFixedProfileFileBase[0] == 'p', "constant-initialised");

TEST(StartupGlobals, ProfileFileNamesAreBuiltFromTheParts) {
    // Starting from a QString makes each + a string concatenation, taken from left to right.
    const QString fixedCopy =
        QString("base/") + kFixedProfileFileBase + kCopyFileSuffix + kSettingsFileSuffix;
    EXPECT_EQ(fixedCopy, "base/profile_fixed_copy.xml");
    // The three-value arg fills %1 to %3 in one pass, so a percent sign inside a value would not
    // be replaced again.
    EXPECT_EQ(QString("base/%1/%2%3").arg(kProfilesFolderName, kProfileFileBase, kSettingsFileSuffix),
              "base/Profiles/profile.xml");
    EXPECT_STREQ(kPreferencesModelPlotSection, "preferences_plotsettings_model");
    EXPECT_STREQ(kRichLineStylesDefaultsFolder, "../Default Files/RichLine Styles/");
    EXPECT_STREQ(kSecondCommandWindowGeometryKey, "second_cmdwnd_geometry");
}

TEST(StartupGlobals, ResourceTreeHoldsTheNamedImagesAndStyleSheet) {
    // Registration has to come before the first ":/" lookup, since these paths exist only while
    // the tree is registered.
    RegisterCompiledResources();
    // Loading through QImage asks more than existence: a file that is present but does not decode
    // also gives a null image.
    for (const char* path :
         {":/images/matrixtoolbar/leftArrows.png", ":/images/matrixtoolbar/rightArrows.png",
          ":/images/matrixtoolbar/upArrows.png", ":/images/matrixtoolbar/downArrows.png",
          ":/images/nopreview.png", ":/images/PICKADD_Single.png", ":/images/PICKADD_Multi.png",
          ":/images/Select_Entities.png", ":/images/QSELECT.png"})
        EXPECT_FALSE(QImage(path).isNull()) << path;
    EXPECT_TRUE(QFile::exists(":/stylesheets/default.qss"));
    UnregisterCompiledResources();
    // The same path, found a moment ago, must now be gone.
    EXPECT_FALSE(QFile::exists(":/stylesheets/default.qss"));
}
