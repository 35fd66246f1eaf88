// The program's root extension: answers the SDK's TrueType questions from the kernel's font
// database.
#pragma once

#include "CFxDbRootExtension.h"

class CFxTTFDatabase;

class CFxDbRootExtensionImpl : public CFxDbRootExtension {
public:
    int32_t GetTtcFontIndex(const OdString& fileName, const OdTtfDescriptor& descriptor) override;
    bool ResolveTtfDescriptor(const OdTtfDescriptor& descriptor, OdTtfDescriptor& resolved,
                              OdString& styleName) override;

protected:
    // The font database asked; the kernel's, null while no font is known.
    virtual const CFxTTFDatabase* fontDatabase() const;
};
