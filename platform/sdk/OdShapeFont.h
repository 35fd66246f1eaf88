#pragma once
// A compiled shape font: a header line "<maker>-86 shapes 1.0" ended by CR LF and 0x1A, the
// shape numbers with the byte length of each definition, then the definitions themselves (a name
// ended by NUL and the pen codes ended by 0). Shape 0 describes the font: how far capitals reach
// above the baseline, which is the letter height the other shapes are drawn at. A character's
// advance is where its pen codes leave the pen.

#include "OdFont.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class OdShapeFont : public OdFont {
public:
    // The font of a file's bytes; null when they are not a shape font this reader understands.
    static std::unique_ptr<OdShapeFont> parse(const std::vector<unsigned char>& bytes);
    // The font of a file; null when it cannot be read or is not a shape font.
    static std::unique_ptr<OdShapeFont> load(const std::string& path);

    double advance(char16_t c) const override;
    // The capital height in the font's own units.
    double above() const { return m_above; }
    bool hasGlyph(char16_t c) const { return m_advances.count(c) != 0; }

private:
    OdShapeFont() = default;

    double m_above = 1.0;
    // In letter heights.
    std::map<char16_t, double> m_advances;
    double m_missing = 1.0;
    // The advance of every UTF-16 unit, the missing ones' too: texts of millions of characters
    // are measured at the cost of an index for each.
    std::vector<double> m_table;
};
