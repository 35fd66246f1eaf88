// Prepares the macro host: its context, its set-up and the shortcuts of the macro tools. Each
// operation answers true only when the integration component did it.
#pragma once

class QString;

class CFxVSTASetup {
public:
    virtual ~CFxVSTASetup() = default;
    virtual bool SetContext(const QString& hostId) = 0;
    virtual bool SetupHost(bool forceUpdate) = 0;
    virtual bool BuildShortcutPaths() = 0;
    virtual bool CreateShortcuts() = 0;
    virtual bool CleanShortcuts() = 0;
};
