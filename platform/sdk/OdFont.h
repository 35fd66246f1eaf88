#pragma once
// A font as text layout sees it: how far each character advances the pen. Texts are measured with
// the font of their style, so that justified texts, paragraphs and extents match what is drawn.

#include "OdString.h"

// The box of a glyph's ink for a letter height of 1: x along the baseline from the pen's place, y
// up from the baseline. A glyph without ink has an empty box.
struct OdFontGlyphBox {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

class OdFont {
public:
    virtual ~OdFont() = default;
    // How far a character moves the pen along the baseline, for a letter height of 1.
    virtual double advance(char16_t c) const = 0;
    // The TrueType family the font is drawn with; empty for a shape font.
    virtual OdString typeface() const { return OdString(); }
    // The box of the character's glyph; false for a font that knows its advances only.
    virtual bool glyphBox(char16_t c, OdFontGlyphBox& box) const {
        (void)c;
        box = OdFontGlyphBox();
        return false;
    }
};

// The length of a line of text for a letter height of 1: the sum of its advances in the font, or
// one letter height per character when no font is known.
double odFontTextWidth(const OdFont* font, const OdString& text);

// How far the letters of a line of text reach where it is painted, for a letter height of 1: along
// the baseline from left to right, where 0 and odFontTextWidth are where its advances begin and
// end, and up from bottom to top. The glyphs are its font's, or, for a font that knows its
// advances only, those of the face that paints it (OdFontServices::paintingFace), stretched along
// to the font's advances as they are painted. The reach covers the advances from the baseline to
// the capitals' line (1) at least.
struct OdFontTextReach {
    double width = 0.0; // odFontTextWidth
    double left = 0.0, right = 0.0, bottom = 0.0, top = 1.0;
};
OdFontTextReach odFontTextReach(const OdFont* font, const OdString& text);
