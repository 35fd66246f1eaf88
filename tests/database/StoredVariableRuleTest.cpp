// The rule a host variable's value read from a settings file passes, for every variable the
// settings load reads, taken from the variable table: the value the program writes (the default)
// is taken, and a value of another kind, one the type cannot hold, or one outside the variable's
// own rule is refused with words, as a set by name refuses it.

#include "CFxString.h"
#include "FxStoredVariableRule.h"
#include "FxVariableChecks.h"
#include "FxVariableTable.h"
#include "OdDbEnums.h"
#include "OdGePoint2d.h"
#include "OdString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Refused = std::vector<std::pair<QVariant, QString>>;

// The value as a settings file holds what the program writes of it.
template <class T> QVariant AsWritten(const T& value) {
    if constexpr (std::is_same_v<T, OdString>)
        return CFxString(value).toQString();
    else if constexpr (std::is_same_v<T, double>)
        return value;
    else if constexpr (std::is_same_v<T, bool>)
        return value ? 1 : 0;
    else if constexpr (std::is_same_v<T, OdGePoint2d>)
        return QString();
    else
        return static_cast<qlonglong>(value);
}

// Values of another kind, or that the type cannot hold; a value whose type in the file is not the
// variable's (type="bool" for a whole number) is refused whatever it converts to.
template <class T> void AddOutOfType(Refused& refused) {
    if constexpr (std::is_same_v<T, short>)
        refused.insert(refused.end(), {{70000, "does not fit a 16-bit integer"},
                                       {QString("1.5"), "is not a whole number"},
                                       {QString("ten"), "is not a whole number"}});
    else if constexpr (std::is_same_v<T, bool>)
        refused.insert(refused.end(), {{2, "is neither 0 nor 1"},
                                       {-1, "is neither 0 nor 1"},
                                       {1.0, "is written as double, not as 0 or 1"}});
    else if constexpr (std::is_same_v<T, double>)
        refused.insert(refused.end(), {{QString("inf"), "is not a finite number"},
                                       {QString("x"), "is not a finite number"},
                                       {true, "is written as bool, not as a number"}});
    else if constexpr (std::is_same_v<T, OdString>)
        refused.push_back({5, "is written as int, not as text"});
    else if constexpr (!std::is_same_v<T, OdGePoint2d>)
        refused.push_back({QString("4294967296"), "does not fit a 32-bit integer"});
    if constexpr (!std::is_same_v<T, bool> && !std::is_same_v<T, double> && !std::is_same_v<T, OdString> &&
                  !std::is_same_v<T, OdGePoint2d>)
        refused.insert(refused.end(), {{true, "is written as bool, not as a whole number"},
                                       {10.0, "is written as double, not as a whole number"}});
}

// The least and greatest value the type holds, as the rule compares them.
template <class T> std::pair<double, double> Holds() {
    if constexpr (std::is_same_v<T, short>)
        return {std::numeric_limits<short>::min(), std::numeric_limits<short>::max()};
    else if constexpr (std::is_same_v<T, double>)
        return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    else
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
}

// Values just outside the variable's own rule.
template <class T> void AddOutOfRule(const FxAcceptRange& rule, Refused& refused) {
    const QString why = QStringLiteral("is out of its range, %1 to %2").arg(rule.low).arg(rule.high);
    const auto [least, greatest] = Holds<T>();
    for (const double outside : {rule.low - 1, rule.high + 1})
        if (outside >= least && outside <= greatest)
            refused.push_back(
                {std::is_same_v<T, double> ? QVariant(outside) : QVariant(qlonglong(outside)), why});
}
template <class T> void AddOutOfRule(const FxAcceptNonNegative&, Refused& refused) {
    refused.push_back({std::is_same_v<T, double> ? QVariant(-1.0) : QVariant(-1), "is negative"});
}
template <class T> void AddOutOfRule(const FxAcceptLineWeight&, Refused& refused) {
    refused.push_back({7, "is no line weight"});
}
template <class T> void AddOutOfRule(const FxAcceptAcisOutVersion&, Refused& refused) {
    refused.push_back({1, "is no version that solids can be saved in"});
}
// 0 or 1 is the type's own; the others look outside the value.
template <class T, class Accept> void AddOutOfRule(const Accept&, Refused&) {}

struct Row {
    const char* name;
    QVariant written;
    Refused refused;
};

template <class T, class Accept> Row MakeRow(const char* name, const T& def, const Accept& rule) {
    Row row{name, AsWritten(def), {}};
    AddOutOfType<T>(row.refused);
    AddOutOfRule<T>(rule, row.refused);
    return row;
}

#define FX_RULE_ROW_Stored(NAME, Type, DEFAULT, CHECK)                                                       \
    rows.push_back(MakeRow<Type>(#NAME, static_cast<Type>(DEFAULT), FX_ACCEPT_##CHECK));
#define FX_RULE_ROW_Setter(NAME, Type, DEFAULT, CHECK) FX_RULE_ROW_Stored(NAME, Type, DEFAULT, CHECK)
#define FX_RULE_ROW_Fixed(NAME, Type, DEFAULT, CHECK) fixed.push_back(#NAME);
#define FX_RULE_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                            \
    FX_RULE_ROW_##LOAD(NAME, Type, DEFAULT, CHECK)

} // namespace

TEST(StoredVariableRule, EveryVariableTheLoadReadsTakesItsWrittenValueAndRefusesOthersWithWords) {
    std::vector<Row> rows;
    std::vector<const char*> fixed;
    FX_SYSVARS_HOST_SERVICES(FX_RULE_ROW)
    ASSERT_GT(rows.size(), 300u);
    std::size_t judged = 0;
    for (const Row& row : rows) {
        const QString key = QStringLiteral("variables/%1").arg(row.name);
        EXPECT_EQ(FxStoredVariableRefusal(key, row.written).toStdString(), "")
            << row.name << " its written value";
        for (const auto& [value, why] : row.refused)
            EXPECT_EQ(FxStoredVariableRefusal(key, value).toStdString(), why.toStdString())
                << row.name << " " << value.toString().toStdString();
        judged += row.refused.empty() ? 0 : 1;
    }
    // Only the point is of no kind a file can get wrong.
    EXPECT_GT(judged, rows.size() - 5);
    // Variables the load never reads, keys of other groups and unknown names are not judged.
    for (const char* name : fixed)
        EXPECT_EQ(FxStoredVariableRefusal(QStringLiteral("variables/%1").arg(name), 70000).toStdString(), "")
            << name;
    EXPECT_EQ(FxStoredVariableRefusal("preferences_display/APERTURE", 0), QString());
    EXPECT_EQ(FxStoredVariableRefusal("variables/NOSUCHVARIABLE", 0), QString());
    EXPECT_EQ(FxStoredVariableRefusal("Variables/aperture", 0), "is out of its range, 1 to 50");
}
