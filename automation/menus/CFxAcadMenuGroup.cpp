/*
 * Presents one group of the UI model to clients, along with a collection of its menus and one of
 * its toolbars. FinalConstruct makes both collections unbound, and SetGroup later binds them and
 * the wrapper together. The group pointer is not owned: the notice of the group's deletion clears
 * it, and from then on the name, type and file getters answer E_FAIL.
 */
#include "CFxAcadMenuGroup.h"

#include "CFxAcadMenuGroups.h"
#include "CFxAcadPopupMenus.h"
#include "CFxAcadToolbars.h"
#include "FxAcadMenuSupport.h"

HRESULT CFxAcadMenuGroup::FinalConstruct() {
    return FxAcadMenuGuarded([&] {
        HRESULT hr = CFxAcadPopupMenus::Create(nullptr, this, &m_menus);
        if (FAILED(hr))
            return hr;
        hr = CComObject<CFxAcadToolbars>::CreateInstance(&m_toolbars);
        if (FAILED(hr))
            return hr;
        // CreateInstance returns an object without references; the one added here is given back in
        // FinalRelease.
        m_toolbars->AddRef();
        m_toolbars->SetParent(this);
        // Listening starts last, so a failure above leaves no listener registered.
        CFxAcadMenuModelWatch::Instance().Listen(this);
        return S_OK;
    });
}

// Collections that clients still hold lose their parent with this wrapper.
void CFxAcadMenuGroup::FinalRelease() {
    // Notices are stopped first, so that none reaches the wrapper while its collections are being
    // taken apart.
    CFxAcadMenuModelWatch::Instance().Forget(this);
    if (m_menus) {
        m_menus->SetParent(nullptr);
        m_menus->Release();
        m_menus = nullptr;
    }
    if (m_toolbars) {
        m_toolbars->SetParent(nullptr);
        m_toolbars->Release();
        m_toolbars = nullptr;
    }
}

void CFxAcadMenuGroup::SetGroup(CFxUIGroup* group) {
    m_group = group;
    if (m_menus)
        m_menus->SetMenus(group ? group->GetMenus() : nullptr);
    if (m_toolbars)
        m_toolbars->SetToolbars(group ? group->GetToolbars() : nullptr);
}

void CFxAcadMenuGroup::GroupErased(CFxUIGroup* group) {
    // Notices about other groups are ignored. If the menu groups collection has already unbound
    // this wrapper, m_group is null and nothing is done twice.
    if (group == m_group)
        SetGroup(nullptr);
}

template <class Body> HRESULT CFxAcadMenuGroup::OnGroup(Body body) {
    // Checked on each call, since the group can be deleted between two calls. Callers test their
    // out pointer first and leave its target untouched when this fails.
    if (!m_group)
        return E_FAIL;
    return FxAcadMenuGuarded(body);
}

HRESULT CFxAcadMenuGroup::get_Application(IAcadApplication** pAppObj) {
    return FxAcadMenuApplication(pAppObj);
}

HRESULT CFxAcadMenuGroup::get_Parent(IAcadMenuGroups** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    if (!m_parent)
        return E_FAIL;
    return m_parent->QueryInterface(IID_IAcadMenuGroups, reinterpret_cast<void**>(pParent));
}

HRESULT CFxAcadMenuGroup::get_Name(BSTR* bstrName) {
    if (!bstrName)
        return E_INVALIDARG;
    return OnGroup([&] {
        *bstrName = FxAcadBstr(m_group->GetName());
        return S_OK;
    });
}

HRESULT CFxAcadMenuGroup::get_Type(AcMenuGroupType* menuType) {
    if (!menuType)
        return E_INVALIDARG;
    return OnGroup([&] {
        *menuType = m_group->IsMain() ? acBaseMenuGroup : acPartialMenuGroup;
        return S_OK;
    });
}

HRESULT CFxAcadMenuGroup::get_MenuFileName(BSTR* bstrName) {
    if (!bstrName)
        return E_INVALIDARG;
    return OnGroup([&] {
        *bstrName = FxAcadBstr(m_group->GetFileName());
        return S_OK;
    });
}

HRESULT CFxAcadMenuGroup::get_Menus(IAcadPopupMenus** pMenus) {
    if (!pMenus)
        return E_INVALIDARG;
    *pMenus = nullptr;
    // Tests the collection, not the group: after a deletion clients still get it, bound to no
    // menus.
    if (!m_menus)
        return E_FAIL;
    return m_menus->QueryInterface(IID_IAcadPopupMenus, reinterpret_cast<void**>(pMenus));
}

HRESULT CFxAcadMenuGroup::get_Toolbars(IAcadToolbars** pToolbars) {
    if (!pToolbars)
        return E_INVALIDARG;
    *pToolbars = nullptr;
    if (!m_toolbars)
        return E_FAIL;
    return m_toolbars->QueryInterface(IID_IAcadToolbars, reinterpret_cast<void**>(pToolbars));
}

HRESULT CFxAcadMenuGroup::Unload() {
    return E_NOTIMPL;
}

HRESULT CFxAcadMenuGroup::Save(AcMenuFileType) {
    return E_NOTIMPL;
}

HRESULT CFxAcadMenuGroup::SaveAs(BSTR, AcMenuFileType) {
    return E_NOTIMPL;
}
