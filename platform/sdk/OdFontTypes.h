#pragma once
// The kinds of font file a text style can name, and the description of a TrueType face by which
// the host finds its file.

#include "OdString.h"

enum OdFontType {
    kFontTypeUnknown = 0,
    kFontTypeShx = 1,
    kFontTypeTrueType = 2,
    kFontTypeShape = 3,
    kFontTypeBig = 4,
};

class OdTtfDescriptor {
public:
    enum Flags { kBold = 0x2000000, kItalic = 0x1000000 };

    OdTtfDescriptor() = default;
    OdTtfDescriptor(const OdString& typeface, const OdString& fileName, OdUInt32 flags = 0)
        : m_typeface(typeface), m_fileName(fileName), m_flags(flags) {}

    const OdString& typeface() const { return m_typeface; }
    const OdString& fileName() const { return m_fileName; }
    OdUInt32 getFlags() const { return m_flags; }
    void setTypeFace(const OdString& typeface) { m_typeface = typeface; }
    void setFileName(const OdString& fileName) { m_fileName = fileName; }
    void setFlags(OdUInt32 flags) { m_flags = flags; }
    bool isBold() const { return (m_flags & kBold) != 0; }
    bool isItalic() const { return (m_flags & kItalic) != 0; }

private:
    OdString m_typeface;
    OdString m_fileName;
    OdUInt32 m_flags = 0;
};
