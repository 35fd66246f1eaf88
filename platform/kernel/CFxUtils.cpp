#include "CFxUtils.h"

#include "CFxDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QLocale>

namespace {

CFxString g_applicationDirPath;
CFxString g_applicationFilePath;

} // namespace

void SetApplicationDirPath(const CFxString& path) {
    g_applicationDirPath = path;
}

void SetApplicationFilePath(const CFxString& path) {
    g_applicationFilePath = path;
}

CFxString CFxUtils::applicationDirPath() {
    if (!g_applicationDirPath.isEmpty() || !QCoreApplication::instance())
        return g_applicationDirPath;
    return CFxString(QCoreApplication::applicationDirPath());
}

CFxString CFxUtils::applicationFilePath() {
    if (!g_applicationFilePath.isEmpty() || !QCoreApplication::instance())
        return g_applicationFilePath;
    return CFxString(QCoreApplication::applicationFilePath());
}

CFxString CFxUtils::workingDirPath() {
    return CFxString(QDir::currentPath());
}

namespace {
// A compiled shape file starts with one text line "<maker>-86 <kind> 1.0" (or 1.1) ended by CR LF
// and the end-of-text byte 0x1A; <kind> tells shape and Unicode fonts from big fonts.
QByteArray ShapeHeaderKind(const QByteArray& header) {
    const int end = header.indexOf("\r\n\x1a");
    if (end <= 0)
        return QByteArray();
    const QList<QByteArray> words = header.left(end).split(' ');
    if (words.size() != 3 || !words[0].endsWith("-86") || (words[2] != "1.0" && words[2] != "1.1"))
        return QByteArray();
    return words[1].toLower();
}

bool IsTrueTypeHeader(const QByteArray& header) {
    return header.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || header.startsWith("true") ||
           header.startsWith("OTTO") || header.startsWith("ttcf");
}
} // namespace

int CFxUtils::ValidateFontType(int fontType, const CFxString& path) {
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return kFontUnreadable;
    const QByteArray header = file.read(64);
    bool valid = false;
    switch (fontType) {
    case 1: // shape font
    case 3: // shape file
        valid = ShapeHeaderKind(header) == "shapes" || ShapeHeaderKind(header) == "unifont";
        break;
    case 2:
        valid = IsTrueTypeHeader(header);
        break;
    case 4:
        valid = ShapeHeaderKind(header) == "bigfont";
        break;
    default:
        break;
    }
    return valid ? kFontValid : kFontOfOtherKind;
}

bool CFxUtils::IsModelModeActive(const OdDbDatabase* database) {
    if (!database)
        return false;
    if (database->getTILEMODE())
        return true;
    CFxDatabasePtr drawing = CFxDatabase::cast(database);
    if (drawing.isNull())
        return false;
    try {
        return drawing->getCVPORT() > 1;
    } catch (const OdError&) {
        return false; // a drawing whose viewport cannot be told works on its sheet
    }
}

CFxString CFxUtils::quoteString(const CFxString& text, bool escapeMarkup) {
    return escapeMarkup ? text.EncodeHTML() : text;
}

int CFxUtils::ConvertToOSMODE(int snapMode) {
    static const int bits[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 0, 16384};
    if (snapMode < 0 || snapMode >= static_cast<int>(sizeof(bits) / sizeof(bits[0])))
        return 0;
    return bits[snapMode];
}

CFxString CFxUtils::getBaseString(int number) {
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("CFxUtils", "Yes"),
        QT_TRANSLATE_NOOP("CFxUtils", "No"),
        QT_TRANSLATE_NOOP("CFxUtils", "Error"),
        QT_TRANSLATE_NOOP("CFxUtils", "Command failed."),
    };
    if (number < 0 || number >= static_cast<int>(sizeof(texts) / sizeof(texts[0])))
        return CFxString();
    return CFxString(QCoreApplication::translate("CFxUtils", texts[number]));
}

bool CFxUtils::isChineseSimplified() {
    return isChineseSimplified(QLocale::system());
}

bool CFxUtils::isChineseSimplified(const QLocale& locale) {
    switch (locale.script()) {
    case QLocale::SimplifiedHanScript:
        return true;
    case QLocale::TraditionalHanScript:
        return false;
    default:
        break;
    }
    switch (locale.country()) {
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Macau:
        return false;
    default:
        return true;
    }
}
