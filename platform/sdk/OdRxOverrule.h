#pragma once
// Overrules: objects that take over behaviour of the objects of a class (and its derived
// classes) while overruling is switched on.

#include "OdArray.h"
#include "OdRxClass.h"

class OdRxOverrule : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxOverrule);

public:
    // Whether the overrule takes on this object; all objects unless overridden.
    virtual bool isApplicable(const OdRxObject* /*subject*/) const { return true; }

    // Adds the overrule for the class, at the end of the class's list or at its front.
    static void addOverrule(OdRxClass* cls, OdRxOverrule* overrule, bool addAtLast = false);
    // Removes the overrule from the class's list; false when it was not there.
    static bool removeOverrule(OdRxClass* cls, OdRxOverrule* overrule);
    static void setIsOverruling(bool on);
    static bool isOverruling();
    // The overrules of the class and then of its parents, each list in order.
    static OdArray<OdSmartPtr<OdRxOverrule>> overrulesFor(const OdRxClass* cls);
    // Whether an overrule of that kind applies to the object while overruling is on.
    static bool hasOverrule(const OdRxObject* subject, const OdRxClass* overruleClass);
    // Drops every overrule and switches overruling off (shutdown).
    static void removeAllOverrules();
};

typedef OdSmartPtr<OdRxOverrule> OdRxOverrulePtr;
