/*
 * Builds buttons from "click" or CUI "ButtonItem" elements, holds them as owned raw pointers in
 * one vector and writes them back in that order. Both readers get a button from NewButton and let
 * it fill itself; Add then takes ownership, and a rejected button goes to DeleteButton. SetGroup
 * updates the buttons already held as well as the group that Add gives to later ones.
 */
#include "CFxUIButtonsCollectionImpl.h"

#include "CFxUIButtonImpl.h"
#include "FxModelHelpers.h"
#include "OdError.h"

#include <QDomElement>

#include <algorithm>

namespace {

CFxUIButtonImpl* NewButton() {
    CFxUI* ui = FxUIManager();
    CFxUIButton* made = ui ? ui->CreateButton(nullptr, 0) : nullptr;
    // The readers need the concrete class for ReadXml and ImportCui, so a product of another type
    // is deleted and replaced.
    if (auto* button = dynamic_cast<CFxUIButtonImpl*>(made))
        return button;
    delete made;
    return new CFxUIButtonImpl;
}

void DeleteButton(CFxUIButton* button) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteButton(button);
    else
        delete button;
}

} // namespace

CFxUIButtonsCollectionImpl::~CFxUIButtonsCollectionImpl() {
    std::vector<CFxUIButton*> buttons;
    // Emptying the member first means that code reached from a button's deletion finds no
    // half-deleted list here.
    buttons.swap(m_buttons);
    for (CFxUIButton* button : buttons)
        DeleteButton(button);
}

bool CFxUIButtonsCollectionImpl::Add(CFxUIButton* button) {
    if (!button)
        return false;
    auto* impl = dynamic_cast<CFxUIButtonImpl*>(button);
    if (impl && !impl->GetGroup())
        impl->SetGroup(GetItemGroup());
    m_buttons.push_back(button);
    FxNoteModelChange();
    return true;
}

bool CFxUIButtonsCollectionImpl::Remove(CFxUIButton* button) {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (found == m_buttons.end())
        return false;
    m_buttons.erase(found);
    // The button is unbound but not deleted: ownership goes back to the caller.
    button->SetDefinition(nullptr);
    FxNoteModelChange();
    return true;
}

CFxUIButton* CFxUIButtonsCollectionImpl::GetItem(int index) const {
    // Checked while still signed, because -1 cast to size_t would become a huge index.
    if (index < 0 || index >= GetCount())
        throw OdError(eInvalidIndex);
    return m_buttons[std::size_t(index)];
}

void CFxUIButtonsCollectionImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    for (CFxUIButton* button : m_buttons) {
        if (auto* impl = dynamic_cast<CFxUIButtonImpl*>(button))
            impl->SetGroup(group);
    }
}

CFxUIButton* CFxUIButtonsCollectionImpl::FindByButtonNumber(int number) const {
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(), [number](CFxUIButton* button) {
        return button->GetButtonNumber() == number;
    });
    return found == m_buttons.end() ? nullptr : *found;
}

bool CFxUIButtonsCollectionImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    for (QDomElement child = FxFirstChild(element, "click"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("click"))) {
        CFxUIButtonImpl* button = NewButton();
        button->ReadXml(child, group);
        // The obsolete test comes first, so such a button is deleted without having entered the
        // vector.
        if (button->IsObsolete() || !Add(button))
            DeleteButton(button);
    }
    return true;
}

bool CFxUIButtonsCollectionImpl::WriteXml(QDomElement& element) const {
    for (CFxUIButton* button : m_buttons) {
        if (auto* impl = dynamic_cast<CFxUIButtonImpl*>(button))
            impl->WriteXml(element);
    }
    return true;
}

bool CFxUIButtonsCollectionImpl::ImportCui(const QDomElement& buttonGroup, CFxUIGroup* group) {
    for (QDomElement alias = FxFirstChild(buttonGroup, "Alias"); !alias.isNull();
         alias = alias.nextSiblingElement(QStringLiteral("Alias")))
        m_aliases.push_back(CFxString(alias.text()));
    bool result = true;
    int number = 2;
    for (QDomElement child = FxFirstChild(buttonGroup, "ButtonItem"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("ButtonItem"))) {
        CFxUIButtonImpl* button = NewButton();
        // The number advances only after a successful import. With three items whose second fails,
        // the first gets 2, the second is tried as 3 and deleted, and the third gets 3; the result
        // is then true, as the third overwrote the failure.
        result = button->ImportCui(child, group, number);
        if (!result) {
            DeleteButton(button);
            continue;
        }
        if (!Add(button))
            DeleteButton(button);
        ++number;
    }
    return result;
}
