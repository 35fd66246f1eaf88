#include "OdFont.h"
#include "OdFontServices.h"

#include <algorithm>

double odFontTextWidth(const OdFont* font, const OdString& text) {
    const int n = text.getLength();
    if (!font)
        return static_cast<double>(n);
    double width = 0.0;
    for (int i = 0; i < n; ++i)
        width += font->advance(text.getAt(i));
    return width;
}

OdFontTextReach odFontTextReach(const OdFont* font, const OdString& text) {
    OdFontTextReach reach;
    reach.width = reach.right = odFontTextWidth(font, text);
    const int n = text.getLength();
    OdFontGlyphBox box;
    const OdFont* glyphs = n > 0 && font && font->glyphBox(text.getAt(0), box)
                               ? font
                               : OdFontServices::instance().paintingFace();
    if (n == 0 || !glyphs)
        return reach;
    // A face's glyphs are painted stretched to the font's advances.
    const double faceWidth = glyphs == font ? reach.right : odFontTextWidth(glyphs, text);
    const double stretch = faceWidth > 0.0 ? reach.right / faceWidth : 1.0;
    double pen = 0.0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = text.getAt(i);
        if (glyphs->glyphBox(c, box) && box.right > box.left) {
            reach.left = std::min(reach.left, (pen + box.left) * stretch);
            reach.right = std::max(reach.right, (pen + box.right) * stretch);
            reach.bottom = std::min(reach.bottom, box.bottom);
            reach.top = std::max(reach.top, box.top);
        }
        pen += glyphs->advance(c);
    }
    return reach;
}
