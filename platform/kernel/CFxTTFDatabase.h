// The TrueType fonts that text styles can use, by family name, and the faces of the font files
// in the system's font folders.
#pragma once

#include "CFxString.h"
#include "CFxTTFStyle.h"

#include "OdArray.h"

#include <QStringList>
#include <vector>

class OdTtfDescriptor;

class CFxTTFDatabase {
public:
    virtual ~CFxTTFDatabase() = default;

    // The process-wide database: the fonts known to the window system. Null
    // while no GUI application exists, since no font is known then.
    static CFxTTFDatabase* instance();

    // Every family name once, in the window system's order.
    virtual OdArray<CFxString> getFamilyNames() const;

    // The face the descriptor names: the face of its file when the descriptor names a file that
    // is among the faces, else a face of its typeface (letter case ignored) whose bold and italic
    // flags match the descriptor's; without exactStyle any face of the typeface serves when none
    // matches. Null when no face fits. The faces are read on the first call.
    virtual const CFxTTFStyle* findByDescriptor(const OdTtfDescriptor& descriptor, bool exactStyle) const;

    // The folders whose font files (searched with their sub-folders) make the faces; by default
    // the system's font folders. Setting them drops the faces read so far.
    void setFontFolders(const QStringList& folders);
    const std::vector<CFxTTFStyle>& styles() const;

private:
    void load() const;

    QStringList m_folders;
    bool m_foldersSet = false;
    mutable bool m_loaded = false;
    mutable std::vector<CFxTTFStyle> m_styles;
};
