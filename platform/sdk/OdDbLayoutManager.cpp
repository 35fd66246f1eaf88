/*
 * Switches a drawing's current layout with notices to reactors, and checks plot settings against a
 * fixed table of devices and media. A switch looks the layout up, then runs one notice pass before
 * the database changes its layout and two after. The passes go through notify, which shares
 * m_reactors and m_depth with removeReactor. The validator's media queries look up the device that
 * the settings name, so setPlotCfgName decides what they answer.
 */
#include "OdDbLayoutManager.h"

#include "OdDbDatabase.h"
#include "OdDbPlotSettings.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <vector>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManagerReactor, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManager, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidatorEx, OdDbPlotSettingsValidator)

OdResult OdDbPlotSettingsValidator::setCurrentStyleSheet(OdDbPlotSettings* settings,
                                                         const OdString& styleSheetName) {
    if (!settings)
        return eNullObjectPointer;
    settings->setCurrentStyleSheet(styleSheetName);
    return eOk;
}

void OdDbPlotSettingsValidator::refreshLists(OdDbPlotSettings*) {}

namespace {

// Both names point to string literals, so the bare pointers handed out need no owner.
struct PlotMedia {
    const char16_t* canonical;
    const char16_t* locale;
};

struct PlotDevice {
    const char16_t* name;
    std::vector<PlotMedia> media;
};

const std::vector<PlotDevice>& PlotDevices() {
    // Built on the first call and never changed, so pointers to its entries, such as those
    // FindPlotDevice returns, stay good.
    static const std::vector<PlotDevice> devices{
        {u"None", {}},
        {u"PDF",
         {{u"ISO_A4_(210.00_x_297.00_MM)", u"ISO A4 (210.00 x 297.00 mm)"},
          {u"ISO_A3_(297.00_x_420.00_MM)", u"ISO A3 (297.00 x 420.00 mm)"},
          {u"ISO_A2_(420.00_x_594.00_MM)", u"ISO A2 (420.00 x 594.00 mm)"},
          {u"ANSI_A_(8.50_x_11.00_Inches)", u"ANSI A (8.50 x 11.00 Inches)"},
          {u"ANSI_B_(11.00_x_17.00_Inches)", u"ANSI B (11.00 x 17.00 Inches)"}}},
        {u"PNG",
         {{u"VGA_(640.00_x_480.00_Pixels)", u"VGA (640.00 x 480.00 Pixels)"},
          {u"SVGA_(800.00_x_600.00_Pixels)", u"SVGA (800.00 x 600.00 Pixels)"},
          {u"XGA_(1024.00_x_768.00_Pixels)", u"XGA (1024.00 x 768.00 Pixels)"}}},
    };
    return devices;
}

const PlotDevice* FindPlotDevice(const OdString& name) {
    for (const PlotDevice& device : PlotDevices())
        if (OdString(device.name).iCompare(name) == 0)
            return &device;
    return nullptr;
}

} // namespace

void OdDbPlotSettingsValidator::plotDeviceList(OdArray<const OdChar*>& devices) {
    devices.clear();
    for (const PlotDevice& device : PlotDevices())
        devices.push_back(device.name);
}

OdResult OdDbPlotSettingsValidator::setPlotCfgName(OdDbPlotSettings* settings, const OdString& deviceName,
                                                   const OdString& mediaName) {
    if (!settings)
        return eNullObjectPointer;
    const PlotDevice* device = FindPlotDevice(deviceName);
    if (!device)
        return eInvalidInput;
    // The table's spelling is stored, not the caller's: "pdf" becomes "PDF".
    settings->setPlotCfgName(OdString(device->name));
    settings->setCanonicalMediaName(mediaName);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::canonicalMediaNameList(OdDbPlotSettings* settings,
                                                           OdArray<const OdChar*>& media) {
    // Cleared before the checks, so each failure leaves an empty list and not the media of an
    // earlier device.
    media.clear();
    const PlotDevice* device = settings ? FindPlotDevice(settings->getPlotCfgName()) : nullptr;
    // A null device stands for two cases, null settings and an unknown name, which are told apart
    // here.
    if (!device)
        return settings ? eKeyNotFound : eNullObjectPointer;
    if (device->media.empty())
        return eNotApplicable;
    for (const PlotMedia& entry : device->media)
        media.push_back(entry.canonical);
    return eOk;
}

OdString OdDbPlotSettingsValidator::getLocaleMediaName(OdDbPlotSettings* settings,
                                                       const OdString& canonicalName) {
    const PlotDevice* device = settings ? FindPlotDevice(settings->getPlotCfgName()) : nullptr;
    // Without a device the loop runs over an empty temporary, so null settings also give an empty
    // name.
    for (const PlotMedia& entry : device ? device->media : std::vector<PlotMedia>())
        if (canonicalName == OdString(entry.canonical))
            return OdString(entry.locale);
    return OdString();
}

// The four extended setters ignore their arguments and leave the settings unchanged.
OdResult OdDbPlotSettingsValidatorEx::setExtendedOption(OdDbPlotSettings*, OdInt32) {
    return eNotImplementedYet;
}

OdResult OdDbPlotSettingsValidatorEx::setExtendedOrigin(OdDbPlotSettings*, double, double) {
    return eNotImplementedYet;
}

OdResult OdDbPlotSettingsValidatorEx::setExtendedWindow(OdDbPlotSettings*, double, double, double, double) {
    return eNotImplementedYet;
}

OdResult OdDbPlotSettingsValidatorEx::setExtendedValue(OdDbPlotSettings*, OdInt32) {
    return eNotImplementedYet;
}

void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* reactor) {
    // A reactor added while others are being told goes to the end and is still reached by the pass
    // under way, since notify rereads the size.
    if (reactor && !hasReactor(reactor))
        m_reactors.push_back(reactor);
}

void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor) {
    // Erasing during a pass would shift the later entries: with A, B and C, if A removed itself at
    // index 0, B would move there and the loop would go on to C at index 1. Nulling keeps the
    // places.
    if (m_depth > 0)
        std::replace(m_reactors.begin(), m_reactors.end(), reactor,
                     static_cast<OdDbLayoutManagerReactor*>(nullptr));
    else
        m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool OdDbLayoutManager::hasReactor(const OdDbLayoutManagerReactor* reactor) const {
    return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

// Removal only nulls an entry, so that a reactor may remove itself while being told; the nulls go
// once the outermost pass is over, also when a reactor throws.
template <class Fn> void OdDbLayoutManager::notify(Fn fn) {
    // m_depth counts nested passes, as when a reactor switches the layout again from its notice.
    // Only the return to 0 sweeps the nulls, since an outer loop still relies on its index.
    struct Depth {
        OdDbLayoutManager& m;
        explicit Depth(OdDbLayoutManager& manager) : m(manager) { ++m.m_depth; }
        ~Depth() {
            if (--m.m_depth == 0)
                m.m_reactors.erase(std::remove(m.m_reactors.begin(), m.m_reactors.end(), nullptr),
                                   m.m_reactors.end());
        }
    } depth(*this);
    // Walks by index because addReactor may reallocate the vector during a call, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < m_reactors.size(); ++i) {
        // A reactor told earlier in this pass may have nulled the entry.
        if (m_reactors[i])
            fn(m_reactors[i]);
    }
}

void OdDbLayoutManager::setCurrentLayout(const OdString& name, OdDbDatabase* database) {
    if (!database)
        throw OdError(eNoDatabase);
    const OdDbObjectId id = database->findLayoutNamed(name);
    if (id.isNull())
        throw OdError(eKeyNotFound);
    // A reactor that throws here stops the switch; one that throws in the passes below leaves the
    // new layout current.
    notify([&](OdDbLayoutManagerReactor* r) { r->layoutToBeActivated(name, id); });
    database->setCurrentLayout(id);
    // Two full passes, so every reactor has heard layoutActivated before the first hears
    // layoutSwitched.
    notify([&](OdDbLayoutManagerReactor* r) { r->layoutActivated(name, id); });
    notify([&](OdDbLayoutManagerReactor* r) { r->layoutSwitched(name, id); });
}

OdDbLayoutManager* odDbLayoutManager() {
    // Made on the first call and kept in static storage, so it is not the caller's to delete.
    static OdStaticRxObject<OdDbLayoutManager> manager;
    return &manager;
}
