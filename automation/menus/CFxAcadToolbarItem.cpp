/*
 * Answers automation calls for one toolbar entry through two unowned pointers: the model item and
 * the toolbar object that handed the wrapper out. Calls about the entry's own data run through
 * OnItem, which refuses them once the item is deleted. Calls about its place in the toolbar also
 * need HoldingList, which goes through the parent. The toolbar object sets both pointers after
 * creation; the model watch and the parent's teardown clear them.
 */
#include "CFxAcadToolbarItem.h"

#include "CFxAcadToolbar.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxAcadMenuSupport.h"

HRESULT CFxAcadToolbarItem::FinalConstruct() {
    // Registers for erase notices; without them m_item would keep pointing to a deleted item.
    CFxAcadMenuModelWatch::Instance().Listen(this);
    return S_OK;
}

void CFxAcadToolbarItem::FinalRelease() {
    CFxAcadMenuModelWatch::Instance().Forget(this);
}

// The toolbar object also clears this pointer for wrappers in its cache. This handler covers a
// wrapper that a client keeps after the toolbar object is gone.
void CFxAcadToolbarItem::ToolbarItemErased(CFxUIToolbarItem* item) {
    if (item == m_item)
        m_item = nullptr;
}

// Callers check their out pointers first, so a null argument gives E_INVALIDARG even when the item
// is already deleted.
template <class Body> HRESULT CFxAcadToolbarItem::OnItem(Body body) {
    if (!m_item)
        return E_FAIL;
    return FxAcadMenuGuarded(body);
}

// The list is looked up through the parent on each call and not stored, because the parent loses
// its model toolbar when that is deleted.
CFxUIToolbarItemCollection* CFxAcadToolbarItem::HoldingList() const {
    CFxUIToolbarItem* toolbar = m_parent ? m_parent->GetToolbarItem() : nullptr;
    return toolbar ? toolbar->GetSubItems() : nullptr;
}

HRESULT CFxAcadToolbarItem::get_Application(IAcadApplication** pAppObj) {
    return FxAcadMenuApplication(pAppObj);
}

HRESULT CFxAcadToolbarItem::get_Parent(IAcadToolbar** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    // This needs the parent but not the item, so it does not go through OnItem. Conversely, the
    // name can still be read after the parent is gone.
    if (!m_parent)
        return E_FAIL;
    m_parent->QueryInterface(IID_IAcadToolbar, reinterpret_cast<void**>(pParent));
    return S_OK;
}

HRESULT CFxAcadToolbarItem::get_Flyout(IAcadToolbar** pFlyout) {
    return get_Parent(pFlyout);
}

HRESULT CFxAcadToolbarItem::get_Name(BSTR* bstrName) {
    if (!bstrName)
        return E_INVALIDARG;
    return OnItem([&] {
        *bstrName = FxAcadBstr(m_item->GetName());
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::put_Name(BSTR bstrName) {
    return OnItem([&] {
        // The setters for name and UID are reached through the implementation class; an item of
        // another class answers E_FAIL and stays unchanged.
        auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(m_item);
        if (!item)
            return E_FAIL;
        item->SetName(FxAcadString(bstrName));
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::get_TagString(BSTR* bstrTag) {
    if (!bstrTag)
        return E_INVALIDARG;
    return OnItem([&] {
        *bstrTag = FxAcadBstr(m_item->GetUID());
        return S_OK;
    });
}

// Writes the model item's UID, the same value that get_TagString reads back.
HRESULT CFxAcadToolbarItem::put_TagString(BSTR bstrTag) {
    return OnItem([&] {
        auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(m_item);
        if (!item)
            return E_FAIL;
        item->SetUID(FxAcadString(bstrTag));
        return S_OK;
    });
}

// A separator is tested first: its own item list is empty too, and it must not read as a button.
HRESULT CFxAcadToolbarItem::get_Type(AcToolbarItemType* itemType) {
    if (!itemType)
        return E_INVALIDARG;
    return OnItem([&] {
        CFxUIToolbarItemCollection* own = m_item->GetSubItems();
        // The order of the tests decides the answer. An entry with no sub-items is settled as a
        // button, so the model type is consulted just for entries that have some, to tell a
        // control from a flyout.
        if (m_item->IsSeparator())
            *itemType = acToolbarSeparator;
        else if (!own || own->GetCount() == 0)
            *itemType = acToolbarButton;
        else if (m_item->GetType() == CFxUIToolbarItem::kControl)
            *itemType = acToolbarControl;
        else
            *itemType = acToolbarFlyout;
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::get_Macro(BSTR* bstrMacro) {
    if (!bstrMacro)
        return E_INVALIDARG;
    return OnItem([&] {
        // An entry without a definition reads as an empty macro and not as a failure.
        CFxUIItemDefinition* definition = m_item->GetDefinition();
        *bstrMacro = FxAcadBstr(definition ? definition->GetCommand() : CFxString());
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::put_Macro(BSTR bstrMacro) {
    return OnItem([&] {
        // The definition can be shared, so a new macro also shows in the other entries that use
        // it. Without a definition the call succeeds and stores nothing.
        if (CFxUIItemDefinition* definition = m_item->GetDefinition())
            definition->SetCommand(FxAcadString(bstrMacro));
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::get_HelpString(BSTR* bstrHelp) {
    if (!bstrHelp)
        return E_INVALIDARG;
    return OnItem([&] {
        CFxUIItemDefinition* definition = m_item->GetDefinition();
        *bstrHelp = FxAcadBstr(definition ? definition->GetDescription() : CFxString());
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::put_HelpString(BSTR bstrHelp) {
    return OnItem([&] {
        // Follows the same rule as put_Macro: the text goes to the possibly shared definition, or
        // nowhere if there is none.
        if (CFxUIItemDefinition* definition = m_item->GetDefinition())
            definition->SetDescription(FxAcadString(bstrHelp));
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::GetBitmaps(BSTR* SmallIconName, BSTR* LargeIconName) {
    if (!SmallIconName || !LargeIconName)
        return E_INVALIDARG;
    return OnItem([&] {
        CFxString small;
        CFxString large;
        if (CFxUIItemDefinition* definition = m_item->GetDefinition()) {
            // The icon getters require this argument; what they put in it is not passed on to the
            // client.
            CFxString folder;
            small = definition->GetSmallIconName(folder);
            large = definition->GetLargeIconName(folder);
        }
        *SmallIconName = FxAcadBstr(small);
        *LargeIconName = FxAcadBstr(large);
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::SetBitmaps(BSTR SmallIconName, BSTR LargeIconName) {
    return OnItem([&] {
        // Both icon names are written in one call, so a client that wants to change one has to
        // pass the other again.
        if (CFxUIItemDefinition* definition = m_item->GetDefinition()) {
            definition->SetSmallIcon(FxAcadString(SmallIconName), CFxString());
            definition->SetLargeIcon(FxAcadString(LargeIconName), CFxString());
        }
        return S_OK;
    });
}

HRESULT CFxAcadToolbarItem::AttachToolbarToFlyout(BSTR, BSTR) {
    return E_NOTIMPL;
}

// The position in the holding toolbar's list; the list's length once the entry left it.
HRESULT CFxAcadToolbarItem::get_Index(int* nIndex) {
    if (!nIndex)
        return E_INVALIDARG;
    return OnItem([&] {
        CFxUIToolbarItemCollection* list = HoldingList();
        if (!list)
            return E_FAIL;
        // Positions count from zero. In a list of three the second entry gives 1, and an entry no
        // longer in the list runs the loop to its end and gives 3, so a client must compare the
        // result with the count.
        int position = 0;
        while (position < list->GetCount() && list->GetItem(position) != m_item)
            ++position;
        *nIndex = position;
        return S_OK;
    });
}

// Takes the entry out of the holding toolbar's list. It fails when the parent or its toolbar is
// gone, since the list cannot be found then. This method does not clear m_item itself; that is
// left to the erase notice.
HRESULT CFxAcadToolbarItem::Delete() {
    return OnItem([&] {
        CFxUIToolbarItemCollection* list = HoldingList();
        if (!list)
            return E_FAIL;
        list->Remove(m_item);
        return S_OK;
    });
}
