// Memory device contexts and 32-bit DIB sections: formats accepted, row order of the pixels an
// extension writes, and the selection rules that keep handles from dangling.
#include "FxWinGdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

BITMAPINFO Header32(LONG width, LONG height) {
    BITMAPINFO info;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Writes one stored row of a 32-bit surface in a single colour (0x00RRGGBB, top byte unused).
void FillStoredRow(void* bits, int width, int row, uint32_t colour) {
    auto* pixels = static_cast<uint32_t*>(bits) + static_cast<size_t>(row) * width;
    for (int x = 0; x < width; ++x)
        pixels[x] = colour;
}

} // namespace

TEST(WinGdiTest, RefusesSurfacesItCannotMake) {
    struct Case {
        const char* name;
        void (*spoil)(BITMAPINFO&, UINT& usage, HANDLE& section);
    };
    const Case cases[] = {
        {"short header", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biSize = 12; }},
        {"24 bits", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biBitCount = 24; }},
        {"compressed", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biCompression = 3; }},
        {"two planes", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biPlanes = 2; }},
        {"zero width", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biWidth = 0; }},
        {"negative width", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biWidth = -4; }},
        {"zero height", [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biHeight = 0; }},
        {"beyond 2 GiB",
         [](BITMAPINFO& i, UINT&, HANDLE&) { i.bmiHeader.biWidth = i.bmiHeader.biHeight = 30000; }},
        {"palette colours", [](BITMAPINFO&, UINT& usage, HANDLE&) { usage = 1; }},
        {"file mapping", [](BITMAPINFO&, UINT&, HANDLE& section) { section = reinterpret_cast<HANDLE>(1); }},
    };
    for (const Case& c : cases) {
        BITMAPINFO info = Header32(4, 4);
        UINT usage = DIB_RGB_COLORS;
        HANDLE section = nullptr;
        c.spoil(info, usage, section);
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, usage, &bits, section, 0), nullptr) << c.name;
        EXPECT_EQ(bits, nullptr) << c.name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.name;
    }
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(WinGdiTest, RowOrderFollowsTheSignOfTheHeight) {
    for (LONG height : {3, -3}) {
        BITMAPINFO info = Header32(5, height);
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(bits, nullptr);
        // New surfaces are black; the first stored row is red, the pixel (1, 1) green.
        FillStoredRow(bits, 5, 0, 0x00ff0000);
        static_cast<uint32_t*>(bits)[5 + 1] = 0x0000ff00;

        const QImage image = FxImageFromHBITMAP(dib);
        ASSERT_EQ(image.size(), QSize(5, 3));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        const int firstStoredRow = height > 0 ? 2 : 0;
        const int otherRow = height > 0 ? 0 : 2;
        EXPECT_EQ(image.pixel(4, firstStoredRow), qRgb(255, 0, 0)) << height;
        EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0)) << height;
        EXPECT_EQ(image.pixel(0, otherRow), qRgb(0, 0, 0)) << height;
        // The unused byte is not alpha: the image is opaque even where it was left zero.
        EXPECT_EQ(qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(otherRow))[0]), 255);

        // The image is a copy: later writes and freeing the surface leave it as it was.
        FillStoredRow(bits, 5, 0, 0x000000ff);
        EXPECT_EQ(image.pixel(4, firstStoredRow), qRgb(255, 0, 0));
        EXPECT_TRUE(DeleteObject(dib));
        EXPECT_TRUE(FxImageFromHBITMAP(dib).isNull());
    }
}

TEST(WinGdiTest, SelectionKeepsHandlesFromDangling) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_NE(stock, nullptr);
    BITMAP record;
    ASSERT_EQ(GetObject(stock, sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.bmWidth, 1);
    EXPECT_EQ(record.bmBitsPixel, 1);

    BITMAPINFO info = Header32(7, 2);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(SelectObject(dc, dib), stock);
    // What the painter of the surface reaches through the context alone.
    ASSERT_EQ(GetCurrentObject(dc, OBJ_BITMAP), dib);
    ASSERT_EQ(GetObject(dib, sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.bmWidth, 7);
    EXPECT_EQ(record.bmHeight, 2);
    EXPECT_EQ(record.bmWidthBytes, 28);
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(record.bmBits, bits);

    // A selected bitmap is neither freed nor selected into a second context.
    EXPECT_FALSE(DeleteObject(dib));
    HDC other = CreateCompatibleDC(dc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(SelectObject(other, dib), nullptr);
    EXPECT_TRUE(DeleteDC(other));

    EXPECT_EQ(SelectObject(dc, stock), dib);
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_TRUE(DeleteObject(dib));
    EXPECT_FALSE(DeleteObject(dib));
    EXPECT_EQ(SelectObject(dc, dib), nullptr);

    // Deleting a context deselects its bitmap, which may then be freed; the context is gone.
    HBITMAP second = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(SelectObject(dc, second), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), nullptr);
}
