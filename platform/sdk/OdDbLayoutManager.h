#pragma once
// Switching the current layout of a drawing, with notifications to the layout reactors. The host
// services hand out the one layout manager of the process (OdDbHostAppServices::layoutManager).

#include "OdDbObjectId.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <vector>

class OdDbDatabase;

class OdDbLayoutManagerReactor : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbLayoutManagerReactor);

public:
    virtual void layoutToBeActivated(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutActivated(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    // The drawing's current layout is now the named one.
    virtual void layoutSwitched(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
};

class OdDbLayoutManager {
public:
    // Reactors are held without a reference, in the order they were added; adding one twice
    // keeps one entry. A reactor may remove itself while it is being told.
    void addReactor(OdDbLayoutManagerReactor* reactor);
    void removeReactor(OdDbLayoutManagerReactor* reactor);
    bool hasReactor(const OdDbLayoutManagerReactor* reactor) const;

    // Makes the named layout current: layoutToBeActivated, the switch, layoutActivated and
    // layoutSwitched. An unknown name raises eKeyNotFound and tells nobody.
    void setCurrentLayout(const OdString& name, OdDbDatabase* database);

private:
    template <class Fn> void notify(Fn fn);

    std::vector<OdDbLayoutManagerReactor*> m_reactors;
    int m_depth = 0;
};

// The process-wide layout manager.
OdDbLayoutManager* odDbLayoutManager();
