// The root extension: the object through which the SDK's root library asks the program about
// TrueType fonts.
#pragma once

#include "OdString.h"

#include <cstdint>

class OdTtfDescriptor;

class CFxDbRootExtension {
public:
    virtual ~CFxDbRootExtension() = default;

    // The index of the descriptor's face within the font collection file, 0 when none is found.
    virtual int32_t GetTtcFontIndex(const OdString& fileName, const OdTtfDescriptor& descriptor) = 0;
    // The known font the descriptor names, with its file, typeface and style name.
    virtual bool ResolveTtfDescriptor(const OdTtfDescriptor& descriptor, OdTtfDescriptor& resolved,
                                      OdString& styleName) = 0;
};

// The installed extension, or null before the program installs one.
CFxDbRootExtension* GetFxDbRootExtension();
// Installs the extension (not owned); null uninstalls it.
void SetFxDbRootExtension(CFxDbRootExtension* extension);
