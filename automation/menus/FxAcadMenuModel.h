// What the menu automation objects share: the model's menu bar, index arguments, strings,
// enumerators over their wrapper caches, and the watch on model items that the model deletes.
#pragma once

#include "CFxString.h"
#include "CFxUI.h"
#include "FxAtlCom.h"
#include "FxItemLookup.h"
#include "OdError.h"

#include <map>
#include <string>
#include <new>

// The menu list of the main window's menu bar: the menus the bar is built from, else those of the
// current workspace; null without a model or workspace. For a change, the start-up menus, which
// own their items, are not given out: only a workspace's list refers to the groups' menus.
CFxUIMenuItemCollection* FxAcadMenuBarMenus(bool forChange = false);
// Builds the main window's menu bar again from the model.
void FxAcadRebuildMenuBar();

// The position where an entry or a menu is put: 0 or more (a position past the end puts it at
// the end); a value that is no number answers the conversion's error, a negative one
// E_INVALIDARG, both with words.
HRESULT FxAcadMenuPosition(const VARIANT& index, unsigned short* position);
// Whether a model item goes by the name: exactly, mnemonic markers included ("&File").
bool FxAcadIsNamed(const CFxString& itemName, const std::u16string& name);
// The one lookup of an Item argument over a model list (a group's menus or toolbars, the menu
// bar, a menu's entries, a toolbar's buttons): the first member with that name, else the member
// at that position; DISP_E_BADINDEX with words that name the index when none (FxLookUpItem).
template <class List, class Member> HRESULT FxAcadLookUpIn(const VARIANT& index, List* list, Member** found) {
    *found = nullptr;
    const int count = list ? list->GetCount() : 0;
    return FxLookUpItem(
        index,
        [&](const std::u16string& name) {
            for (int i = 0; i < count && !*found; ++i)
                if (Member* member = list->GetItem(i); member && FxAcadIsNamed(member->GetName(), name))
                    *found = member;
            return *found != nullptr;
        },
        [&](long position) {
            *found = position < count ? list->GetItem(static_cast<int>(position)) : nullptr;
            return *found != nullptr;
        });
}
// The first item of the list with exactly that name, or null.
CFxUIMenuItem* FxAcadFindMenuNamed(CFxUIMenuItemCollection* menus, const CFxString& name);
// The first item of the list with exactly that UID, or null.
CFxUIMenuItem* FxAcadFindMenuByUID(CFxUIMenuItemCollection* menus, const CFxString& uid);

BSTR FxAcadBstr(const CFxString& text);
CFxString FxAcadString(BSTR text);
// The caption without its mnemonic markers: each single "&" goes, "&&" gives "&".
CFxString FxAcadWithoutMnemonics(const CFxString& name);

// Runs a member body; an error of the model becomes E_FAIL, memory running out E_OUTOFMEMORY.
template <class Body> HRESULT FxAcadMenuGuarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Runs a member body of a wrapper under the guard above; E_FAIL where the wrapper is bound to no
// model object (never bound, or its object deleted).
template <class Body> HRESULT FxAcadMenuGuardedOn(const void* bound, Body body) {
    if (!bound)
        return E_FAIL;
    return FxAcadMenuGuarded(body);
}

// The frame of a call that puts something at a position: the out pointer is checked, the index
// converted to a position, the out pointer cleared, and then insert(position) runs under guard.
template <class Out, class Guard, class Insert>
HRESULT FxAcadMenuInsertAt(const VARIANT& index, Out** out, Guard guard, Insert insert) {
    if (!out)
        return E_INVALIDARG;
    unsigned short position = 0;
    const HRESULT converted = FxAcadMenuPosition(index, &position);
    if (FAILED(converted))
        return converted;
    *out = nullptr;
    return guard([&]() -> HRESULT { return insert(position); });
}

// The cache's wrapper of key; on a miss a wrapper is made and cached with a reference the cache
// holds, and *made (when given) says so.
template <class Key, class Wrapper>
HRESULT FxAcadMenuCachedWrapper(std::map<Key*, CComObject<Wrapper>*>& cache, Key* key,
                                CComObject<Wrapper>** wrapper, bool* made = nullptr) {
    if (made)
        *made = false;
    const auto found = cache.find(key);
    if (found != cache.end()) {
        *wrapper = found->second;
        return S_OK;
    }
    CComObject<Wrapper>* created = nullptr;
    const HRESULT hr = CComObject<Wrapper>::CreateInstance(&created);
    if (FAILED(hr))
        return hr;
    created->AddRef();
    cache[key] = created;
    *wrapper = created;
    if (made)
        *made = true;
    return S_OK;
}

// A new enumerator of VT_DISPATCH elements over a snapshot of a wrapper cache, in the cache's
// order; each element carries a reference of its own.
HRESULT FxAcadEnumerateCache(const std::map<CFxUIMenuItem*, IDispatch*>& cache, IUnknown** out);

// Told when the model deletes a menu item that it watches. A listener that goes stops being told,
// also in the middle of one deletion's round.
class CFxAcadMenuItemListener {
public:
    CFxAcadMenuItemListener();
    virtual ~CFxAcadMenuItemListener();
    CFxAcadMenuItemListener(const CFxAcadMenuItemListener&) = delete;
    CFxAcadMenuItemListener& operator=(const CFxAcadMenuItemListener&) = delete;

    virtual void MenuItemErased(CFxUIMenuItem* item) = 0;

protected:
    // Watching is counted: each Watch of an item wants one Unwatch.
    void Watch(CFxUIMenuItem* item);
    void Unwatch(CFxUIMenuItem* item);
};
