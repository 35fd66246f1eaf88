// The geometry extension: the object through which the SDK's geometry library lets the program
// take part in its curve operations. The library's own operations are the defaults.
#pragma once

class CFxGeExtension {
public:
    virtual ~CFxGeExtension() = default;
};

// The installed extension, or null before the program installs one.
CFxGeExtension* GetFxGeExtension();
// Installs the extension (not owned); null uninstalls it.
void SetFxGeExtension(CFxGeExtension* extension);
