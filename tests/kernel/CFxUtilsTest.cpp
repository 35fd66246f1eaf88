#include "CFxUtils.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(CFxUtils, ChineseScriptFollowsScriptThenCountry) {
    struct Case {
        const char* locale;
        bool simplified;
    } cases[] = {{"zh_CN", true},  {"zh_SG", true},       {"zh_TW", false},    {"zh_HK", false},
                 {"zh_MO", false}, {"zh_Hant_CN", false}, {"zh_Hans_HK", true}};
    for (const Case& c : cases)
        EXPECT_EQ(CFxUtils::isChineseSimplified(QLocale(QString::fromLatin1(c.locale))), c.simplified)
            << c.locale;
}

TEST(CFxUtils, SnapModesMapToSingleOsmodeBits) {
    EXPECT_EQ(CFxUtils::ConvertToOSMODE(0), 1);
    EXPECT_EQ(CFxUtils::ConvertToOSMODE(13), 8192);
    EXPECT_EQ(CFxUtils::ConvertToOSMODE(15), 16384);
    for (int outside : {-1, 14, 16})
        EXPECT_EQ(CFxUtils::ConvertToOSMODE(outside), 0) << outside;
}

TEST(CFxUtils, BaseStringThreeIsTheFailureLineAndUnknownNumbersAreEmpty) {
    EXPECT_EQ(CFxUtils::getBaseString(3).toUtf8(), "Command failed.");
    EXPECT_TRUE(CFxUtils::getBaseString(-1).isEmpty());
    EXPECT_TRUE(CFxUtils::getBaseString(100).isEmpty());
}
