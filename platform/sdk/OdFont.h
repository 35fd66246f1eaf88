#pragma once
// A font as text layout sees it: how far each character advances the pen. Texts are measured with
// the font of their style, so that justified texts, paragraphs and extents match what is drawn.

#include "OdString.h"

class OdFont {
public:
    virtual ~OdFont() = default;
    // How far a character moves the pen along the baseline, for a letter height of 1.
    virtual double advance(char16_t c) const = 0;
    // The TrueType family the font is drawn with; empty for a shape font.
    virtual OdString typeface() const { return OdString(); }
};

// The length of a line of text for a letter height of 1: the sum of its advances in the font, or
// one letter height per character when no font is known.
double odFontTextWidth(const OdFont* font, const OdString& text);
