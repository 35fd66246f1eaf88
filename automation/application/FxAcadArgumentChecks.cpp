/*
 * Decides from a table of ranges whether an integer argument is acceptable, and words the refusals
 * for numbers and unreadable texts. A new kind of argument needs an enumerator and a row here,
 * whose two texts are put straight into the message.
 */
#include "FxAcadArgumentChecks.h"

#include "FxErrorDescription.h"

#include <QString>

#include <cmath>

namespace {

struct ArgumentRule {
    FxAcadArgument argument;
    int lowest;
    int highest;
    int excluded; // a value inside the range that the argument does not take, or kNone
    const char16_t* name;
    const char16_t* values;
};

// Lies outside every range below, so a row that carries it excludes nothing.
constexpr int kNone = -1000;

const ArgumentRule kRules[] = {
    {FxAcadArgument::kAngleUnits, 0, 4, kNone, u"angle unit",
     u"0 (degrees), 1 (degrees, minutes and seconds), 2 (grads), 3 (radians) or 4 (surveyor's units)"},
    {FxAcadArgument::kLinearUnits, -1, 5, 0, u"unit",
     u"-1 (the drawing's), 1 (scientific), 2 (decimal), 3 (engineering), 4 (architectural) or 5 "
     u"(fractional)"},
    {FxAcadArgument::kPrecision, 0, 8, kNone, u"precision", u"0 to 8 places"},
    {FxAcadArgument::kCoordinateSystem, 0, 4, kNone, u"coordinate system",
     u"0 (world), 1 (UCS), 2 (display), 3 (sheet display) or 4 (object)"},
    {FxAcadArgument::kWindowState, 1, 3, kNone, u"window state",
     u"1 (normal), 2 (minimized) or 3 (maximized)"},
};

} // namespace

HRESULT FxCheckArgument(FxAcadArgument argument, int value) {
    for (const ArgumentRule& rule : kRules) {
        if (rule.argument != argument)
            continue;
        // For kLinearUnits, 0 lies within -1 to 5 and is refused only by the last test.
        if (value >= rule.lowest && value <= rule.highest && value != rule.excluded)
            return S_OK;
        return FxReportError(E_INVALIDARG, QStringLiteral("the %1 %2 is refused: it is %3")
                                               .arg(QString::fromUtf16(rule.name))
                                               .arg(value)
                                               .arg(QString::fromUtf16(rule.values))
                                               .toStdU16String());
    }
    // Reached only by an argument without a row, which is refused without words.
    return E_INVALIDARG;
}

HRESULT FxCheckFinite(double value, const char16_t* what) {
    if (std::isfinite(value))
        return S_OK;
    return FxReportError(
        E_INVALIDARG,
        QStringLiteral("%1 must be a finite number").arg(QString::fromUtf16(what)).toStdU16String());
}

HRESULT FxRefuseUnreadText(const char16_t* what, BSTR text) {
    const QString given = text ? QString::fromUtf16(text, static_cast<int>(SysStringLen(text))) : QString();
    // Quotes at most 80 characters. Both texts go into one arg call, so a "%2" inside the client's
    // text is not taken for a placeholder.
    return FxReportError(E_INVALIDARG, QStringLiteral("\"%1\" cannot be read as %2")
                                           .arg(given.left(80), QString::fromUtf16(what))
                                           .toStdU16String());
}
