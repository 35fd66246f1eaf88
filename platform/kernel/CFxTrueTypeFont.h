// A TrueType font as text layout measures it: the advances of its glyphs, read through the window
// system's font engine, in units of the font's capital height (the height a text style gives).
#pragma once

#include "OdFont.h"

#include <QRawFont>

#include <bitset>
#include <memory>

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

    // What is known of the characters met so far, in pages of 256 made as the first character of
    // a page is met: a text of millions of characters looks each one up at the cost of an index.
    struct Page {
        double advances[256];
        OdFontGlyphBox boxes[256];
        std::bitset<256> advanceKnown, boxKnown;
    };
    Page& PageOf(char16_t c) const;

    QRawFont m_font;
    double m_letterHeight;
    mutable std::unique_ptr<Page> m_pages[256];
};
