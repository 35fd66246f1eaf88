/*
 * Measures a line of text for a letter height of 1 by walking its UTF-16 units and adding up
 * advances, either for the width alone or together with the extent of the ink.
 */
#include "OdFont.h"
#include "OdFontServices.h"

#include <algorithm>

double odFontTextWidth(const OdFont* font, const OdString& text) {
    const std::u16string& units = text.str();
    if (!font)
        return static_cast<double>(units.size());
    double width = 0.0;
    for (char16_t c : units)
        width += font->advance(c);
    return width;
}

OdFontTextReach odFontTextReach(const OdFont* font, const OdString& text) {
    OdFontTextReach reach;
    const std::u16string& units = text.str();
    const size_t n = units.size();
    OdFontGlyphBox box;
    // The first character alone decides whose glyphs serve the whole text.
    const OdFont* glyphs =
        n > 0 && font && font->glyphBox(units[0], box) ? font : OdFontServices::instance().paintingFace();
    if (n == 0 || !glyphs) {
        reach.width = reach.right = odFontTextWidth(font, text);
        return reach;
    }
    // The font's own glyphs are walked with its advances in one pass, a text of millions of
    // characters once; a face's glyphs are painted stretched to the font's advances.
    const bool own = glyphs == font;
    const double width = own ? 0.0 : odFontTextWidth(font, text);
    const double faceWidth = own ? 0.0 : odFontTextWidth(glyphs, text);
    // A text 6 wide in the font and 8 wide in the face gives 0.75, so ink from 4 to 5 in the face
    // reaches from 3 to 3.75. Heights are not stretched, and a face width of zero leaves the
    // factor at 1.
    const double stretch = !own && faceWidth > 0.0 ? width / faceWidth : 1.0;
    double pen = 0.0;
    for (const char16_t c : units) {
        if (glyphs->glyphBox(c, box) && box.right > box.left) {
            reach.left = std::min(reach.left, (pen + box.left) * stretch);
            reach.right = std::max(reach.right, (pen + box.right) * stretch);
            reach.bottom = std::min(reach.bottom, box.bottom);
            reach.top = std::max(reach.top, box.top);
        }
        pen += glyphs->advance(c);
    }
    reach.width = own ? pen : width;
    reach.right = std::max(reach.right, reach.width);
    return reach;
}
