// Tells the menu-group and toolbar automation objects when the UI-customization model deletes a
// group or a toolbar item (a reload, an unload, a run-time toolbar removed), so that no wrapper
// or cache keeps a pointer to a freed model object. One watch serves the process; it joins the
// listeners of whichever model the system services hold when an object starts listening.
#pragma once

#include "CFxUI.h"

#include <set>

// An automation object that points into the model.
class CFxAcadMenuModelListener {
public:
    virtual void GroupErased(CFxUIGroup* group) { (void)group; }
    virtual void ToolbarItemErased(CFxUIToolbarItem* item) { (void)item; }

protected:
    ~CFxAcadMenuModelListener() = default;
};

class CFxAcadMenuModelWatch : public CFxUIReactor {
public:
    static CFxAcadMenuModelWatch& Instance();

    // Starts telling listener; the watch joins the current model's listeners.
    void Listen(CFxAcadMenuModelListener* listener);
    // Stops telling listener, also in the middle of a notification.
    void Forget(CFxAcadMenuModelListener* listener);

    void GroupErased(CFxUIGroup* group) override;
    void ToolbarItemErased(CFxUIToolbarItem* item) override;

private:
    // A listener may let go of others, and so delete them, while it is told: each one is told
    // only while it is still listening.
    template <class Tell> void TellAll(Tell tell);

    std::set<CFxAcadMenuModelListener*> m_listeners;
};
