/*
 * Checks a value against the variable table's CHECK column before it is set by name. The table's
 * rows expand into a map from name to rule function, and FxRegisterVariableRules hands the lookup
 * to the validator, which BindSystemVariables triggers.
 */
#include "FxVariableRules.h"

#include "CFxSetVarValidator.h"
#include "FxVariableBinding.h"
#include "FxVariableChecks.h"
#include "OdError.h"

#include <string>
#include <unordered_map>

namespace {

typedef bool (*RowRule)(const OdResBuf& value, const OdDbDatabase* database);

// Converts first, so the rule compares in the row's own type. For CURSORSIZE, Range(1, 100) on a
// short, 0 converts and is refused, while a buffer that cannot become a short returns true without
// reaching the rule.
template <class Row, class Accept>
bool Accepts(const OdResBuf& value, const OdDbDatabase* database, Accept accept) {
    typename Row::ValueType converted;
    try {
        converted =
            FxFromResBufChecked<typename Row::ValueType>(&value, dynamic_cast<const CFxDatabase*>(database));
    } catch (const OdError&) {
        return true;
    }
    return accept(converted);
}

// The lambda captures nothing, which is what lets it convert to the plain RowRule pointer.
#define FX_RULE_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                            \
    {#NAME, [](const OdResBuf& value, const OdDbDatabase* database) {                                        \
         return Accepts<FxSysVarRow_##NAME>(value, database, FX_ACCEPT_##CHECK);                             \
     }},

// Built once, on the first lookup. MENUNAME belongs to neither group, so it has no rule.
const std::unordered_map<std::string, RowRule>& Rules() {
    static const std::unordered_map<std::string, RowRule> rules = {FX_SYSVARS_DATABASE(FX_RULE_ROW)
                                                                       FX_SYSVARS_HOST_SERVICES(FX_RULE_ROW)};
    return rules;
}

#undef FX_RULE_ROW

} // namespace

bool FxVariableAcceptsValue(const OdString& name, const OdResBuf& value, const OdDbDatabase* database) {
    const auto found = Rules().find(CFxString(name.upper()).toUtf8());
    return found == Rules().end() || found->second(value, database);
}

void FxRegisterVariableRules() {
    CFxSetVarValidator::SetRuleCheck(&FxVariableAcceptsValue);
}
