/*
 * Binds a class key to a command definition and registers that use with the definition.
 * SetDefinition is the one place where the binding changes; both readers go through it, and the
 * destructor releases the last use.
 */
#include "CFxUIDoubleClickActionImpl.h"

#include "FxModelHelpers.h"

#include <QDomElement>

CFxUIDoubleClickActionImpl::~CFxUIDoubleClickActionImpl() {
    FxReleaseUse(m_definition);
}

void CFxUIDoubleClickActionImpl::SetDefinition(CFxUIItemDefinition* definition) {
    if (m_definition != definition)
        FxNoteModelChange();
    // The new use is added before the old one is released, so setting the same definition again
    // does not leave it unused in between.
    FxAddUse(definition);
    FxReleaseUse(m_definition);
    m_definition = definition;
}

bool CFxUIDoubleClickActionImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    m_name = CFxString(element.attribute(QStringLiteral("name")));
    m_className = CFxString(element.attribute(QStringLiteral("class")));
    SetDefinition(FxFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
    SetObsolete(FxIsTrueAttribute(element, "obsolete"));
    return true;
}

bool CFxUIDoubleClickActionImpl::WriteXml(QDomElement& parent) const {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("action"));
    parent.appendChild(element);
    element.setAttribute(QStringLiteral("name"), m_name.toQString());
    element.setAttribute(QStringLiteral("class"), m_className.toQString());
    // An unbound action still gets the attribute, with an empty value.
    element.setAttribute(QStringLiteral("definition_ref"),
                         m_definition ? m_definition->GetId().toQString() : QString());
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUIDoubleClickActionImpl::ImportCui(const QDomElement& element, CFxUIGroup* group) {
    m_name = CFxString(FxFirstChild(element, "Name").text());
    // CUI keeps the macro id two levels down, in the MacroRef of the MenuItem.
    const QDomElement macro = FxFirstChild(FxFirstChild(element, "MenuItem"), "MacroRef");
    SetDefinition(FxFindDefinition(group, macro.attribute(QStringLiteral("MenuMacroID"))));
    return true;
}
