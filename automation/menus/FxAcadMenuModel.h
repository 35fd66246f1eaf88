// What the menu automation objects share: the model's menu bar, index arguments, strings,
// enumerators over their wrapper caches, and the watch on model items that the model deletes.
#pragma once

#include "CFxString.h"
#include "CFxUI.h"
#include "FxAtlCom.h"
#include "OdError.h"

#include <map>
#include <new>

// The menu list of the main window's menu bar: the menus the bar is built from, else those of the
// current workspace; null without a model or workspace. For a change, the start-up menus, which
// own their items, are not given out: only a workspace's list refers to the groups' menus.
CFxUIMenuItemCollection* FxAcadMenuBarMenus(bool forChange = false);
// Builds the main window's menu bar again from the model.
void FxAcadRebuildMenuBar();

// An index argument converted to a position counted from 0, or else to a name.
struct FxAcadMenuIndex {
    bool byName = false;
    unsigned short position = 0;
    CFxString name;
};
// Positions only: the conversion's HRESULT on failure.
HRESULT FxAcadMenuPosition(const VARIANT& index, unsigned short* position);
// A position first, then a name: the second conversion's HRESULT when both fail.
HRESULT FxAcadMenuPositionOrName(const VARIANT& index, FxAcadMenuIndex* converted);
// The item of the list at the position, or the first one with exactly that name; null when none.
CFxUIMenuItem* FxAcadFindMenu(CFxUIMenuItemCollection* menus, const FxAcadMenuIndex& index);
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

// The frame of an Item(Index) call: the out pointer is checked, the index converted to a
// position, the out pointer cleared, and then lookup(position) runs under guard.
template <class Out, class Guard, class Lookup>
HRESULT FxAcadMenuItemAt(const VARIANT& index, Out** out, Guard guard, Lookup lookup) {
    if (!out)
        return E_INVALIDARG;
    unsigned short position = 0;
    const HRESULT converted = FxAcadMenuPosition(index, &position);
    if (FAILED(converted))
        return converted;
    *out = nullptr;
    return guard([&]() -> HRESULT { return lookup(position); });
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
