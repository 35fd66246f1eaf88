/*
 * Moves a temporary override key between its fields and a "key" element, and imports one from a
 * CUI element. The plain text fields go through two tables that pair an attribute name with a
 * getter and a setter, so reading and writing share the same names; the accelerator and the
 * obsolete flag are handled on their own.
 */
#include "CFxUITempOverrideKeyImpl.h"

#include "FxModelHelpers.h"

#include <QDomElement>

namespace {

// The text fields of the "key" element, in the order they are written and read.
struct KeyText {
    const char* attribute;
    // Member function pointers, called on the key being read or written; the getter and setter of
    // a row must belong to the same field.
    CFxString (CFxUITempOverrideKeyImpl::*get)() const;
    void (CFxUITempOverrideKeyImpl::*set)(const CFxString&);
};

const KeyText kNameTexts[] = {
    {"name", &CFxUITempOverrideKeyImpl::GetName, &CFxUITempOverrideKeyImpl::SetName},
    {"description", &CFxUITempOverrideKeyImpl::GetDescription, &CFxUITempOverrideKeyImpl::SetDescription},
};
const KeyText kMacroTexts[] = {
    {"macrodown", &CFxUITempOverrideKeyImpl::GetMacroDown, &CFxUITempOverrideKeyImpl::SetMacroDown},
    {"macroup", &CFxUITempOverrideKeyImpl::GetMacroUp, &CFxUITempOverrideKeyImpl::SetMacroUp},
};

} // namespace

bool CFxUITempOverrideKeyImpl::ReadXml(const QDomElement& element) {
    // A missing attribute reads as empty text, so a field's earlier value does not survive a read.
    for (const KeyText& text : kNameTexts)
        (this->*text.set)(CFxString(element.attribute(QString::fromLatin1(text.attribute))));
    m_accelerator =
        QKeySequence(element.attribute(QStringLiteral("accelerator")), QKeySequence::PortableText);
    for (const KeyText& text : kMacroTexts)
        (this->*text.set)(CFxString(element.attribute(QString::fromLatin1(text.attribute))));
    SetObsolete(FxIsTrueAttribute(element, "obsolete"));
    return true;
}

bool CFxUITempOverrideKeyImpl::WriteXml(QDomElement& parent) const {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("key"));
    parent.appendChild(element);
    for (const KeyText& text : kNameTexts)
        element.setAttribute(QString::fromLatin1(text.attribute), (this->*text.get)().toQString());
    // The portable form has to match the one ReadXml parses; it does not depend on the platform or
    // the language.
    element.setAttribute(QStringLiteral("accelerator"), m_accelerator.toString(QKeySequence::PortableText));
    for (const KeyText& text : kMacroTexts)
        element.setAttribute(QString::fromLatin1(text.attribute), (this->*text.get)().toQString());
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUITempOverrideKeyImpl::ImportCui(const QDomElement& element, CFxUIGroup* group) {
    m_name = CFxString(FxFirstChild(element, "Name").text());
    // The code is read as hexadecimal: "41" gives 65. Missing or unreadable text gives 0, which
    // makes an empty key sequence.
    const int code = FxFirstChild(element, "Key").attribute(QStringLiteral("Code")).toInt(nullptr, 16);
    m_accelerator = QKeySequence(code);
    m_description = CFxString(FxFirstChild(element, "Description").text());
    for (QDomElement item = FxFirstChild(element, "OverrideItem"); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("OverrideItem"))) {
        const QString state = item.attribute(QStringLiteral("KeyState"));
        const QDomElement macro = FxFirstChild(FxFirstChild(item, "MenuItem"), "MacroRef");
        CFxUIItemDefinition* definition =
            FxFindDefinition(group, macro.attribute(QStringLiteral("MenuMacroID")));
        // An item without a known definition leaves the macros as they are.
        if (!definition)
            continue;
        // The command's text is taken over, not the definition, so the key holds no use of it.
        // Other states are ignored, and of several items with the same state the last one found
        // counts.
        if (state == QLatin1String("down"))
            m_macroDown = definition->GetCommand();
        else if (state == QLatin1String("up"))
            m_macroUp = definition->GetCommand();
    }
    return true;
}
