// The validator that checks values set through the system-variable dictionary. The system
// services make it at start-up and destroy it at shutdown; there is at most one.
#pragma once

class OdDbDatabase;
class OdResBuf;
class OdString;

class CFxSetVarValidator {
public:
    // Makes the validator unless there is one.
    static void CreateValidator();
    // Destroys the validator; nothing happens when there is none.
    static void DestroyValidator();
    // The validator, or null outside CreateValidator and DestroyValidator.
    static CFxSetVarValidator* GetValidator();

    // Whether the value may be handed to the variable's setter: the variable must hold a value in
    // the drawing, and the new value must be of a kind that fits it (a number for a number, a text
    // for a text or a named object, a point for a point), for whole numbers within the variable's
    // width (0 or 1 for a switch), and one the variable's own rule accepts (its range), as the
    // rule check answers. The setter does the variable's own checks after it.
    bool IsValid(const OdString& name, const OdResBuf* value, OdDbDatabase* database) const;

    // The rules of the program's variables by name: whether the variable takes the value. The
    // variable table fills it at start-up; without one no value is refused by a rule.
    typedef bool (*RuleCheck)(const OdString& name, const OdResBuf& value, const OdDbDatabase* database);
    static void SetRuleCheck(RuleCheck check);
};
