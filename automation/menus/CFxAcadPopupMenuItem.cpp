/*
 * Presents one entry of a popup menu to automation clients and passes their reads and changes to
 * the model item in m_item. The popup menu that caches the wrapper binds it with SetMenuItem and
 * SetParent, and clears both links when the entry or the menu goes away. Members that need the
 * item run through WithItem, and those that need the entry's place in the menu reach the
 * neighbouring entries through the parent's item. A submenu object is made on first request, kept
 * in m_subMenu and unbound together with this entry.
 */
#include "CFxAcadPopupMenuItem.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPopupMenu.h"
#include "CFxDocumentManager.h"
#include "CFxUIMenuItemImpl.h"
#include "FxMenuText.h"

namespace {

VARIANT_BOOL ToVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

CFxAcadPopupMenuItem::~CFxAcadPopupMenuItem() {
    SetMenuItem(nullptr);
}

void CFxAcadPopupMenuItem::SetMenuItem(CFxUIMenuItem* item) {
    if (item == m_item)
        return;
    // The old item is unwatched while its pointer is still known; afterwards its deletion no
    // longer concerns this wrapper.
    Unwatch(m_item);
    m_item = item;
    Watch(m_item);
    // The submenu object points to the same model item, so it has to lose it too, or clients
    // holding the submenu would reach a deleted item.
    if (!m_item && m_subMenu)
        m_subMenu->SetMenuItem(nullptr);
}

void CFxAcadPopupMenuItem::FinalRelease() {
    if (m_subMenu) {
        CComObject<CFxAcadPopupMenu>* subMenu = m_subMenu;
        // The pointer is cleared before Release because the destructor runs after FinalRelease and
        // calls SetMenuItem(nullptr), which would otherwise use a submenu that may be gone.
        m_subMenu = nullptr;
        subMenu->Release();
    }
}

void CFxAcadPopupMenuItem::MenuItemErased(CFxUIMenuItem* item) {
    if (item == m_item)
        SetMenuItem(nullptr);
}

template <class Body> HRESULT CFxAcadPopupMenuItem::WithItem(Body body) {
    return FxAcadMenuGuardedOn(m_item, body);
}

CFxUIMenuItemCollection* CFxAcadPopupMenuItem::Siblings() const {
    // The parent pointer carries no reference; the popup menu clears it in its FinalRelease. A
    // parent that has lost its own item gives null here as well.
    CFxUIMenuItem* holder = m_parent ? m_parent->GetMenuItem() : nullptr;
    return holder ? holder->GetSubItems() : nullptr;
}

HRESULT CFxAcadPopupMenuItem::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadPopupMenuItem::get_Parent(IAcadPopupMenu** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    if (!m_parent)
        return E_FAIL;
    return m_parent->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(pParent));
}

HRESULT CFxAcadPopupMenuItem::get_Label(BSTR* bstrLabel) {
    if (!bstrLabel)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        *bstrLabel = FxAcadBstr(m_item->GetName());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::put_Label(BSTR bstrLabel) {
    return WithItem([&]() -> HRESULT {
        m_item->SetName(FxAcadString(bstrLabel));
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::get_TagString(BSTR* bstrTag) {
    if (!bstrTag)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        *bstrTag = FxAcadBstr(m_item->GetUID());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::put_TagString(BSTR bstrTag) {
    return WithItem([&]() -> HRESULT {
        // SetUID is called on the implementation class, so an item of another class cannot take a
        // new tag and the call returns E_FAIL.
        auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(m_item);
        if (!impl)
            return E_FAIL;
        impl->SetUID(FxAcadString(bstrTag));
        return S_OK;
    });
}

// The model keeps no enabled or checked state: both read 0 and a new value is accepted unkept.
HRESULT CFxAcadPopupMenuItem::get_Enable(VARIANT_BOOL* bFlag) {
    if (!bFlag)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        // An item of another class reads as false with S_OK, where put_TagString would fail.
        auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(m_item);
        *bFlag = ToVariantBool(impl && impl->IsEnabled());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::put_Enable(VARIANT_BOOL bFlag) {
    return WithItem([&]() -> HRESULT {
        // Only the exact value VARIANT_TRUE, which is -1, passes true; a client that sends 1
        // passes false.
        if (auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(m_item))
            impl->SetStateFlag(bFlag == VARIANT_TRUE);
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::get_Check(VARIANT_BOOL* bFlag) {
    if (!bFlag)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        // As with Enable, an item that is not a CFxUIMenuItemImpl reads as false and the call
        // succeeds.
        auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(m_item);
        *bFlag = ToVariantBool(impl && impl->IsChecked());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::put_Check(VARIANT_BOOL bFlag) {
    return put_Enable(bFlag);
}

HRESULT CFxAcadPopupMenuItem::get_Type(AcMenuItemType* itemType) {
    if (!itemType)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        // The separator test has to come first, because the sub-item test alone would class a
        // separator as a command item or a submenu.
        if (m_item->IsSeparator())
            *itemType = acMenuSeparator;
        else
            *itemType = m_item->HasNoSubItems() ? acMenuItem : acMenuSubMenu;
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::get_SubMenu(IAcadPopupMenu** pMenu) {
    if (!pMenu)
        return E_INVALIDARG;
    *pMenu = nullptr;
    return WithItem([&]() -> HRESULT {
        // Only an entry that get_Type reports as acMenuSubMenu gets past this test; for others the
        // out pointer stays null.
        if (m_item->IsSeparator() || m_item->HasNoSubItems())
            return E_FAIL;
        // The submenu object is made once and reused, so repeated calls return the same object
        // while this wrapper lives.
        if (!m_subMenu) {
            CComObject<CFxAcadPopupMenu>* made = nullptr;
            const HRESULT hr = CComObject<CFxAcadPopupMenu>::CreateInstance(&made);
            if (FAILED(hr))
                return hr;
            // CreateInstance gives an object without references; this one belongs to m_subMenu and
            // is given back in FinalRelease.
            made->AddRef();
            m_subMenu = made;
        }
        // Binding on each call restores the item if the submenu object has lost it; when it is
        // already bound to this item, SetMenuItem returns at once.
        m_subMenu->SetMenuItem(m_item);
        return m_subMenu->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(pMenu));
    });
}

HRESULT CFxAcadPopupMenuItem::get_Macro(BSTR* bstrMacro) {
    if (!bstrMacro)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        // An entry without a definition, such as a submenu added through AddSubMenu, reads as an
        // empty macro and not as an error.
        CFxUIItemDefinition* definition = m_item->GetDefinition();
        *bstrMacro = FxAcadBstr(definition ? definition->GetCommand() : CFxString());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::put_Macro(BSTR bstrMacro) {
    return WithItem([&]() -> HRESULT {
        // Without a definition there is nowhere to store the macro: the new text is dropped and
        // the call still returns S_OK.
        if (CFxUIItemDefinition* definition = m_item->GetDefinition())
            definition->SetCommand(FxAcadString(bstrMacro));
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::get_Index(int* nIndex) {
    if (!nIndex)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        CFxUIMenuItemCollection* siblings = Siblings();
        if (!siblings)
            return E_FAIL;
        // An entry no longer in the menu stands past its last entry.
        int position = 0;
        // The search compares pointers. In a menu A, B, C the entry B stops at 1; after B is
        // deleted, A and C remain and B runs through to 2, the new count.
        while (position < siblings->GetCount() && siblings->GetItem(position) != m_item)
            ++position;
        *nIndex = position;
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::get_Caption(BSTR* bstrCaption) {
    return WithItem([&]() -> HRESULT {
        CFxDocument* document = ACTIVE_DOCUMENT();
        if (!document)
            return E_FAIL;
        // Label returns the stored name as it is, while the caption is that name evaluated against
        // the active document, hence the failure when no document is active.
        const FxCaptionFlags caption = EvaluateCaption(m_item->GetName(), document);
        if (!bstrCaption)
            return E_INVALIDARG;
        *bstrCaption = FxAcadBstr(caption.text);
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::get_HelpString(BSTR* bstrHelp) {
    if (!bstrHelp)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        // The help text lives in the definition, like the macro, so an entry without one reads as
        // empty.
        CFxUIItemDefinition* definition = m_item->GetDefinition();
        *bstrHelp = FxAcadBstr(definition ? definition->GetDescription() : CFxString());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenuItem::put_HelpString(BSTR bstrHelp) {
    return WithItem([&]() -> HRESULT {
        // A help text for an entry without a definition is dropped, and the client still gets
        // S_OK.
        if (CFxUIItemDefinition* definition = m_item->GetDefinition())
            definition->SetDescription(FxAcadString(bstrHelp));
        return S_OK;
    });
}

// The entry leaves its menu but stays alive with its wrapper, so a second Delete changes nothing.
HRESULT CFxAcadPopupMenuItem::Delete() {
    return WithItem([&]() -> HRESULT {
        // The entry's place is found through the parent, so an entry whose menu object is gone
        // cannot be deleted and returns E_FAIL.
        CFxUIMenuItemCollection* siblings = Siblings();
        if (!siblings)
            return E_FAIL;
        siblings->Remove(m_item);
        return S_OK;
    });
}

// The out value is left untouched, so a client has to check the result before reading it.
HRESULT CFxAcadPopupMenuItem::get_EndSubMenuLevel(int*) {
    return E_NOTIMPL;
}

HRESULT CFxAcadPopupMenuItem::put_EndSubMenuLevel(int) {
    return E_NOTIMPL;
}
