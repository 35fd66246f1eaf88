/*
 * Holds a colour in one packed 32-bit word and converts between true colours and the 255-entry
 * index palette. Each setter replaces the whole word, and the readers choose by its method byte
 * how to take the low bytes. The palette is worked out rather than stored in full: lookUpRGB
 * computes one entry, and lookUpACI searches those entries for the nearest. colorIndex therefore
 * costs a full palette search for a true colour, while reading a component costs at most one
 * entry.
 */
#include "OdCmColor.h"

#include <cmath>

namespace {

std::uint32_t Rgb(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
}

// Hue in degrees, saturation and value 0 to 1.
std::uint32_t FromHsv(double hue, double saturation, double value) {
    // Chroma is the spread between the largest and the smallest component, x is the middle one,
    // and m below lifts all three up to the value. Hue 30 with saturation and value 1 gives sector
    // 0.5 and x 0.5, so r, g, b are 1, 0.5, 0 and the bytes 255, 128, 0.
    const double chroma = value * saturation;
    const double sector = std::fmod(hue / 60.0, 6.0);
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    const double m = value - chroma;
    const auto byte = [m](double c) { return static_cast<int>(std::lround((c + m) * 255)); };
    return Rgb(byte(r), byte(g), byte(b));
}

} // namespace

// The low three bytes outlive a change from kByColor to kByACI, so the old blue byte then becomes
// the index.
void OdCmColor::setColorMethod(ColorMethod method) {
    if (method == kByLayer)
        m_packed = Packed(method, kACIbyLayer);
    else if (method == kByBlock)
        m_packed = Packed(method, kACIbyBlock);
    else
        m_packed = Packed(method, m_packed);
}

int OdCmColor::colorIndex() const {
    switch (colorMethod()) {
    case kByLayer:
        return kACIbyLayer;
    case kByBlock:
        return kACIbyBlock;
    case kByACI:
        return static_cast<int>(m_packed & 0xFF);
    case kByColor:
        return lookUpACI(red(), green(), blue());
    case kForeground:
        return kACIforeground;
    default:
        return kACInone;
    }
}

void OdCmColor::setColorIndex(int colorIndex) {
    // The two values above 255 must be told apart before the mask in the last branch: 256 & 0xFF
    // is 0, which would lose by layer.
    if (colorIndex == kACIbyLayer)
        m_packed = Packed(kByLayer, kACIbyLayer);
    else if (colorIndex == kACIbyBlock)
        m_packed = Packed(kByBlock, kACIbyBlock);
    else if (colorIndex == kACInone)
        m_packed = Packed(kNone, 0);
    else
        m_packed = Packed(kByACI, static_cast<std::uint32_t>(colorIndex) & 0xFF);
}

void OdCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    m_packed = Packed(kByColor, Rgb(red, green, blue));
}

std::uint32_t OdCmColor::RGBValue() const {
    if (isByColor())
        return m_packed & 0xFFFFFF;
    if (isByACI())
        return lookUpRGB(static_cast<std::uint8_t>(m_packed & 0xFF));
    return 0;
}

std::uint8_t OdCmColor::red() const {
    return static_cast<std::uint8_t>(RGBValue() >> 16);
}

std::uint8_t OdCmColor::green() const {
    return static_cast<std::uint8_t>(RGBValue() >> 8);
}

std::uint8_t OdCmColor::blue() const {
    return static_cast<std::uint8_t>(RGBValue());
}

void OdCmColor::setColor(std::uint32_t packed) {
    switch (packed >> 24) {
    case kByLayer:
    case kByBlock:
    case kByColor:
    case kByACI:
    case kByPen:
    case kForeground:
    case kNone:
        m_packed = packed;
        break;
    default:
        m_packed = Packed(kByLayer, kACIbyLayer);
    }
}

std::uint32_t OdCmColor::lookUpRGB(std::uint8_t colorIndex) {
    static const std::uint32_t kBasic[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                             0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    if (colorIndex == 0)
        return 0xFFFFFF;
    if (colorIndex < 10)
        return kBasic[colorIndex];
    if (colorIndex >= 250) {
        static const int kGrey[6] = {51, 91, 132, 173, 214, 255};
        const int grey = kGrey[colorIndex - 250];
        return Rgb(grey, grey, grey);
    }
    // Indices 10 to 249: 24 hues in steps of 15 degrees, each in five shades, full and pale.
    static const double kValue[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // Index 43 gives step 3 and hue 3 * 15 = 45; an odd step is pale, and 3 / 2 = 1 picks the
    // value 0.8.
    const int step = (colorIndex - 10) % 10;
    return FromHsv(((colorIndex - 10) / 10) * 15.0, (step % 2) ? 0.5 : 1.0, kValue[step / 2]);
}

std::uint8_t OdCmColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    int best = 1;
    long bestDistance = -1;
    for (int index = 1; index <= 255; ++index) {
        const std::uint32_t rgb = lookUpRGB(static_cast<std::uint8_t>(index));
        const long dr = static_cast<long>(rgb >> 16 & 0xFF) - red;
        const long dg = static_cast<long>(rgb >> 8 & 0xFF) - green;
        const long db = static_cast<long>(rgb & 0xFF) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        // Only a strictly smaller distance replaces the best, so the lowest of equal entries wins:
        // pure red is both entry 1 and entry 10, and gives 1.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return static_cast<std::uint8_t>(best);
}
