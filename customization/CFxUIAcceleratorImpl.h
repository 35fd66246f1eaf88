// A keyboard shortcut of a customization group: a key sequence bound to a command definition of
// the group. Setting the key puts a shortcut object for it on every window that takes the
// program's keys; deleting the accelerator takes the shortcuts of its key off again.
#pragma once

#include "CFxUI.h"
#include "CFxUIBoundItem.h"

class QDomElement;

class CFxUIAcceleratorImpl : public CFxUIBoundItem<CFxUIAccelerator> {
public:
    CFxUIAcceleratorImpl() = default;
    CFxUIAcceleratorImpl(const CFxUIAcceleratorImpl&) = delete;
    CFxUIAcceleratorImpl& operator=(const CFxUIAcceleratorImpl&) = delete;
    // Removes the shortcuts named after its key; the definition's use is not given back.
    ~CFxUIAcceleratorImpl() override;

    const QKeySequence& GetAccelerator() const override { return m_key; }
    // Installs the key on every shortcut host (an obsolete accelerator only clears the name
    // there). A previous, different key no longer runs this accelerator's definition.
    void SetAccelerator(const QKeySequence& key) override;

    // A "shortcut" element of "shortcut_keys"; reading never fails. Without bind the key is only
    // kept: the caller binds it with BindKey, so that a list of many shortcuts of one key installs
    // only the last.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group, bool bind = true);
    // Puts this accelerator's shortcut of its key on every host in place of the one of that name
    // there (an obsolete accelerator only clears the name).
    void BindKey() const { BindKey(m_key); }
    bool WriteXml(QDomElement& parent) const;
    // A CUI "MenuAccelerator" element; false when its macro is not among the group's definitions.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group);

private:
    void BindKey(const QKeySequence& key) const;
    // Takes this accelerator's shortcut of the old key off the hosts, giving the key back to the
    // built-in function keys.
    void UnbindOldKey(const QKeySequence& old);

    QKeySequence m_key;
};
