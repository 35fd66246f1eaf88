// A temporary override key: a key that, while held, overrides a drawing aid, with one command
// macro for key down and one for key up. The macros are texts, not definition references. Nothing
// binds the key to the keyboard; the model keeps, reads, writes and imports it.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

class QDomElement;

class CFxUITempOverrideKeyImpl : public CFxUITempOverrideKey, public CFxUIItem {
public:
    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { FxKeepValue(m_name, name); }
    CFxString GetDescription() const override { return m_description; }
    void SetDescription(const CFxString& description) override { FxKeepValue(m_description, description); }
    QKeySequence GetAccelerator() const override { return m_accelerator; }
    void SetAccelerator(const QKeySequence& key) override { FxKeepValue(m_accelerator, key); }
    CFxString GetMacroDown() const override { return m_macroDown; }
    void SetMacroDown(const CFxString& macro) override { FxKeepValue(m_macroDown, macro); }
    CFxString GetMacroUp() const override { return m_macroUp; }
    void SetMacroUp(const CFxString& macro) override { FxKeepValue(m_macroUp, macro); }
    bool IsObsolete() const override { return IsItemObsolete(); }
    void SetObsolete(bool obsolete) override { SetItemObsolete(obsolete); }
    CFxUIGroup* GetGroup() const { return GetItemGroup(); }

    // A "key" element of "temp_override_keys".
    bool ReadXml(const QDomElement& element);
    bool WriteXml(QDomElement& parent) const;
    // A CUI "Override" element: the macros are the commands of the definitions it refers to.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group);

private:
    CFxString m_name;
    CFxString m_description;
    QKeySequence m_accelerator;
    CFxString m_macroDown;
    CFxString m_macroUp;
};
