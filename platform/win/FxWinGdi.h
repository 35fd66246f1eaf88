#pragma once
// Memory device contexts and 32-bit device-independent bitmaps, for code that hands an
// extension a surface to paint on and then shows what was painted. A DIB section is a block of
// pixel rows the caller writes directly (bottom-up when the height is positive, as in the files
// and calls this layout comes from); FxImageFromHBITMAP turns it into a QImage the views can draw.
// A device context only keeps the one bitmap selected into it: no pens, brushes or drawing calls.

#include "FxWinTypes.h"

#include <QImage>

using WORD = uint16_t;
using HGDIOBJ = void*;
struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

struct BITMAPINFOHEADER {
    DWORD biSize = 0;
    LONG biWidth = 0;
    // Positive: rows are stored bottom-up; negative: top-down.
    LONG biHeight = 0;
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the header is a 40-byte record");

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// What GetObject tells of a bitmap; bmBits is null for bitmaps without caller-visible pixels.
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT OBJ_BITMAP = 7;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;

// A memory device context; compatibleWith must be null (the screen) or a live device context.
// It starts with a 1 x 1 monochrome stock bitmap selected, as every memory context does.
HDC CreateCompatibleDC(HDC compatibleWith);
// Frees a device context; the bitmap selected into it is left alive and deselected.
BOOL DeleteDC(HDC dc);
// A DIB section of 32 bits per pixel, BI_RGB, with zeroed pixels. bits receives the first stored
// row (the bottom row when the height is positive). Only DIB_RGB_COLORS without a file-mapping
// section is supported; any other format, a non-positive width, a zero height or a size beyond
// what a 32-bit size field can hold fails with null and ERROR_INVALID_PARAMETER.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Selects a bitmap into a device context and returns the one selected before; null when the
// context or the bitmap is not alive, or the bitmap is selected into another context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of the kind selected into the context (OBJ_BITMAP only).
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
// Fills a BITMAP record for a live bitmap; returns the bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* buffer);
// Frees a bitmap. Refused (FALSE) for an unknown handle, a stock object or a bitmap that is
// still selected into a device context.
BOOL DeleteObject(HGDIOBJ object);

// The bitmap's pixels as an opaque RGB32 image in top-down row order; a null image for a handle
// that is not a live bitmap.
QImage FxImageFromHBITMAP(HBITMAP bitmap);
