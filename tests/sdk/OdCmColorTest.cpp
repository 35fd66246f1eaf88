// Colours by layer, by block, by index and as true colours: their packed form, palette lookups,
// their text form and how a result buffer carries them.

#include "OdCmColor.h"
#include "OdDbUnitsFormatter.h"
#include "OdResBuf.h"

#include <gtest/gtest.h>

TEST(OdCmColorTest, MethodsIndexAndPackedForm) {
    OdCmColor color;
    EXPECT_TRUE(color.isByLayer());
    EXPECT_EQ(color.colorIndex(), 256);
    color.setColorIndex(0);
    EXPECT_TRUE(color.isByBlock());
    color.setColorIndex(1);
    EXPECT_TRUE(color.isByACI());
    // The top byte holds the method, 0xC3 for a palette index, and the low byte holds the index
    // itself.
    EXPECT_EQ(color.color(), 0xC3000001u);
    EXPECT_EQ(color.red(), 255);
    EXPECT_EQ(color.green(), 0);
    color.setRGB(10, 20, 30);
    EXPECT_TRUE(color.isByColor());
    // 0xC2 marks a true colour; 10, 20 and 30 follow as 0A, 14 and 1E.
    EXPECT_EQ(color.color(), 0xC20A141Eu);
    EXPECT_EQ(color.blue(), 30);
    OdCmColor copy;
    copy.setColor(color.color());
    EXPECT_EQ(copy, color);
    // The top byte 0x12 matches no method, so the colour falls back to by-layer instead of keeping
    // the value.
    copy.setColor(0x12345678u);
    EXPECT_TRUE(copy.isByLayer()) << "an unknown method byte";
    // 256 still means by layer, so 257 is the first index past the accepted range.
    copy.setColorIndex(257);
    EXPECT_EQ(copy.colorMethod(), OdCmColor::kNone);
}

TEST(OdCmColorTest, PaletteLookupsAreInverse) {
    EXPECT_EQ(OdCmColor::lookUpRGB(5), 0x0000FFu);
    EXPECT_EQ(OdCmColor::lookUpRGB(250), 0x333333u);
    for (int index = 1; index <= 255; ++index) {
        const std::uint32_t rgb = OdCmColor::lookUpRGB(static_cast<std::uint8_t>(index));
        const int found = OdCmColor::lookUpACI(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        // Colours are compared rather than indexes, so a lookup that returns a different index
        // with the same RGB value still passes.
        EXPECT_EQ(OdCmColor::lookUpRGB(static_cast<std::uint8_t>(found)), rgb) << index;
    }
    OdCmColor nearRed;
    // No exact match is needed: (250, 5, 5) resolves to index 1, whose red is 255 and green 0.
    nearRed.setRGB(250, 5, 5);
    EXPECT_EQ(nearRed.colorIndex(), 1);
}

TEST(OdCmColorTest, TextForms) {
    OdCmColor color;
    EXPECT_EQ(OdDbUnitsFormatter::formatColor(color), OdString("BYLAYER"));
    color.setColorIndex(0);
    EXPECT_EQ(OdDbUnitsFormatter::formatColor(color), OdString("BYBLOCK"));
    color.setColorIndex(1);
    EXPECT_EQ(OdDbUnitsFormatter::formatColor(color), OdString("1"));
    color.setRGB(1, 2, 3);
    EXPECT_EQ(OdDbUnitsFormatter::formatColor(color), OdString("RGB:1,2,3"));
}

TEST(OdCmColorTest, ResultBuffersCarryColours) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtColor);
    OdCmColor color;
    color.setRGB(7, 8, 9);
    rb->setColor(color);
    EXPECT_EQ(rb->getColor(), color);
    OdResBufPtr same = OdResBuf::newRb(OdResBuf::kRtColor);
    same->setColor(color);
    EXPECT_TRUE(rb->isEqualTo(same.get()));
    // A different colour in a buffer of the same type must break equality, which shows that the
    // comparison looks at the value.
    same->setColor(OdCmColor(7));
    EXPECT_FALSE(rb->isEqualTo(same.get()));
    // A plain 16-bit integer in a colour buffer reads back as the palette colour of that index.
    OdResBufPtr index = OdResBuf::newRb(OdResBuf::kRtColor, OdInt16(3));
    EXPECT_EQ(index->getColor(), OdCmColor(3));
}
