/*
 * Turns a language number into the name of its folder, with a directory separator at both ends.
 * The number comes from the caller or from the host application's services, and 0 stands for the
 * language of the system locale. A number without a folder of its own ends up at the English one.
 */
#include "FxLanguageFolderName.h"

#include "CFxHostAppServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"

#include <QDir>
#include <utility>

namespace {
constexpr int kChineseTraditional = 8;
constexpr int kChineseSimplified = 9;
constexpr int kEnglish = 2;

// The folder of a language number other than the two Chinese ones; English for any unknown one.
const char* FolderOf(int number) {
    // 8 and 9 have no row because LanguageFolderName deals with them first; passed in here, they
    // would give "english".
    static const std::pair<int, const char*> rows[] = {
        {1, "german"},      {2, "english"},  {3, "turkish"},  {4, "hungarian"}, {5, "polish"},
        {6, "japanese"},    {10, "italian"}, {11, "spanish"}, {12, "greek"},    {13, "korean"},
        {14, "vietnamese"}, {15, "catalan"}, {16, "thai"},    {17, "dutch"},    {18, "russian"},
        {19, "portuguese"}, {20, "czech"}};
    for (const auto& row : rows)
        if (row.first == number)
            return row.second;
    return "english";
}

// Without services or a host the result is 0, so the folder then follows the system locale.
int CurrentLanguage() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    return host ? static_cast<int>(static_cast<CFxHostAppServices*>(host)->getLANGUAGE()) : 0;
}
} // namespace

int LanguageNumberOfLocale(const QLocale& locale) {
    static const std::pair<QLocale::Language, int> rows[] = {
        {QLocale::Catalan, 15},   {QLocale::Czech, 20},   {QLocale::Dutch, 17},    {QLocale::French, 7},
        {QLocale::German, 1},     {QLocale::Greek, 12},   {QLocale::Hungarian, 4}, {QLocale::Italian, 10},
        {QLocale::Japanese, 6},   {QLocale::Korean, 13},  {QLocale::Polish, 5},    {QLocale::Portuguese, 19},
        {QLocale::Russian, 18},   {QLocale::Spanish, 11}, {QLocale::Thai, 16},     {QLocale::Turkish, 3},
        {QLocale::Vietnamese, 14}};
    // Chinese is settled before the table because the language alone does not tell the two scripts
    // apart. The rows ignore the country, so Portuguese gives 19 for Brazil and Portugal alike.
    if (locale.language() == QLocale::Chinese)
        return CFxUtils::isChineseSimplified(locale) ? kChineseSimplified : kChineseTraditional;
    for (const auto& row : rows)
        if (row.first == locale.language())
            return row.second;
    return kEnglish;
}

QString LanguageFolderName(int language) {
    // 0 is replaced before the Chinese test, so a Chinese system locale takes that branch too.
    // With "/" as separator, 1 gives "/german/" and 9 gives "/chinese/simplified/".
    const int number = language == 0 ? LanguageNumberOfLocale(QLocale::system()) : language;
    const QString separator = QDir::separator();
    if (number == kChineseTraditional || number == kChineseSimplified)
        return separator + QStringLiteral("chinese") + separator +
               (number == kChineseTraditional ? QStringLiteral("traditional")
                                              : QStringLiteral("simplified")) +
               separator;
    return separator + QLatin1String(FolderOf(number)) + separator;
}

QString LanguageFolderName() {
    return LanguageFolderName(CurrentLanguage());
}
