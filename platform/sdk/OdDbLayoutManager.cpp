#include "OdDbLayoutManager.h"

#include "OdDbDatabase.h"
#include "OdDbPlotSettings.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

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
    if (reactor && !hasReactor(reactor))
        m_reactors.push_back(reactor);
}

void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor) {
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
    struct Depth {
        OdDbLayoutManager& m;
        explicit Depth(OdDbLayoutManager& manager) : m(manager) { ++m.m_depth; }
        ~Depth() {
            if (--m.m_depth == 0)
                m.m_reactors.erase(std::remove(m.m_reactors.begin(), m.m_reactors.end(), nullptr),
                                   m.m_reactors.end());
        }
    } depth(*this);
    for (std::size_t i = 0; i < m_reactors.size(); ++i) {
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
    notify([&](OdDbLayoutManagerReactor* r) { r->layoutToBeActivated(name, id); });
    database->setCurrentLayout(id);
    notify([&](OdDbLayoutManagerReactor* r) { r->layoutActivated(name, id); });
    notify([&](OdDbLayoutManagerReactor* r) { r->layoutSwitched(name, id); });
}

OdDbLayoutManager* odDbLayoutManager() {
    static OdStaticRxObject<OdDbLayoutManager> manager;
    return &manager;
}
