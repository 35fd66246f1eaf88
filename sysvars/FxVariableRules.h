#pragma once
// The acceptance rules of the variable table's CHECK column by variable name, for the checks made
// before a value is set by name (the variable validator's rule check).

class OdDbDatabase;
class OdResBuf;
class OdString;

// Whether the variable of the name accepts the value by its rule (a range, 0 or 1, a line weight
// ...). The value is taken in the variable's own type; a name the table does not hold, and a value
// that does not convert to the type (its kind is the validator's to judge), are not refused here.
bool FxVariableAcceptsValue(const OdString& name, const OdResBuf& value, const OdDbDatabase* database);

// Hands FxVariableAcceptsValue to the variable validator as its rule check.
void FxRegisterVariableRules();
