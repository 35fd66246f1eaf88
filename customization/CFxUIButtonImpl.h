// A mouse or digitizer button of a customization group: a button number bound to a command
// definition of the group. The "click" element and the CUI "ButtonItem" element.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

class QDomElement;

class CFxUIButtonImpl : public CFxUIButton, public CFxUIItem {
public:
    explicit CFxUIButtonImpl(int number = 0) : m_number(number) {}
    CFxUIButtonImpl(const CFxUIButtonImpl&) = delete;
    CFxUIButtonImpl& operator=(const CFxUIButtonImpl&) = delete;
    ~CFxUIButtonImpl() override;

    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { m_name = name; }
    // Takes a definition of its own group: one of another group is replaced by the own group's
    // definition of that id.
    void SetDefinition(CFxUIItemDefinition* definition) override;
    CFxUIItemDefinition* GetDefinition() const override { return m_definition; }
    int GetButtonNumber() const override { return m_number; }
    bool IsObsolete() const override { return IsItemObsolete(); }
    void SetObsolete(bool obsolete) override { SetItemObsolete(obsolete); }
    virtual void SetGroup(CFxUIGroup* group);

    CFxUIGroup* GetGroup() const { return GetItemGroup(); }

    // A "click" element; reading never fails.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& parent) const;
    // A CUI "ButtonItem" element numbered by its place; false when its macro is not among the
    // group's definitions.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group, int number);

private:
    CFxUIItemDefinition* m_definition = nullptr;
    CFxString m_name;
    int m_number;
};
