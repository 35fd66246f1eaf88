// The plot device and media lists of the extension API: what the drawing library's plot settings
// validator names, after the plot library has brought its configurations up to date.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPlPlotConfigManager.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettings.h"
#include "kvt_resbufW.h"

#include <map>
#include <vector>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kRtString = 5005;

OdDbPlotSettingsValidator* Validator() {
    GetPlotConfigManager()->refreshDevices(0);
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->plotSettingsValidator() : nullptr;
}

struct NoCaseLess {
    bool operator()(const CFxString& a, const CFxString& b) const { return a.compareNoCase(b) < 0; }
};

} // namespace

// The names as string records linked in after the record the list holds, or as the list when it
// holds none. Records that followed that record come after the names, so that nothing is lost.
// False, with the list untouched, when a record cannot be made.
static bool AppendNames(CFxAPIImpl& api, const std::vector<CFxString>& names, kvt_resbufW** list) {
    kvt_resbufW* head = nullptr;
    kvt_resbufW* tail = nullptr;
    for (const CFxString& name : names) {
        kvt_resbufW* record = api.NewRbW(kRtString);
        if (record)
            record->value.string = api.StrDupW(name.c_str());
        if (!record || !record->value.string) {
            api.FreeResbufChainW(record);
            api.FreeResbufChainW(head);
            return false;
        }
        (tail ? tail->next : head) = record;
        tail = record;
    }
    if (!head)
        return true;
    if (!*list) {
        *list = head;
    } else {
        tail->next = (*list)->next;
        (*list)->next = head;
    }
    return true;
}

int CFxAPIImpl::GetPlotDeviceListW(kvt_resbufW** list) {
    ClearError();
    OdDbPlotSettingsValidator* validator = Validator();
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!list || !validator || !database)
        return kRtError;
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    if (layout.isNull())
        return kRtError;
    validator->refreshLists(layout.get());
    OdArray<const OdChar*> devices;
    validator->plotDeviceList(devices);
    std::vector<CFxString> names;
    for (const OdChar* device : devices)
        names.emplace_back(device ? device : u"");
    return AppendNames(*this, names, list) ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetPlotMediaListW(const char16_t* device, kvt_resbufW** list) {
    ClearError();
    OdDbPlotSettingsValidator* validator = Validator();
    if (!list || !validator)
        return kRtError;
    // Plot settings of no drawing, only to ask the validator about the device.
    OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
    validator->setPlotCfgName(settings.get(), OdString(device ? device : u""), OdString::kEmpty);
    validator->refreshLists(settings.get());
    OdArray<const OdChar*> media;
    if (validator->canonicalMediaNameList(settings.get(), media) != eOk)
        return kRtError;
    std::map<CFxString, CFxString, NoCaseLess> byLocaleName;
    for (const OdChar* canonical : media) {
        const OdString canonicalName(canonical ? canonical : u"");
        const CFxString localeName(validator->getLocaleMediaName(settings.get(), canonicalName));
        if (!localeName.isEmpty())
            byLocaleName[localeName] = CFxString(canonicalName);
    }
    std::vector<CFxString> names;
    for (const auto& entry : byLocaleName)
        names.push_back(entry.first);
    return AppendNames(*this, names, list) ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetPlotDeviceListA(kvt_resbufA** list) {
    ClearError();
    if (!list)
        return kRtError;
    kvt_resbufW* wide = nullptr;
    const int result = GetPlotDeviceListW(&wide);
    if (list)
        *list = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return result;
}

int CFxAPIImpl::GetPlotMediaListA(const char* device, kvt_resbufA** list) {
    ClearError();
    if (!list)
        return kRtError;
    kvt_resbufW* wide = nullptr;
    const int result = GetPlotMediaListW(AnsiArgToString(device).c_str(), &wide);
    if (list)
        *list = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return result;
}
