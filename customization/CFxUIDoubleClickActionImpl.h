// A double-click action of a customization group: the class key of the objects it serves (a
// runtime class name, or "VNOTE", "ATTBLOCKREF" or "XREF") bound to a command definition. The
// "action" element and the CUI "DoubleClickAction" element.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

class QDomElement;

class CFxUIDoubleClickActionImpl : public CFxUIDoubleClickAction, public CFxUIItem {
public:
    explicit CFxUIDoubleClickActionImpl(const CFxString& className = CFxString()) : m_className(className) {}
    CFxUIDoubleClickActionImpl(const CFxUIDoubleClickActionImpl&) = delete;
    CFxUIDoubleClickActionImpl& operator=(const CFxUIDoubleClickActionImpl&) = delete;
    ~CFxUIDoubleClickActionImpl() override;

    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { FxKeepValue(m_name, name); }
    CFxString GetClassName() const override { return m_className; }
    void SetDefinition(CFxUIItemDefinition* definition) override;
    CFxUIItemDefinition* GetDefinition() const override { return m_definition; }
    bool IsObsolete() const override { return IsItemObsolete(); }
    void SetObsolete(bool obsolete) override { SetItemObsolete(obsolete); }

    CFxUIGroup* GetGroup() const { return GetItemGroup(); }

    // An "action" element; reading never fails.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& parent) const;
    // A CUI "DoubleClickAction": name and macro only, so the class key stays empty.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group);

private:
    CFxUIItemDefinition* m_definition = nullptr;
    CFxString m_name;
    CFxString m_className;
};
