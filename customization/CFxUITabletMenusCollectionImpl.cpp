/*
 * Keeps an ordered list of tablet menus that it owns, and reads, imports and writes them as child
 * elements. Menus made here come from the UI manager when there is one and are deleted the same
 * way, with plain new and delete as the fallback. A menu is filled from its element before Add
 * lists it, and Add gives it the collection's group if it has none yet.
 */
#include "CFxUITabletMenusCollectionImpl.h"

#include "CFxUITabletMenuImpl.h"
#include "FxModelHelpers.h"
#include "OdError.h"

#include <QDomElement>

#include <algorithm>

namespace {

CFxUITabletMenuImpl* NewMenu() {
    CFxUI* ui = FxUIManager();
    CFxUITabletMenu* made = ui ? ui->CreateTabletMenu() : nullptr;
    if (auto* menu = dynamic_cast<CFxUITabletMenuImpl*>(made))
        return menu;
    // The manager made no menu, or one of another class that cannot be read into here; that one is
    // dropped for a plain one.
    delete made;
    return new CFxUITabletMenuImpl;
}

void DeleteMenu(CFxUITabletMenu* menu) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteTabletMenu(menu);
    else
        delete menu;
}

} // namespace

CFxUITabletMenusCollectionImpl::~CFxUITabletMenusCollectionImpl() {
    // The list is already empty while its menus are being deleted.
    std::vector<CFxUITabletMenu*> menus;
    menus.swap(m_menus);
    for (CFxUITabletMenu* menu : menus)
        DeleteMenu(menu);
}

bool CFxUITabletMenusCollectionImpl::Add(CFxUITabletMenu* menu) {
    if (!menu)
        return false;
    auto* impl = dynamic_cast<CFxUITabletMenuImpl*>(menu);
    // A menu that already has a group keeps it; only SetGroup moves every listed grid menu to a
    // new one.
    if (impl && !impl->GetGroup())
        impl->SetGroup(GetItemGroup());
    m_menus.push_back(menu);
    FxNoteModelChange();
    return true;
}

bool CFxUITabletMenusCollectionImpl::Remove(CFxUITabletMenu* menu) {
    const auto found = std::find(m_menus.begin(), m_menus.end(), menu);
    if (found == m_menus.end())
        return false;
    // The menu leaves the list but is not deleted: from here on the caller has to do that. Its
    // cells are emptied below, so that it holds no uses of definitions while outside the
    // collection.
    m_menus.erase(found);
    for (int row = 0; row < menu->GetRowCount(); ++row) {
        for (int column = 0; column < menu->GetColumnCount(); ++column)
            menu->SetCell(row, column, nullptr);
    }
    FxNoteModelChange();
    return true;
}

// With three menus the indexes 0 to 2 are valid; others throw instead of giving null.
CFxUITabletMenu* CFxUITabletMenusCollectionImpl::GetItem(int index) const {
    if (index < 0 || index >= GetCount())
        throw OdError(eInvalidIndex);
    return m_menus[std::size_t(index)];
}

void CFxUITabletMenusCollectionImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    for (CFxUITabletMenu* menu : m_menus) {
        if (auto* impl = dynamic_cast<CFxUITabletMenuImpl*>(menu))
            impl->SetGroup(group);
    }
}

bool CFxUITabletMenusCollectionImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    for (QDomElement child = FxFirstChild(element, "menu"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("menu"))) {
        CFxUITabletMenuImpl* menu = NewMenu();
        menu->ReadXml(child, group);
        // Obsolete menus are not listed, so the next write leaves them out of the file.
        if (menu->IsObsolete() || !Add(menu))
            DeleteMenu(menu);
    }
    return true;
}

bool CFxUITabletMenusCollectionImpl::WriteXml(QDomElement& element) const {
    for (CFxUITabletMenu* menu : m_menus) {
        if (auto* impl = dynamic_cast<CFxUITabletMenuImpl*>(menu))
            impl->WriteXml(element);
    }
    return true;
}

bool CFxUITabletMenusCollectionImpl::ImportCui(const QDomElement& root, CFxUIGroup* group) {
    for (QDomElement child = FxFirstChild(root, "TabletMenu"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("TabletMenu"))) {
        CFxUITabletMenuImpl* menu = NewMenu();
        menu->ImportCui(child, group);
        if (!Add(menu))
            DeleteMenu(menu);
    }
    return true;
}
