/*
 * Owns the double-click actions of a group and finds them by class key. ReadXml and ImportCui get
 * an action from NewAction, have it read its element and pass it to Add, which takes ownership;
 * what is not added goes to DeleteAction. Creation and deletion use the UI manager when there is
 * one and plain new and delete otherwise. Changes to the list are reported through
 * FxNoteModelChange.
 */
#include "CFxUIDoubleClickActionsCollectionImpl.h"

#include "CFxUIDoubleClickActionImpl.h"
#include "FxModelHelpers.h"
#include "OdError.h"

#include <QDomElement>

#include <algorithm>

namespace {

CFxUIDoubleClickActionImpl* NewAction() {
    CFxUI* ui = FxUIManager();
    // Made with an empty class key, which ReadXml fills in from the element and ImportCui leaves
    // empty.
    CFxUIDoubleClickAction* made = ui ? ui->CreateDoubleClickAction(CFxString()) : nullptr;
    if (auto* action = dynamic_cast<CFxUIDoubleClickActionImpl*>(made))
        return action;
    // Reached with null when there is no manager, where delete does nothing, or with an object of
    // another class that the readers cannot use.
    delete made;
    return new CFxUIDoubleClickActionImpl;
}

void DeleteAction(CFxUIDoubleClickAction* action) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteDoubleClickAction(action);
    else
        delete action;
}

} // namespace

CFxUIDoubleClickActionsCollectionImpl::~CFxUIDoubleClickActionsCollectionImpl() {
    std::vector<CFxUIDoubleClickAction*> actions;
    // The actions move to a local vector, so a call back into the collection during deletion sees
    // it empty.
    actions.swap(m_actions);
    for (CFxUIDoubleClickAction* action : actions)
        DeleteAction(action);
}

bool CFxUIDoubleClickActionsCollectionImpl::Add(CFxUIDoubleClickAction* action) {
    if (!action)
        return false;
    auto* impl = dynamic_cast<CFxUIDoubleClickActionImpl*>(action);
    // A group the action already has is kept; otherwise it takes the collection's, which may
    // itself still be null.
    if (impl && !impl->GetGroup())
        impl->SetItemGroup(GetItemGroup());
    m_actions.push_back(action);
    FxNoteModelChange();
    return true;
}

bool CFxUIDoubleClickActionsCollectionImpl::Remove(CFxUIDoubleClickAction* action) {
    const auto found = std::find(m_actions.begin(), m_actions.end(), action);
    if (found == m_actions.end())
        return false;
    m_actions.erase(found);
    // Releases the action's use of its definition. The action itself lives on and belongs to the
    // caller from here.
    action->SetDefinition(nullptr);
    FxNoteModelChange();
    return true;
}

CFxUIDoubleClickAction*
CFxUIDoubleClickActionsCollectionImpl::FindByClassName(const CFxString& className) const {
    // Imported CUI actions have an empty class key; without this test an empty search would return
    // the first of them.
    if (className.isEmpty())
        return nullptr;
    // With several actions for one class the earliest added is returned.
    const auto found =
        std::find_if(m_actions.begin(), m_actions.end(), [&className](CFxUIDoubleClickAction* action) {
            return action->GetClassName().compare(className) == 0;
        });
    return found == m_actions.end() ? nullptr : *found;
}

CFxUIDoubleClickAction* CFxUIDoubleClickActionsCollectionImpl::GetItem(int index) const {
    // An index equal to the count is refused too: with two actions, 0 and 1 are valid and 2
    // throws.
    if (index < 0 || index >= GetCount())
        throw OdError(eInvalidIndex);
    return m_actions[std::size_t(index)];
}

void CFxUIDoubleClickActionsCollectionImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    for (CFxUIDoubleClickAction* action : m_actions) {
        // An action of another class stays in the list but gets no group here.
        if (auto* impl = dynamic_cast<CFxUIDoubleClickActionImpl*>(action))
            impl->SetItemGroup(group);
    }
}

bool CFxUIDoubleClickActionsCollectionImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    bool result = true;
    for (QDomElement child = FxFirstChild(element, "action"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("action"))) {
        CFxUIDoubleClickActionImpl* action = NewAction();
        result = action->ReadXml(child, group);
        // Evaluated left to right, so Add runs only for an action that was read and is not
        // obsolete. One that fails a test is still owned here and must be deleted.
        if (!result || action->IsObsolete() || !Add(action))
            DeleteAction(action);
    }
    return result;
}

bool CFxUIDoubleClickActionsCollectionImpl::WriteXml(QDomElement& element) const {
    for (CFxUIDoubleClickAction* action : m_actions) {
        // Writing belongs to the concrete class, so other actions leave no element behind.
        if (auto* impl = dynamic_cast<CFxUIDoubleClickActionImpl*>(action))
            impl->WriteXml(element);
    }
    return true;
}

bool CFxUIDoubleClickActionsCollectionImpl::ImportCui(const QDomElement& root, CFxUIGroup* group) {
    for (QDomElement child = FxFirstChild(root, "DoubleClickAction"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("DoubleClickAction"))) {
        CFxUIDoubleClickActionImpl* action = NewAction();
        action->ImportCui(child, group);
        // Unlike in ReadXml, the obsolete flag is not consulted; a failed Add leaves ownership
        // here.
        if (!Add(action))
            DeleteAction(action);
    }
    return true;
}
