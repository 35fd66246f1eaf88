/*
 * Keeps a key, its definition and the shortcut objects on the host windows in step. A new shortcut
 * copies the definition pointer it finds at that moment, so reading and importing set the
 * definition before the key. Shortcuts are found by the key's text, so accelerators that share a
 * key compete for one place on a host and the last one bound holds it.
 */
#include "CFxUIAcceleratorImpl.h"

#include "CFxShortcut.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "FxModelHelpers.h"
#include "FxShortcutHosts.h"

#include <QDomElement>

CFxUIAcceleratorImpl::~CFxUIAcceleratorImpl() {
    RemoveShortcutsByKey(m_key);
    m_definition = nullptr;
    m_key = QKeySequence();
}

void CFxUIAcceleratorImpl::SetAccelerator(const QKeySequence& key) {
    // Copied because storing the new key overwrites the member. With F2 held and F3 set, F3 is
    // installed and stored, then F2 is taken off; setting F2 again rebinds it and takes nothing
    // off.
    const QKeySequence old = m_key;
    BindKey(key);
    FxKeepValue(m_key, key);
    if (!old.isEmpty() && old != key)
        UnbindOldKey(old);
}

// An empty key binds nothing and leaves the other shortcuts alone.
void CFxUIAcceleratorImpl::BindKey(const QKeySequence& key) const {
    if (key.isEmpty())
        return;
    const QString name = FxKeyName(key);
    for (QWidget* host : GetShortcutHostWidgets()) {
        // The old holder of the name goes first, since two shortcuts of one key in a window would
        // make the key ambiguous. The new one is a child of the host, which deletes it when the
        // host itself goes.
        FxRemoveShortcutNamed(host, name);
        if (!IsObsolete())
            new CFxShortcut(m_definition, key, host);
    }
}

void CFxUIAcceleratorImpl::UnbindOldKey(const QKeySequence& old) {
    const QString name = FxKeyName(old);
    bool removed = false;
    for (QWidget* host : GetShortcutHostWidgets()) {
        auto* shortcut = qobject_cast<CFxShortcut*>(FxFindShortcutNamed(host, name));
        // Another accelerator may have taken the key over since; its shortcut carries a different
        // definition and stays.
        if (shortcut && shortcut->GetDefinition() == m_definition)
            removed |= FxRemoveShortcutNamed(host, name);
    }
    if (removed)
        RestorePredefinedShortcuts();
}

bool CFxUIAcceleratorImpl::ReadXml(const QDomElement& element, CFxUIGroup* group, bool bind) {
    m_name = CFxString(element.attribute(QStringLiteral("name")));
    SetObsolete(FxIsTrueAttribute(element, "obsolete"));
    SetDefinition(FxFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
    // Set after the obsolete flag: an obsolete key installs nothing but clears its name.
    const QKeySequence key(element.attribute(QStringLiteral("accelerator")), QKeySequence::PortableText);
    if (bind)
        SetAccelerator(key);
    else
        FxKeepValue(m_key, key);
    return true;
}

bool CFxUIAcceleratorImpl::WriteXml(QDomElement& parent) const {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("shortcut"));
    parent.appendChild(element);
    element.setAttribute(QStringLiteral("definition_ref"),
                         m_definition ? m_definition->GetId().toQString() : QString());
    element.setAttribute(QStringLiteral("name"), m_name.toQString());
    element.setAttribute(QStringLiteral("accelerator"), FxKeyName(m_key));
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUIAcceleratorImpl::ImportCui(const QDomElement& element, CFxUIGroup* group) {
    const QDomElement accelerator = FxFirstBelow(element, "Accelerator");
    const QDomElement combo = FxFirstBelow(accelerator, "KeyCombo");
    const QDomElement macro = FxFirstBelow(FxFirstBelow(accelerator, "MenuItem"), "MacroRef");
    CFxUIItemDefinition* definition = FxFindDefinition(group, macro.attribute(QStringLiteral("MenuMacroID")));
    // Leaves before any member is changed, so a failed import installs no key.
    if (!definition)
        return false;
    m_name = definition->GetName();
    SetDefinition(definition);
    // The modifiers and the character are joined into one portable text: "Ctrl" and "K" give
    // "Ctrl+K".
    SetAccelerator(QKeySequence(combo.attribute(QStringLiteral("accKeys")) + QLatin1Char('+') +
                                    combo.attribute(QStringLiteral("AccelChar")),
                                QKeySequence::PortableText));
    return true;
}
