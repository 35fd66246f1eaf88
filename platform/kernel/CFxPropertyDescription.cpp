/*
 * Reads and writes one property through the functions it was built with, and tallies a
 * collection's properties by category for the palette.
 */
#include "CFxPropertyDescription.h"
#include "CFxPropertyCollection.h"

#include "OdDbObject.h"
#include "OdError.h"

CFxVariant CFxPropertyDescription::GetValue(const OdDbObject* object, int subItem) const {
    return object ? m_getter(object, subItem) : CFxVariant();
}

// Both answers are nonzero, so callers must compare with kWritten. A missing setter is caught
// before the call because calling an empty std::function throws.
int CFxPropertyDescription::SetValue(OdDbObject* object, const CFxVariant& value, int subItem) const {
    if (!object || !m_setter || !object->isWriteEnabled())
        return kRefused;
    try {
        return m_setter(object, value, subItem) ? kWritten : kRefused;
    } catch (const OdError&) {
        // A name the drawing lacks (layer, line type) refuses the value and changes nothing.
        return kRefused;
    }
}

void CFxPropertyCollection::GetCategories(std::vector<std::pair<CFxString, int>>& categories) const {
    // Categories General, Geometry, General yield (General, 2), (Geometry, 1).
    for (const CFxPropertyDescription* property : m_properties) {
        auto found = categories.begin();
        while (found != categories.end() && !(found->first == property->GetCategory()))
            ++found;
        if (found == categories.end())
            categories.emplace_back(property->GetCategory(), 1);
        else
            ++found->second;
    }
}
