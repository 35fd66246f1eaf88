#include "OdFont.h"

double odFontTextWidth(const OdFont* font, const OdString& text) {
    const int n = text.getLength();
    if (!font)
        return static_cast<double>(n);
    double width = 0.0;
    for (int i = 0; i < n; ++i)
        width += font->advance(text.getAt(i));
    return width;
}
