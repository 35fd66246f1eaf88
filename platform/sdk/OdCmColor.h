#pragma once
// A colour as objects and variables hold it: by layer (the default), by block, an index colour
// (1 to 255) or a true colour of red, green and blue. Its packed 32-bit form carries the colour
// method in the high byte and, below it, the index or the red, green and blue bytes.

#include <cstdint>

class OdCmColor {
public:
    // How the colour is given: the high byte of the packed form.
    enum ColorMethod {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kByPen = 0xC4,
        kForeground = 0xC5,
        kNone = 0xC8
    };
    // The index values that stand for the logical colours.
    enum { kACIbyBlock = 0, kACIforeground = 7, kACIbyLayer = 256, kACInone = 257 };

    OdCmColor() = default;
    explicit OdCmColor(int colorIndex) { setColorIndex(colorIndex); }

    ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_packed >> 24); }
    // Keeps the value bytes; by layer and by block also give their index values.
    void setColorMethod(ColorMethod method);
    // 256 by layer, 0 by block, the index, the nearest index of a true colour, 7 foreground, 257
    // none.
    int colorIndex() const;
    // 0 by block, 256 by layer, 257 none, any other value an index colour of its low byte.
    void setColorIndex(int colorIndex);
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // The components of a true colour, or of an index colour's palette entry; 0 for the others.
    std::uint8_t red() const;
    std::uint8_t green() const;
    std::uint8_t blue() const;
    // The packed form.
    std::uint32_t color() const { return m_packed; }
    // A packed form with an unknown method byte gives by layer.
    void setColor(std::uint32_t packed);

    bool isByLayer() const { return colorMethod() == kByLayer; }
    bool isByBlock() const { return colorMethod() == kByBlock; }
    bool isByColor() const { return colorMethod() == kByColor; }
    bool isByACI() const { return colorMethod() == kByACI; }
    bool operator==(const OdCmColor& other) const { return m_packed == other.m_packed; }
    bool operator!=(const OdCmColor& other) const { return m_packed != other.m_packed; }

    // The palette entry of an index (1 to 255) as 0xRRGGBB; white for others.
    static std::uint32_t lookUpRGB(std::uint8_t colorIndex);
    // The index (1 to 255) whose palette entry is nearest to the colour.
    static std::uint8_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    static std::uint32_t Packed(ColorMethod method, std::uint32_t value) {
        return (static_cast<std::uint32_t>(method) << 24) | (value & 0xFFFFFF);
    }
    std::uint32_t RGBValue() const;

    std::uint32_t m_packed = Packed(kByLayer, kACIbyLayer);
};

// The packed form of the true colour a drawing file's group 420 gives (0xRRGGBB; higher bits
// ignored).
inline std::uint32_t odCmTrueColor(std::int32_t group420) {
    return (std::uint32_t(OdCmColor::kByColor) << 24) | (std::uint32_t(group420) & 0xFFFFFF);
}
