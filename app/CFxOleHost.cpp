/*
 * Builds an embedded object from a memory block in three layers, lock bytes, storage and OLE
 * object, and has its server show it. A failure in any layer returns its HRESULT, and the smart
 * pointers release what was made so far. COM must already be initialized on the calling thread,
 * which is what Initialize is for.
 */
#include "CFxOleHost.h"

#include "FxAtlBase.h"
#include "FxClassObjects.h"
#include "FxOle.h"
#include "FxStorage.h"

#include <QWidget>

#include <cstdint>

namespace {

CFxOleHost::SiteFactory g_siteFactory = nullptr;

HWND WindowHandle(QWidget* widget) {
    return widget ? reinterpret_cast<HWND>(static_cast<uintptr_t>(widget->winId())) : nullptr;
}

} // namespace

HRESULT CFxOleHost::Initialize() {
    return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void CFxOleHost::Uninitialize() {
    CoUninitialize();
}

HRESULT CFxOleHost::ShowInServer(const Item& item) {
    // The block stays the caller's: the lock bytes do not free it.
    CComPtr<ILockBytes> bytes;
    HRESULT hr = CreateILockBytesOnHGlobal(item.block, FALSE, &bytes);
    if (FAILED(hr))
        return hr;
    CComPtr<IStorage> storage;
    hr = StgOpenStorageOnILockBytes(bytes, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
                                    &storage);
    if (FAILED(hr))
        return hr;
    CComPtr<IOleObject> object;
    hr = OleLoad(storage, uuidof<IOleObject>(), nullptr, reinterpret_cast<void**>(&object));
    if (FAILED(hr))
        return hr;
    object->SetHostNames(item.containerApplication.c_str(), item.containerObject.c_str());
    SIZEL extent{0, 0}; // an object that gives no extent gets a site that does not rescale
    object->GetExtent(DVASPECT_CONTENT, &extent);
    CComPtr<IOleClientSite> site;
    // Attach takes over the factory's reference without adding another; without a factory the site
    // stays null.
    if (g_siteFactory)
        site.Attach(g_siteFactory(object, item.frameId, extent.cx, extent.cy));
    // The site is set before the verb runs, so the object already knows its container when the
    // server shows it.
    object->SetClientSite(site);
    return object->DoVerb(OLEIVERB_SHOW, nullptr, site, -1, WindowHandle(item.parentWindow), nullptr);
}

void CFxOleHost::SetSiteFactory(SiteFactory factory) {
    g_siteFactory = factory;
}
