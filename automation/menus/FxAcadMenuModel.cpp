/*
 * Helps menu automation objects reach the model's menu bar, turn VARIANT positions and names into
 * model positions and items, and learn of deletions. A deletion flows from the model's reactor
 * call into one process-wide watch, which maps each item to its listeners and tells those still
 * alive. A listener enters that watch when constructed and leaves it when destroyed; in between it
 * adds and drops items. The lookups walk a list in order, skip null entries and treat a null list
 * as empty.
 */
#include "FxAcadMenuModel.h"

#include "CFxSystemServices.h"
#include "CFxUIImpl.h"
#include "FxAtlEnum.h"
#include "FxErrorDescription.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

CFxUI* UIManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

// The model's deletions, handed to the listeners that watch the deleted item. The watch lives for
// the process: the model may outlive any automation object, and automation objects the model.
class FxMenuItemWatch : public CFxUIReactor {
public:
    static FxMenuItemWatch& Instance() {
        // Allocated and never deleted, so a listener destroyed during static teardown can still
        // call Leave.
        static auto* watch = new FxMenuItemWatch;
        return *watch;
    }

    void Enter(CFxAcadMenuItemListener* listener) { m_live.insert(listener); }
    // The map is keyed by item, so dropping a listener takes a walk over all pairs; erase hands
    // back the next valid iterator.
    void Leave(CFxAcadMenuItemListener* listener) {
        m_live.erase(listener);
        for (auto it = m_watched.begin(); it != m_watched.end();)
            it = it->second == listener ? m_watched.erase(it) : std::next(it);
    }
    void Watch(CFxUIMenuItem* item, CFxAcadMenuItemListener* listener) {
        // The manager lists a reactor once, so asking each time also covers a manager made anew.
        if (CFxUI* ui = UIManager())
            ui->AddReactor(this);
        m_watched.emplace(item, listener);
    }
    // Removes one matching pair only, which makes watching counted: after two Watch calls and one
    // Unwatch the listener is still told.
    void Unwatch(CFxUIMenuItem* item, CFxAcadMenuItemListener* listener) {
        auto range = m_watched.equal_range(item);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == listener) {
                m_watched.erase(it);
                return;
            }
    }

    void MenuItemErased(CFxUIMenuItem* item) override {
        auto range = m_watched.equal_range(item);
        std::vector<CFxAcadMenuItemListener*> told;
        for (auto it = range.first; it != range.second; ++it)
            told.push_back(it->second);
        // The pairs go before anyone is told, because a callback may watch, unwatch or destroy
        // listeners and so change the map. It also means a later item at the same address starts
        // unwatched. A listener that watched twice is in the round twice.
        m_watched.erase(range.first, range.second);
        // A listener may release another one of the round: only those still here are told.
        for (CFxAcadMenuItemListener* listener : told)
            if (m_live.count(listener))
                listener->MenuItemErased(item);
    }

private:
    std::multimap<CFxUIMenuItem*, CFxAcadMenuItemListener*> m_watched;
    // Guards the raw pointers copied for a round: a listener destroyed by an earlier callback is
    // missing here and is skipped.
    std::set<CFxAcadMenuItemListener*> m_live;
};

} // namespace

CFxAcadMenuItemListener::CFxAcadMenuItemListener() {
    FxMenuItemWatch::Instance().Enter(this);
}

// Drops whatever watches remain, so a derived class need not unwatch its items before it dies.
CFxAcadMenuItemListener::~CFxAcadMenuItemListener() {
    FxMenuItemWatch::Instance().Leave(this);
}

void CFxAcadMenuItemListener::Watch(CFxUIMenuItem* item) {
    if (item)
        FxMenuItemWatch::Instance().Watch(item, this);
}

void CFxAcadMenuItemListener::Unwatch(CFxUIMenuItem* item) {
    if (item)
        FxMenuItemWatch::Instance().Unwatch(item, this);
}

// Falls back to the workspace's own list when the model is no CFxUIImpl or has no current menus.
CFxUIMenuItemCollection* FxAcadMenuBarMenus(bool forChange) {
    CFxUI* ui = UIManager();
    if (!ui)
        return nullptr;
    CFxUIWorkspace* workspace = ui->GetCurrentWorkspace();
    CFxUIMenuItemCollection* own = workspace ? workspace->GetMenus() : nullptr;
    auto* impl = dynamic_cast<CFxUIImpl*>(ui);
    CFxUIMenuItemCollection* shown = impl ? impl->GetCurrentMenus() : nullptr;
    if (!shown)
        return own;
    if (!forChange || shown == own)
        return shown;
    // impl is not null here, since shown came from it. While the bar shows the start-up menus, a
    // reader gets that list and a caller that wants to change it gets null.
    CFxUIGroup* startup = impl->GetStartupMenuGroup();
    return startup && shown == startup->GetMenus() ? nullptr : shown;
}

void FxAcadRebuildMenuBar() {
    if (CFxUI* ui = UIManager())
        ui->RebuildMenuBar();
}

HRESULT FxAcadMenuPosition(const VARIANT& index, unsigned short* position) {
    CComVariant converted;
    const HRESULT hr = VariantChangeType(&converted, &index, 0, VT_R8);
    if (FAILED(hr))
        return FxReportError(hr, u"a position is a number of 0 or more");
    // NaN needs its own test because it compares false with 0. The sign is tested before rounding,
    // so -0.4 is refused, not taken as 0.
    if (std::isnan(converted.dblVal) || converted.dblVal < 0)
        return FxReportError(E_INVALIDARG, u"a position is a number of 0 or more");
    // The limit is applied before the cast, as a double outside the target's range has no defined
    // conversion: 70000 becomes 65535. In the default rounding mode 2.5 becomes 2.
    constexpr double kLast = 0xFFFF;
    *position = static_cast<unsigned short>(std::min(std::nearbyint(converted.dblVal), kLast));
    return S_OK;
}

bool FxAcadIsNamed(const CFxString& itemName, const std::u16string& name) {
    return itemName.compare(CFxString(name)) == 0;
}

CFxUIMenuItem* FxAcadFindMenuNamed(CFxUIMenuItemCollection* menus, const CFxString& name) {
    for (int i = 0; menus && i < menus->GetCount(); ++i) {
        CFxUIMenuItem* item = menus->GetItem(i);
        if (item && item->GetName().compare(name) == 0)
            return item;
    }
    return nullptr;
}

CFxUIMenuItem* FxAcadFindMenuByUID(CFxUIMenuItemCollection* menus, const CFxString& uid) {
    for (int i = 0; menus && i < menus->GetCount(); ++i) {
        CFxUIMenuItem* item = menus->GetItem(i);
        if (item && item->GetUID().compare(uid) == 0)
            return item;
    }
    return nullptr;
}

// The length is passed along, so the copy does not stop at an embedded null character. The caller
// frees the result with SysFreeString.
BSTR FxAcadBstr(const CFxString& text) {
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.length()));
}

CFxString FxAcadString(BSTR text) {
    return text ? CFxString(text, static_cast<int>(SysStringLen(text))) : CFxString();
}

// "&Save && E&xit" gives "Save & Exit". Pairs are taken from the left, so "a&&&b" gives "a&b": the
// first two make one ampersand and the third is dropped as a marker.
CFxString FxAcadWithoutMnemonics(const CFxString& name) {
    const QString text = name.toQString();
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            plain += text.at(i);
            continue;
        }
        // "&&" stands for one ampersand shown; a single one marks the next letter.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            plain += QLatin1Char('&');
            ++i;
        }
    }
    return CFxString(plain);
}

HRESULT FxAcadEnumerateCache(const std::map<CFxUIMenuItem*, IDispatch*>& cache, IUnknown** out) {
    if (!out)
        return E_POINTER;
    return FxEnumerateHeldCopy(cache, out);
}
