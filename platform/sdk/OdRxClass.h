#pragma once
// Run-time class description: name, parent, pseudo-constructor and protocol extensions.

#include "OdRxObject.h"
#include "OdString.h"

#include <mutex>
#include <utility>
#include <vector>

class OdRxClass : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxClass);

public:
    OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr, int dwgVersion,
              int maintVersion, int proxyFlags, const OdString& dxfName, const OdString& appName);

    const OdString& name() const { return m_name; }
    const OdString& dxfName() const { return m_dxfName; }
    // Built-in classes learn their DXF name when the database classes are initialised.
    void setDxfName(const OdString& dxfName) { m_dxfName = dxfName; }
    const OdString& appName() const { return m_appName; }
    OdRxClass* myParent() const { return m_parent.get(); }
    int proxyFlags() const { return m_proxyFlags; }
    int getClassVersion(int* maintVersion = nullptr) const;

    // True for this class and every class derived from it.
    bool isDerivedFrom(const OdRxClass* other) const;

    OdPseudoConstructorType constructor() const { return m_constructor; }
    void setConstructor(OdPseudoConstructorType constr) { m_constructor = constr; }
    // A new object of this class through its pseudo-constructor; null when it has none.
    OdRxObjectPtr create() const;

    // Protocol extensions. addX replaces and returns the previous extension for that protocol
    // class on this class; getX also looks through the parents; delX removes it from this class
    // only and returns it.
    OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* extension);
    OdRxObjectPtr getX(const OdRxClass* protocolClass) const;
    OdRxObjectPtr delX(const OdRxClass* protocolClass);

private:
    OdString m_name;
    OdSmartPtr<OdRxClass> m_parent;
    OdPseudoConstructorType m_constructor;
    int m_dwgVersion;
    int m_maintVersion;
    int m_proxyFlags;
    OdString m_dxfName;
    OdString m_appName;
    mutable std::recursive_mutex m_mutex;
    std::vector<std::pair<OdSmartPtr<OdRxClass>, OdRxObjectPtr>> m_extensions;
};

typedef OdSmartPtr<OdRxClass> OdRxClassPtr;

// The registered class of that name, or null.
OdRxClass* odrxFindClass(const OdString& name);
// The registry of all classes by name (case-sensitive); a sorted iterator walks them by name.
class OdRxDictionary;
OdRxDictionary* odrxClassDictionary();
