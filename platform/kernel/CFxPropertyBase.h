#pragma once
// The property protocol of a class of drawing objects: its display name and the properties the
// properties palette reads and writes on its objects. Classes without one show no properties.

#include "CFxPropertyCollection.h"
#include "CFxString.h"
#include "CFxVariant.h"

#include "OdDbObjectId.h"

#include <memory>
#include <vector>

class OdDbObject;
class OdRxClass;
class OdRxObject;
class CFxPropertyBase;

using CFxPropertyBasePtr = std::shared_ptr<const CFxPropertyBase>;

class CFxPropertyBase {
public:
    CFxPropertyBase(const OdRxClass* rxClass, const CFxString& displayName,
                    std::vector<const CFxPropertyDescription*> properties)
        : m_class(rxClass), m_displayName(displayName), m_properties(std::move(properties)) {}

    // The protocol of the object's class, or of its nearest parent class that has one; an entity
    // of a class without one has the properties every entity has, under its kind's name. Null
    // for other objects without one (and for a null object).
    static CFxPropertyBasePtr cast(const OdRxObject* object);

    const OdRxClass* GetClass() const { return m_class; }
    // A new collection of the properties; the caller owns it. The class argument is the class
    // whose properties are asked for (null: the protocol's own class).
    void CreatePropertyCollection(const OdDbObject* object, CFxPropertyCollection** collection,
                                  const OdRxClass* rxClass = nullptr) const;
    CFxString GetClassDisplayName(const OdDbObject* object) const;
    // The value of the property of that type GUID for one vertex or point; empty when the class
    // has no such property.
    CFxVariant GetSubItemValue(const OdDbObject* object, const CFxString& typeGUID, int subItem,
                               const OdDbObjectId& viewportId = OdDbObjectId()) const;

private:
    const OdRxClass* m_class;
    CFxString m_displayName;
    std::vector<const CFxPropertyDescription*> m_properties;
};
