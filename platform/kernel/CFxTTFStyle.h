// One face of a TrueType font file: the typeface (family) it belongs to, its style and its file.
#pragma once

#include "CFxString.h"

class CFxTTFStyle {
public:
    CFxTTFStyle() = default;
    CFxTTFStyle(int faceIndex, const CFxString& typeface, const CFxString& fileName,
                const CFxString& styleName, bool bold, bool italic, bool fromFile)
        : m_faceIndex(faceIndex), m_typeface(typeface), m_fileName(fileName), m_styleName(styleName),
          m_bold(bold), m_italic(italic), m_fromFile(fromFile) {}

    // The face's index within its file (0 but in a font collection).
    int faceIndex() const { return m_faceIndex; }
    const CFxString& typeface() const { return m_typeface; }
    // The full path of the font file.
    const CFxString& fileName() const { return m_fileName; }
    const CFxString& styleName() const { return m_styleName; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    // Whether the face was read from a font file rather than only known by name to the window system.
    bool isFromFile() const { return m_fromFile; }

private:
    int m_faceIndex = 0;
    CFxString m_typeface;
    CFxString m_fileName;
    CFxString m_styleName;
    bool m_bold = false;
    bool m_italic = false;
    bool m_fromFile = false;
};
