/*
 * Checks two lookups of the kernel utilities: whether a locale uses simplified Chinese, and which
 * built-in text belongs to a number.
 */
#include "CFxUtils.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(CFxUtils, ChineseScriptFollowsScriptThenCountry) {
    struct Case {
        const char* locale;
        // An explicit script beats the country: zh_Hant_CN is traditional although zh_CN is
        // simplified.
        bool simplified;
    } cases[] = {{"zh_CN", true},  {"zh_SG", true},       {"zh_TW", false},    {"zh_HK", false},
                 {"zh_MO", false}, {"zh_Hant_CN", false}, {"zh_Hans_HK", true}};
    for (const Case& c : cases)
        EXPECT_EQ(CFxUtils::isChineseSimplified(QLocale(QString::fromLatin1(c.locale))), c.simplified)
            << c.locale;
}

TEST(CFxUtils, BaseStringThreeIsTheFailureLineAndUnknownNumbersAreEmpty) {
    EXPECT_EQ(CFxUtils::getBaseString(3).toUtf8(), "Command failed.");
    EXPECT_TRUE(CFxUtils::getBaseString(-1).isEmpty());
    EXPECT_TRUE(CFxUtils::getBaseString(100).isEmpty());
}
