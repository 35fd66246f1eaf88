// The main window's menu bar as the kernel sees it. The UI-customization subsystem fills the bar
// through the main window; nothing else is asked of it here.
#pragma once

class CFxMenuBar {
public:
    virtual ~CFxMenuBar() = default;
};
