/*
 * Moves a mouse button entry between the model and its two file forms, the XML "click" element and
 * a CUI element. The definition is looked up by id in the given group and bound through the base
 * class, which holds a use of it until the destructor gives that use back. XML carries the button
 * number itself, while for CUI the caller supplies it.
 */
#include "CFxUIButtonImpl.h"

#include "CFxUIItemDefinitionCollectionImpl.h"
#include "FxModelHelpers.h"

#include <QDomElement>

#include <climits>

CFxUIButtonImpl::~CFxUIButtonImpl() {
    FxReleaseUse(m_definition);
}

bool CFxUIButtonImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    m_name = CFxString(element.attribute(QStringLiteral("name")));
    SetDefinition(FxFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
    // A missing or malformed number reads as 0, which no mouse action asks for.
    bool ok = false;
    const long number = element.attribute(QStringLiteral("button_num")).toLong(&ok, 10);
    // Where long has 64 bits, a text such as 3000000000 parses but does not fit an int, so it
    // becomes 0 instead of being cut to another number.
    m_number = ok && number >= INT_MIN && number <= INT_MAX ? int(number) : 0;
    SetObsolete(FxIsTrueAttribute(element, "obsolete"));
    return true;
}

bool CFxUIButtonImpl::WriteXml(QDomElement& parent) const {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("click"));
    parent.appendChild(element);
    element.setAttribute(QStringLiteral("name"), m_name.toQString());
    element.setAttribute(QStringLiteral("definition_ref"),
                         m_definition ? m_definition->GetId().toQString() : QString());
    element.setAttribute(QStringLiteral("button_num"), QString::number(m_number));
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUIButtonImpl::ImportCui(const QDomElement& element, CFxUIGroup* group, int number) {
    // Set before the lookup, so the number is kept even when the import fails.
    m_number = number;
    const QDomElement macro = FxFirstBelow(FxFirstBelow(element, "MenuItem"), "MacroRef");
    CFxUIItemDefinition* definition = FxFindDefinition(group, macro.attribute(QStringLiteral("MenuMacroID")));
    if (!definition)
        return false;
    m_name = definition->GetName();
    SetDefinition(definition);
    return true;
}
