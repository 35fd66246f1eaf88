/*
 * Decides whether a value may be given to a system variable. IsValid reads the variable's current
 * value from the drawing, compares kind and width with it, and then asks the installed rule check.
 * The single validator lives between CreateValidator and DestroyValidator, while the rule check is
 * kept apart from it and outlasts its destruction.
 */
#include "CFxSetVarValidator.h"

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<CFxSetVarValidator>& validator() {
    static std::unique_ptr<CFxSetVarValidator> instance;
    return instance;
}

CFxSetVarValidator::RuleCheck g_ruleCheck = nullptr;

} // namespace

void CFxSetVarValidator::CreateValidator() {
    if (!validator())
        validator() = std::make_unique<CFxSetVarValidator>();
}

void CFxSetVarValidator::DestroyValidator() {
    validator().reset();
}

CFxSetVarValidator* CFxSetVarValidator::GetValidator() {
    return validator().get();
}

void CFxSetVarValidator::SetRuleCheck(RuleCheck check) {
    g_ruleCheck = check;
}

namespace {

bool IsNumber(OdResBuf::Kind kind) {
    switch (kind) {
    case OdResBuf::kDouble:
    case OdResBuf::kBool:
    case OdResBuf::kInt8:
    case OdResBuf::kInt16:
    case OdResBuf::kInt32:
    case OdResBuf::kInt64:
        return true;
    default:
        return false;
    }
}

bool IsWhole(OdResBuf::Kind kind) {
    return IsNumber(kind) && kind != OdResBuf::kDouble;
}

// Call this only for a kind that IsWhole accepts, since whatever is not listed is read as a 64-bit
// integer.
long long WholeValue(const OdResBuf& value) {
    switch (value.kind()) {
    case OdResBuf::kBool:
        return value.getBool() ? 1 : 0;
    case OdResBuf::kInt8:
        return value.getInt8();
    case OdResBuf::kInt16:
        return value.getInt16();
    case OdResBuf::kInt32:
        return value.getInt32();
    default:
        return value.getInt64();
    }
}

// Whether a whole number fits the width of the variable's current value.
bool FitsWidth(const OdResBuf& current, long long value) {
    switch (current.kind()) {
    case OdResBuf::kBool:
        return value == 0 || value == 1;
    case OdResBuf::kInt8:
        return value >= -128 && value <= 127;
    case OdResBuf::kInt16:
        return value >= -32768 && value <= 32767;
    case OdResBuf::kInt32:
        return value >= INT32_MIN && value <= INT32_MAX;
    default:
        return true;
    }
}

bool KindFits(const OdResBuf& current, const OdResBuf& value) {
    const OdResBuf::Kind now = current.kind();
    const OdResBuf::Kind given = value.kind();
    // Colours are tested first, so that the current value's own kind does not matter: a colour now
    // held as a number still takes a text. A real number is refused.
    if (current.restype() == OdResBuf::kRtColor) // an index or a colour's text
        return IsWhole(given) || given == OdResBuf::kString;
    if (IsNumber(now)) {
        if (!IsNumber(given))
            return false;
        // The width is compared only when both sides are whole: 40000 is refused for a 16-bit
        // variable, whose limit is 32767, but passes for a 32-bit or a real one.
        return !IsWhole(now) || !IsWhole(given) || FitsWidth(current, WholeValue(value));
    }
    // An object or handle variable also takes a text, which can name the object.
    if (now == OdResBuf::kString || now == OdResBuf::kObjectId || now == OdResBuf::kHandle)
        return given == OdResBuf::kString || given == now;
    if (now == OdResBuf::kPoint)
        return given == OdResBuf::kPoint;
    return given == now;
}

} // namespace

bool CFxSetVarValidator::IsValid(const OdString& name, const OdResBuf* value, OdDbDatabase* database) const {
    if (!value || !database)
        return false;
    // An OdError thrown by the lookup or by the rule check counts as a refusal and does not reach
    // the caller.
    try {
        const OdResBufPtr current = database->getSysVar(name);
        if (current.isNull() || !KindFits(*current, *value))
            return false;
        // The rule runs last, so it sees only values whose kind already fits.
        return !g_ruleCheck || g_ruleCheck(name, *value, database);
    } catch (const OdError&) {
        return false;
    }
}
