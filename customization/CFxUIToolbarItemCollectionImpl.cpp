/*
 * Keeps toolbar items in order and serves three kinds of list, told apart by the owning and
 * top-level flags. Items enter through Add, InsertAfter or ReadXml, and the ones read from XML are
 * made by CreateItem and passed to Add. Releasing an item's definition is a separate step from
 * deleting it, so code that discards an item calls SetDefinition(nullptr) before DeleteItem.
 * Reading and writing recurse: an item handles its own element and calls back into its sub-item
 * list for nested toolbar elements.
 */
#include "CFxUIToolbarItemCollectionImpl.h"

#include "CFxSystemServices.h"
#include "CFxUIToolbarItemImpl.h"

#include <QDomElement>

#include <algorithm>
#include <memory>

namespace {

CFxUI* UI() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

// Items go through the UI manager so that its listeners hear of them.
void DeleteItem(CFxUIToolbarItem* item) {
    if (CFxUI* ui = UI())
        ui->DeleteToolbarItem(item);
    else
        delete item;
}

// Never returns null: without a UI manager, or when it makes an item of another class, a plain
// command item is used. The type is provisional, since reading the element sets it again.
CFxUIToolbarItemImpl* CreateItem() {
    CFxUI* ui = UI();
    CFxUIToolbarItem* made = ui ? ui->CreateToolbarItem(CFxUIToolbarItem::kCommand) : nullptr;
    if (auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(made))
        return item;
    if (made)
        DeleteItem(made);
    return new CFxUIToolbarItemImpl(CFxUIToolbarItem::kCommand);
}

} // namespace

CFxUIToolbarItemCollectionImpl::CFxUIToolbarItemCollectionImpl(bool owning, CFxUIGroup* group, bool topLevel)
    : m_owning(owning), m_topLevel(topLevel) {
    SetItemGroup(group);
}

CFxUIToolbarItemCollectionImpl::~CFxUIToolbarItemCollectionImpl() {
    // A referring list must leave its items alone, because the group's list still owns them.
    if (!m_owning)
        return;
    std::vector<CFxUIToolbarItem*> items;
    items.swap(m_items);
    for (CFxUIToolbarItem* item : items)
        DeleteItem(item);
}

// An index out of range gives null rather than an exception.
CFxUIToolbarItem* CFxUIToolbarItemCollectionImpl::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[std::size_t(index)] : nullptr;
}

// The item is placed as it is: unlike Add, this neither looks for duplicates nor gives the item a
// UID or a group.
bool CFxUIToolbarItemCollectionImpl::InsertAfter(CFxUIToolbarItem* after, CFxUIToolbarItem* item) {
    if (!after) {
        m_items.insert(m_items.begin(), item);
        FxNoteModelChange();
        return true;
    }
    auto found = std::find(m_items.begin(), m_items.end(), after);
    if (found == m_items.end())
        return false;
    m_items.insert(found + 1, item);
    FxNoteModelChange();
    return true;
}

bool CFxUIToolbarItemCollectionImpl::Add(CFxUIToolbarItem* item) {
    // Refusing an item already listed lets callers add a shown toolbar again without listing it
    // twice. In an owning list it also keeps the item from being deleted twice.
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return false;
    auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item);
    // Only toolbars need a UID made for them; a button without one stays without. A UID read from
    // a file is kept.
    if (own && m_topLevel && own->GetUID().isEmpty()) {
        if (CFxUI* ui = UI())
            own->SetUID(ui->CreateUid());
    }
    // Only items of the model join a list's group.
    if (own && !own->GetGroup() && GetItemGroup())
        own->SetGroup(GetItemGroup());
    m_items.push_back(item);
    FxNoteModelChange();
    return true;
}

bool CFxUIToolbarItemCollectionImpl::Remove(CFxUIToolbarItem* item) {
    auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    if (auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item))
        own->SetDefinition(nullptr);
    // Only a top-level list goes on to the workspaces. Their lists are not top-level, so the
    // nested Remove calls stop there instead of looping through the workspaces again.
    CFxUI* ui = m_topLevel ? UI() : nullptr;
    if (std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces{ui ? ui->GetWorkspaces() : nullptr}) {
        for (workspaces->Start(); !workspaces->IsDone(); workspaces->Next()) {
            CFxUIToolbarItemCollection* shown = workspaces->GetCurrent()->GetToolbars();
            if (shown && shown != this)
                shown->Remove(item);
        }
    }
    FxNoteModelChange();
    return true;
}

// Without destroy the items are just let go, even by an owning list, so the caller must hold them
// already. Emptying an empty list notes no model change.
void CFxUIToolbarItemCollectionImpl::Clear(bool destroy) {
    if (!m_items.empty())
        FxNoteModelChange();
    std::vector<CFxUIToolbarItem*> items;
    items.swap(m_items);
    if (!destroy)
        return;
    for (CFxUIToolbarItem* item : items) {
        // The item's destructor does not give up its use of the definition, so that has to happen
        // before the delete.
        if (auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item))
            own->SetDefinition(nullptr);
        DeleteItem(item);
    }
}

// Replaces the group of items that already have one, whereas Add only fills in a missing group.
// Each item passes the group on to its own sub-items.
void CFxUIToolbarItemCollectionImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    for (CFxUIToolbarItem* item : m_items) {
        if (auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item))
            own->SetGroup(group);
    }
}

// Searches this list only, not the sub-items of its entries; the first match wins.
CFxUIToolbarItem* CFxUIToolbarItemCollectionImpl::FindByUID(const CFxString& uid) const {
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [&uid](CFxUIToolbarItem* item) { return item->GetUID() == uid; });
    return found != m_items.end() ? *found : nullptr;
}

CFxUIToolbarItem* CFxUIToolbarItemCollectionImpl::FindByName(const CFxString& name) const {
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [&name](CFxUIToolbarItem* item) { return item->GetName() == name; });
    return found != m_items.end() ? *found : nullptr;
}

bool CFxUIToolbarItemCollectionImpl::ReadXml(const QDomElement& element, CFxUIGroup* group, bool topLevel) {
    for (QDomElement child = element.firstChildElement(QStringLiteral("toolbar")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("toolbar"))) {
        CFxUIToolbarItemImpl* item = CreateItem();
        item->ReadXml(child, group, topLevel);
        item->SetGroup(group);
        // The obsolete flag comes from the element, so it can be tested only after ReadXml. An
        // item that is dropped first gives up the definition it took while reading.
        if (!item->IsObsolete() && Add(item))
            continue;
        item->SetDefinition(nullptr);
        DeleteItem(item);
    }
    return true;
}

void CFxUIToolbarItemCollectionImpl::WriteMatrixEntries() {
    for (CFxUIToolbarItem* item : m_items) {
        auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item);
        if (own && !own->IsRuntime())
            own->WriteMatrixEntry();
    }
}

bool CFxUIToolbarItemCollectionImpl::WriteXml(QDomElement& parent, bool topLevel) {
    for (CFxUIToolbarItem* item : m_items) {
        auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item);
        if (own && !own->IsRuntime())
            own->WriteXml(parent, topLevel);
    }
    return true;
}
