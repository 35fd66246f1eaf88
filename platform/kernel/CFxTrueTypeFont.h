// A TrueType font as text layout measures it: the advances of its glyphs, read through the window
// system's font engine, in units of the font's capital height (the height a text style gives).
#pragma once

#include "OdFont.h"

#include <QRawFont>

#include <memory>
#include <unordered_map>

class CFxTrueTypeFont : public OdFont {
public:
    // The font of a file (a full path), or of an installed family when the path is empty, or the
    // window system's default face when both are; null when none gives a font or no window
    // system is there to read it.
    static std::unique_ptr<OdFont> Load(const OdString& path, const OdString& typeface);

    double advance(char16_t c) const override;
    OdString typeface() const override;
    bool glyphBox(char16_t c, OdFontGlyphBox& box) const override;

private:
    explicit CFxTrueTypeFont(const QRawFont& font);

    QRawFont m_font;
    double m_letterHeight;
    mutable std::unordered_map<char16_t, double> m_advances;
    mutable std::unordered_map<char16_t, OdFontGlyphBox> m_boxes;
};
