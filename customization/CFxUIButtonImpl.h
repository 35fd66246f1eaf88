// A mouse or digitizer button of a customization group: a button number bound to a command
// definition of the group. The "click" element and the CUI "ButtonItem" element.
#pragma once

#include "CFxUI.h"
#include "CFxUIBoundItem.h"

class QDomElement;

class CFxUIButtonImpl : public CFxUIBoundItem<CFxUIButton> {
public:
    explicit CFxUIButtonImpl(int number = 0) : m_number(number) {}
    CFxUIButtonImpl(const CFxUIButtonImpl&) = delete;
    CFxUIButtonImpl& operator=(const CFxUIButtonImpl&) = delete;
    ~CFxUIButtonImpl() override;

    int GetButtonNumber() const override { return m_number; }

    // A "click" element; reading never fails.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& parent) const;
    // A CUI "ButtonItem" element numbered by its place; false when its macro is not among the
    // group's definitions.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group, int number);

private:
    int m_number;
};
