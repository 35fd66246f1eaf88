// Prepares the macro host through the integration component of the singleton. Every operation
// answers false without a singleton or a component, and otherwise true exactly when the
// component answers S_OK.
#pragma once

#include "CFxVSTASetup.h"

class CFxVSTASetupImpl : public CFxVSTASetup {
public:
    // Hands the component the host id (a null text as a null string), the maker's name and the
    // full path of the program's file.
    bool SetContext(const QString& hostId) override;
    bool SetupHost(bool forceUpdate) override;
    bool BuildShortcutPaths() override;
    bool CreateShortcuts() override;
    bool CleanShortcuts() override;
};
