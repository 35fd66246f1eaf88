/*
 * Splits a version text at its dots into three numbers and composes them again with a short year
 * and a padded build. A text that does not split into three parts is replaced by the fallback.
 */
#include "CFxProductVersion.h"

#include <QString>

#ifndef FX_PRODUCT_VERSION
#define FX_PRODUCT_VERSION ""
#endif

namespace {

// Text that is no decimal number gives 0, so "2011.x.5" still counts as three parts and is
// reported as "11.0.005".
int ToNumber(const CFxString& part) {
    return part.toQString().toInt(nullptr, 10);
}

// The width pads but never cuts: 5 becomes 005, 1058 stays 1058.
QString Compose(int major, int minor, int build) {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build, 3, 10, QLatin1Char('0'));
}

} // namespace

CFxString CFxProductVersion::BuildVersionText() {
    return FX_PRODUCT_VERSION;
}

bool CFxProductVersion::GetNumbers(const CFxString& versionText, int* major, int* minor, int* build) {
    const std::vector<CFxString> parts = versionText.SplitW(".");
    if (parts.size() != 3)
        return false;
    // The cut is made on the text, so 2005 gives "05" and then the number 5.
    if (major)
        *major = ToNumber(parts[0].right(2));
    if (minor)
        *minor = ToNumber(parts[1]);
    if (build)
        *build = ToNumber(parts[2]);
    return true;
}

CFxString CFxProductVersion::Format(const CFxString& versionText) {
    int major = 0;
    int minor = 0;
    int build = 0;
    const CFxString text = GetNumbers(versionText, &major, &minor, &build)
                               ? CFxString(Compose(major, minor, build))
                               : FallbackVersionText();
    // The composed text goes through the same cut once more, which also brings
    // the fallback's year to two digits.
    const std::vector<CFxString> parts = text.SplitW(".");
    if (parts.size() != 3)
        return text;
    const CFxString year = parts[0].length() > 2 ? parts[0].right(2) : parts[0];
    return CFxString(Compose(ToNumber(year), ToNumber(parts[1]), ToNumber(parts[2])));
}
