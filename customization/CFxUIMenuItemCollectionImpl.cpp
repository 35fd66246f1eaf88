/*
 * Keeps an ordered list of raw menu item pointers and fills it by hand, by deep copy, or from XML
 * as a DOM tree or a stream. Both readers make an item, set its group, let it read its own element
 * and then pass it to Add, which fills in what is still unset. Edits that change the list report a
 * model change. Removing from a top-level list also takes the item out of every workspace's menu
 * list.
 */
#include "CFxUIMenuItemCollectionImpl.h"

#include "CFxUIMenuItemImpl.h"
#include "FxModelHelpers.h"
#include "FxXmlReader.h"

#include <QDomElement>

#include <algorithm>
#include <memory>

namespace {

// Never returns null: with no manager, or when the manager makes another class of item, that
// object is deleted and a plain item is built directly.
CFxUIMenuItemImpl* NewItem() {
    CFxUI* ui = FxUIManager();
    CFxUIMenuItem* made = ui ? ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString()) : nullptr;
    if (auto* item = dynamic_cast<CFxUIMenuItemImpl*>(made))
        return item;
    delete made;
    return new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
}

// Null for a null item or one of another class; callers skip those, so a copied list can be
// shorter than its source.
CFxUIMenuItem* CopyOf(CFxUIMenuItem* item) {
    auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(item);
    return impl ? new CFxUIMenuItemImpl(*impl) : nullptr;
}

} // namespace

CFxUIMenuItemCollectionImpl::CFxUIMenuItemCollectionImpl(const CFxUIMenuItemCollectionImpl& other)
    : CFxUIMenuItemCollection(), CFxUIItem(other) {
    for (CFxUIMenuItem* item : other.m_items) {
        if (CFxUIMenuItem* copy = CopyOf(item))
            m_items.push_back(copy);
    }
}

CFxUIMenuItemCollectionImpl::~CFxUIMenuItemCollectionImpl() {
    // The list is emptied before the first deletion, so code that comes back to it meanwhile finds
    // no half-deleted items.
    std::vector<CFxUIMenuItem*> items;
    items.swap(m_items);
    for (CFxUIMenuItem* item : items)
        FxDeleteMenuItem(item);
}

// A null after means the front. Otherwise the first match counts: X after A in A, B, A gives A, X,
// B, A. Unlike Add, it sets neither UID nor group.
bool CFxUIMenuItemCollectionImpl::InsertAfter(CFxUIMenuItem* after, CFxUIMenuItem* item) {
    if (!after) {
        m_items.insert(m_items.begin(), item);
        FxNoteModelChange();
        return true;
    }
    const auto found = std::find(m_items.begin(), m_items.end(), after);
    if (found == m_items.end())
        return false;
    m_items.insert(found + 1, item);
    FxNoteModelChange();
    return true;
}

bool CFxUIMenuItemCollectionImpl::Add(CFxUIMenuItem* item) {
    if (!item)
        return false;
    if (auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(item)) {
        if (m_topLevel && impl->GetUID().isEmpty())
            impl->SetUID(FxNewUid());
        // A group the item already has is kept; SetGroup, by contrast, overwrites it.
        if (!impl->GetGroup() && GetItemGroup())
            impl->SetGroup(GetItemGroup());
    }
    m_items.push_back(item);
    FxNoteModelChange();
    return true;
}

// Every occurrence goes: a menu bar may list one menu twice.
bool CFxUIMenuItemCollectionImpl::Remove(CFxUIMenuItem* item) {
    // Removing A from A, B, A leaves B. The item itself is not deleted, and an item not found here
    // returns before the workspaces are searched.
    const auto kept = std::remove(m_items.begin(), m_items.end(), item);
    if (kept == m_items.end())
        return false;
    m_items.erase(kept, m_items.end());
    // Only a top-level list goes on to the workspaces, so a list without the flag ends the removal
    // with itself.
    CFxUI* ui = m_topLevel ? FxUIManager() : nullptr;
    std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces(ui ? ui->GetWorkspaces() : nullptr);
    for (; workspaces && !workspaces->IsDone(); workspaces->Next()) {
        CFxUIWorkspace* workspace = workspaces->GetCurrent();
        if (CFxUIMenuItemCollection* menus = workspace ? workspace->GetMenus() : nullptr)
            menus->Remove(item);
    }
    FxNoteModelChange();
    return true;
}

CFxUIMenuItem* CFxUIMenuItemCollectionImpl::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[std::size_t(index)] : nullptr;
}

void CFxUIMenuItemCollectionImpl::Clear(bool deleteItems) {
    if (!m_items.empty())
        FxNoteModelChange();
    std::vector<CFxUIMenuItem*> items;
    items.swap(m_items);
    // Without deleteItems the pointers are just dropped, and the items live on for whoever else
    // holds them.
    if (!deleteItems)
        return;
    for (CFxUIMenuItem* item : items) {
        item->SetDefinition(nullptr);
        FxDeleteMenuItem(item);
    }
}

void CFxUIMenuItemCollectionImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    for (CFxUIMenuItem* item : m_items) {
        if (auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(item))
            impl->SetGroup(group);
    }
}

CFxUIMenuItem* CFxUIMenuItemCollectionImpl::FindByUID(const CFxString& uid) const {
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&uid](CFxUIMenuItem* item) { return item->GetUID().compare(uid) == 0; });
    return found == m_items.end() ? nullptr : *found;
}

CFxUIMenuItem* CFxUIMenuItemCollectionImpl::FindByName(const CFxString& name) const {
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&name](CFxUIMenuItem* item) {
        return item->GetName().compare(name) == 0;
    });
    return found == m_items.end() ? nullptr : *found;
}

CFxUIMenuItem* CFxUIMenuItemCollectionImpl::FindContextMenu(int type, const CFxString& objectClass,
                                                            const CFxString& commandName) const {
    (void)commandName;
    // Without this test an empty class would match an object menu that has no class set.
    if (type == CFxUIMenuItem::kObjectMenu && objectClass.isEmpty())
        return nullptr;
    for (CFxUIMenuItem* item : m_items) {
        if (item->GetType() != type)
            continue;
        if (type != CFxUIMenuItem::kObjectMenu)
            return item;
        auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(item);
        if (impl && impl->GetObjectClass().equalNoCase(objectClass))
            return item;
    }
    return nullptr;
}

void CFxUIMenuItemCollectionImpl::AppendCopies(const CFxUIMenuItemCollectionImpl& other) {
    for (CFxUIMenuItem* item : other.m_items) {
        if (CFxUIMenuItem* copy = CopyOf(item))
            m_items.push_back(copy);
    }
    // The test looks at the source, not at what was copied: the flag is cleared even if no item
    // could be copied.
    if (other.m_items.empty())
        return;
    m_topLevel = false;
    FxNoteModelChange();
}

bool CFxUIMenuItemCollectionImpl::ReadXml(const QDomElement& parent, CFxUIGroup* group, int depth) {
    // Children get depth + 1, so a call at 63 still reads items at 64, and a call at 64 adds
    // nothing.
    if (depth >= kMaxMenuDepth)
        return true;
    const QString tag = QStringLiteral("menu");
    for (QDomElement element = parent.firstChildElement(tag); !element.isNull();
         element = element.nextSiblingElement(tag)) {
        CFxUIMenuItemImpl* item = NewItem();
        item->SetGroup(group);
        item->ReadXml(element, group, depth + 1);
        // The obsolete state is known only after reading, so the finished item is deleted here;
        // ReadItem tests the attribute before making one.
        if (item->IsObsolete() || !Add(item))
            FxDeleteMenuItem(item);
    }
    return true;
}

bool CFxUIMenuItemCollectionImpl::ReadXml(FxXmlReader& reader, CFxUIGroup* group,
                                          FxMenuDefinitionRefs& refs, int depth) {
    // Each branch must consume its whole element, or the loop would take nested elements for
    // children of parent.
    while (reader.readNextStartElement()) {
        if (depth < kMaxMenuDepth && reader.name() == QLatin1String("menu"))
            ReadItem(reader, group, refs, depth + 1);
        else
            reader.skipCurrentElement();
    }
    return true;
}

void CFxUIMenuItemCollectionImpl::ReadItem(FxXmlReader& reader, CFxUIGroup* group,
                                           FxMenuDefinitionRefs& refs, int depth) {
    if (FxIsTrueAttribute(reader.attributes(), "obsolete")) {
        reader.skipCurrentElement();
        return;
    }
    CFxUIMenuItemImpl* item = NewItem();
    item->SetGroup(group);
    item->ReadXml(reader, group, refs, depth);
    // Add comes after the reading, so a top-level list makes a new UID only if the item still has
    // none.
    Add(item);
}

bool CFxUIMenuItemCollectionImpl::WriteXml(QDomElement& parent) const {
    for (CFxUIMenuItem* item : m_items) {
        auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(item);
        if (impl && !impl->IsCOMItem())
            impl->WriteXml(parent);
    }
    return true;
}
