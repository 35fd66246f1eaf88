/*
 * Measures glyphs in pixels and divides by the font's letter height, so results are independent of
 * the pixel size. Load picks and checks a raw font, the constructor fixes the divisor, and advance
 * and glyphBox fill a shared page cache on first use. These const lookups write to that cache, so
 * calls on one object must not overlap.
 */
#include "CFxTrueTypeFont.h"

#include "CFxString.h"

#include <QFont>
#include <QRectF>
#include <QGuiApplication>

namespace {
// Glyphs are read at this pixel size; advances scale with it.
const int kPixelSize = 100;
} // namespace

std::unique_ptr<OdFont> CFxTrueTypeFont::Load(const OdString& path, const OdString& typeface) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    QRawFont font;
    if (!path.isEmpty()) {
        font = QRawFont(CFxString(path).toQString(), kPixelSize);
    } else {
        // Qt substitutes another face for an unknown family, so typeface() may differ from the
        // name asked for.
        QFont family = typeface.isEmpty() ? QGuiApplication::font() : QFont(CFxString(typeface).toQString());
        family.setPixelSize(kPixelSize);
        font = QRawFont::fromFont(family);
    }
    if (!font.isValid())
        return nullptr;
    return std::unique_ptr<OdFont>(new CFxTrueTypeFont(font));
}

CFxTrueTypeFont::CFxTrueTypeFont(const QRawFont& font) : m_font(font) {
    // A text's height is the height of its capitals; a font that tells none takes 70 % of its
    // ascent, about where capitals end in most faces.
    const double capital = font.capHeight();
    m_letterHeight = capital > 0.0 ? capital : 0.7 * font.ascent();
    // The negated test also catches NaN, keeping the later divisions valid.
    if (!(m_letterHeight > 0.0))
        m_letterHeight = kPixelSize;
}

CFxTrueTypeFont::Page& CFxTrueTypeFont::PageOf(char16_t c) const {
    // The high byte picks the page, the low byte the slot: U+0416 is slot 0x16 of page 4.
    std::unique_ptr<Page>& page = m_pages[c >> 8];
    if (!page)
        page.reset(new Page());
    return *page;
}

double CFxTrueTypeFont::advance(char16_t c) const {
    Page& page = PageOf(c);
    if (page.advanceKnown[c & 0xFF])
        return page.advances[c & 0xFF];
    // Each UTF-16 unit is measured alone, so surrogate pairs are not combined.
    const QVector<quint32> glyphs = m_font.glyphIndexesForString(QString(QChar(c)));
    double width = 0.0;
    if (!glyphs.isEmpty()) {
        const QVector<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs);
        for (const QPointF& step : advances)
            width += step.x();
    }
    page.advanceKnown[c & 0xFF] = true;
    return page.advances[c & 0xFF] = width / m_letterHeight;
}

bool CFxTrueTypeFont::glyphBox(char16_t c, OdFontGlyphBox& box) const {
    Page& page = PageOf(c);
    if (page.boxKnown[c & 0xFF]) {
        box = page.boxes[c & 0xFF];
        return true;
    }
    // The glyphs' box, y down from the baseline, in pixels.
    QRectF ink;
    for (quint32 glyph : m_font.glyphIndexesForString(QString(QChar(c)))) {
        const QRectF part = m_font.boundingRect(glyph);
        if (!part.isEmpty())
            ink = ink.isEmpty() ? part : ink.united(part);
    }
    box = OdFontGlyphBox();
    // A character without ink, such as a space, keeps the default box and is cached too.
    if (!ink.isEmpty()) {
        box.left = ink.left() / m_letterHeight;
        box.right = ink.right() / m_letterHeight;
        // The sign flips to y up: ink 21 px below the baseline at letter height 70 gives -0.3.
        box.bottom = -ink.bottom() / m_letterHeight;
        box.top = -ink.top() / m_letterHeight;
    }
    page.boxes[c & 0xFF] = box;
    page.boxKnown[c & 0xFF] = true;
    return true;
}

OdString CFxTrueTypeFont::typeface() const {
    return CFxString(m_font.familyName()).toOdString();
}
