#include "FxStoredVariableRule.h"

#include "FxVariableChecks.h"
#include "FxVariableTable.h"
#include "OdDbEnums.h"
#include "OdGePoint2d.h"
#include "OdString.h"

#include <QHash>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace {

// The value as a whole number within low and high; why not otherwise.
bool WholeNumber(const QVariant& value, qlonglong low, qlonglong high, const char* fits, qlonglong& out,
                 QString& why) {
    bool number = false;
    const double real = value.toDouble(&number);
    if (!number || !std::isfinite(real) || std::floor(real) != real) {
        why = QStringLiteral("is not a whole number");
        return false;
    }
    bool converted = false;
    out = value.toLongLong(&converted);
    if (!converted || out < low || out > high) {
        why = QStringLiteral("does not fit %1").arg(QLatin1String(fits));
        return false;
    }
    return true;
}

bool IsWholeNumberType(int type) {
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Whether the file wrote the value as a value of the variable's kind: a whole number as a whole
// number (or its text, as a set by name takes it), a real also as a whole number, an on/off value
// also as bool, text as text. A value of another type ("bool" for APERTURE, "double" for a whole
// number) was never written for the variable: converted, it would be taken and kept as if it were.
template <class T> bool OfItsKind(const QVariant& value, QString& why) {
    const int type = value.userType();
    if (type == QMetaType::UnknownType)
        return true;
    const bool text = type == QMetaType::QString;
    bool fits = false;
    const char* kind = "a whole number";
    if constexpr (std::is_same_v<T, OdString>) {
        fits = text;
        kind = "text";
    } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
        fits = true;
    } else if constexpr (std::is_same_v<T, double>) {
        fits = text || IsWholeNumberType(type) || type == QMetaType::Double || type == QMetaType::Float;
        kind = "a number";
    } else if constexpr (std::is_same_v<T, bool>) {
        fits = text || IsWholeNumberType(type) || type == QMetaType::Bool;
        kind = "0 or 1";
    } else {
        fits = text || IsWholeNumberType(type);
    }
    if (!fits)
        why = QStringLiteral("is written as %1, not as %2")
                  .arg(QLatin1String(value.typeName()), QLatin1String(kind));
    return fits;
}

// The value in the variable's type, as a set by name takes it; false with why when it is of
// another kind or the type cannot hold it.
template <class T> bool FromFile(const QVariant& value, T& out, QString& why) {
    if (!OfItsKind<T>(value, why))
        return false;
    qlonglong whole = 0;
    if constexpr (std::is_same_v<T, OdString> || std::is_same_v<T, OdGePoint2d>) {
        (void)value;
        (void)out;
        (void)why;
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        bool converted = false;
        out = value.toDouble(&converted);
        if (converted && std::isfinite(out))
            return true;
        why = QStringLiteral("is not a finite number");
        return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!WholeNumber(value, 0, 1, "", whole, why) || (whole != 0 && whole != 1)) {
            why = QStringLiteral("is neither 0 nor 1");
            return false;
        }
        out = whole != 0;
        return true;
    } else if constexpr (std::is_same_v<T, short>) {
        if (!WholeNumber(value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max(),
                         "a 16-bit integer", whole, why))
            return false;
        out = static_cast<short>(whole);
        return true;
    } else if constexpr (std::is_same_v<T, unsigned long>) {
        // A 32-bit integer's bit pattern, as a set by name takes it, or a number not negative.
        if (!WholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::uint32_t>::max(), "a 32-bit integer", whole, why))
            return false;
        out = static_cast<unsigned long>(static_cast<std::uint32_t>(whole));
        return true;
    } else {
        // long and the enumerations hold 32 bits here, as in the drawing's data.
        if (!WholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), "a 32-bit integer", whole, why))
            return false;
        out = static_cast<T>(whole);
        return true;
    }
}

// What a value that the rule refuses is, in words.
QString Refusal(const FxAcceptRange& rule) {
    return QStringLiteral("is out of its range, %1 to %2").arg(rule.low).arg(rule.high);
}
QString Refusal(const FxAcceptNonNegative&) {
    return QStringLiteral("is negative");
}
QString Refusal(const FxAcceptZeroOrOne&) {
    return QStringLiteral("is neither 0 nor 1");
}
QString Refusal(const FxAcceptLineWeight&) {
    return QStringLiteral("is no line weight");
}
QString Refusal(const FxAcceptAcisOutVersion&) {
    return QStringLiteral("is no version that solids can be saved in");
}

// Rules that judge the value alone; the others look at the disk or the drawing.
template <class Accept> constexpr bool kJudgesTheValue = true;
template <> constexpr bool kJudgesTheValue<FxAcceptAny> = false;
template <> constexpr bool kJudgesTheValue<FxAcceptSaveFilePath> = false;
template <> constexpr bool kJudgesTheValue<FxAcceptOpenableId> = false;

template <class T, class Accept> QString Judge(const QVariant& value, Accept accept) {
    T converted{};
    QString why;
    if (!FromFile<T>(value, converted, why))
        return why;
    if constexpr (kJudgesTheValue<Accept>)
        return accept(converted) ? QString() : Refusal(accept);
    return QString();
}

using Rule = QString (*)(const QVariant& value);

// The variables the settings load reads: those it stores and those it sets through their setters.
#define FX_FILE_RULE_Stored(NAME, Type, CHECK)                                                               \
    rules.insert(QStringLiteral(#NAME).toUpper(),                                                            \
                 [](const QVariant& value) { return Judge<Type>(value, FX_ACCEPT_##CHECK); });
#define FX_FILE_RULE_Setter(NAME, Type, CHECK) FX_FILE_RULE_Stored(NAME, Type, CHECK)
#define FX_FILE_RULE_Fixed(NAME, Type, CHECK)
#define FX_FILE_RULE_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                       \
    FX_FILE_RULE_##LOAD(NAME, Type, CHECK)

const QHash<QString, Rule>& Rules() {
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> rules;
        FX_SYSVARS_HOST_SERVICES(FX_FILE_RULE_ROW)
        return rules;
    }();
    return rules;
}

#undef FX_FILE_RULE_ROW
#undef FX_FILE_RULE_Fixed
#undef FX_FILE_RULE_Setter
#undef FX_FILE_RULE_Stored

} // namespace

QString FxStoredVariableRefusal(const QString& key, const QVariant& value) {
    const int slash = key.indexOf(QLatin1Char('/'));
    if (slash < 0 || key.leftRef(slash).compare(QLatin1String("variables"), Qt::CaseInsensitive) != 0)
        return QString();
    const auto found = Rules().constFind(key.mid(slash + 1).toUpper());
    return found == Rules().constEnd() ? QString() : found.value()(value);
}
