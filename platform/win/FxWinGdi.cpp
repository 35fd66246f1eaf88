/*
 * Serves GDI-style calls for memory device contexts and bitmaps from one table of live objects,
 * without drawing anything itself. Each public call locks the table's mutex and checks a handle
 * against the live sets before following it. Callers create a context and a DIB section, select
 * the section, write pixels through the returned pointer and have FxImageFromHBITMAP copy them
 * into a QImage. A selection is recorded in both the context and the bitmap, and the two must
 * change together. A bitmap has to be deselected, or its context deleted, before DeleteObject will
 * free it.
 */
#include "FxWinGdi.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_set>

// A handle is the address of its object; the live sets tell a live handle from a stale or
// foreign one, so that a bad handle is refused instead of followed.
struct HBITMAP__ {
    LONG width = 1;
    // Keeps the sign of the header's height, which is the only record of the row order; readers
    // that need a row count negate a negative value.
    LONG height = 1;
    WORD bitCount = 1;
    LONG stride = 0;
    // Null only for the stock bitmap, and FxImageFromHBITMAP relies on that to recognize it.
    std::unique_ptr<BYTE[]> pixels;
    bool stock = false;
    // The one context holding this bitmap; stays null for the stock bitmap, which many contexts
    // hold at once.
    HDC selectedInto = nullptr;
};

struct HDC__ {
    HBITMAP bitmap = nullptr;
};

namespace {

struct GdiObjects {
    std::mutex mutex;
    std::unordered_set<HDC> contexts;
    std::unordered_set<HBITMAP> bitmaps;
    // The 1 x 1 monochrome bitmap every memory context starts with; never freed.
    HBITMAP__ stockBitmap;

    GdiObjects() {
        stockBitmap.stock = true;
        // The stock bitmap has to count as live, because callers pass it back to SelectObject to
        // restore a context's first bitmap.
        bitmaps.insert(&stockBitmap);
    }
};

GdiObjects& Objects() {
    static GdiObjects* objects = new GdiObjects; // outlives every static destructor that frees handles
    return *objects;
}

// Compares the address only and does not dereference it, so any value may be passed. The caller
// must hold the mutex, here and in IsLiveContext.
bool IsLiveBitmap(GdiObjects& objects, HGDIOBJ object) {
    return object && objects.bitmaps.count(static_cast<HBITMAP>(object)) > 0;
}

bool IsLiveContext(GdiObjects& objects, HDC dc) {
    return dc && objects.contexts.count(dc) > 0;
}

// Bytes per stored row: rows are padded to whole 32-bit words.
LONG RowBytes(LONG width, WORD bitCount) {
    // For example, 3 pixels of 24 bits are 72 bits: (72 + 31) / 32 gives 3 words, so 12 bytes. At
    // 32 bits per pixel the padding adds nothing.
    return static_cast<LONG>(((static_cast<int64_t>(width) * bitCount + 31) / 32) * 4);
}

bool IsSupportedHeader(const BITMAPINFOHEADER& header) {
    // A larger biSize is accepted because longer headers begin with these same fields. The
    // smallest LONG is refused as a height because its negation does not fit a LONG, and later
    // code negates negative heights.
    return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biWidth > 0 && header.biHeight != 0 &&
           header.biHeight != std::numeric_limits<LONG>::min() && header.biPlanes == 1 &&
           header.biBitCount == 32 && header.biCompression == BI_RGB;
}

} // namespace

HDC CreateCompatibleDC(HDC compatibleWith) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (compatibleWith && !IsLiveContext(objects, compatibleWith)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HDC dc = new (std::nothrow) HDC__;
    if (!dc)
        return nullptr;
    dc->bitmap = &objects.stockBitmap;
    objects.contexts.insert(dc);
    return dc;
}

BOOL DeleteDC(HDC dc) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (!IsLiveContext(objects, dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Without this the bitmap would keep pointing at a freed context, and DeleteObject and
    // SelectObject would go on refusing it.
    if (dc->bitmap && !dc->bitmap->stock)
        dc->bitmap->selectedInto = nullptr;
    objects.contexts.erase(dc);
    delete dc;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD /*offset*/) {
    if (bits)
        *bits = nullptr;
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (dc && !IsLiveContext(objects, dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!info || usage != DIB_RGB_COLORS || section || !IsSupportedHeader(info->bmiHeader)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const LONG stride = RowBytes(header.biWidth, header.biBitCount);
    // Widened before negating. A 100 x -200 header gives a stride of 400, 200 rows and 80000
    // bytes.
    const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    const int64_t size = static_cast<int64_t>(stride) * rows;
    // The image size field of the header is 32 bits; QImage indexes bytes with int.
    if (size > std::numeric_limits<int>::max()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::unique_ptr<HBITMAP__>(new (std::nothrow) HBITMAP__);
    if (!bitmap)
        return nullptr;
    bitmap->pixels.reset(new (std::nothrow) BYTE[static_cast<size_t>(size)]());
    if (!bitmap->pixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bitmap->width = header.biWidth;
    bitmap->height = header.biHeight;
    bitmap->bitCount = header.biBitCount;
    bitmap->stride = stride;
    // The bitmap keeps ownership of this memory; the pointer is valid until DeleteObject.
    if (bits)
        *bits = bitmap->pixels.get();
    // Inserted before release, so that the unique_ptr still frees the bitmap if the insertion
    // throws.
    objects.bitmaps.insert(bitmap.get());
    return bitmap.release();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (!IsLiveContext(objects, dc) || !IsLiveBitmap(objects, object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(object);
    HBITMAP previous = dc->bitmap;
    // Selecting the same bitmap again must succeed; the next check would refuse it, since its
    // selectedInto is already set.
    if (bitmap == previous)
        return previous;
    if (!bitmap->stock && bitmap->selectedInto) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (previous && !previous->stock)
        previous->selectedInto = nullptr;
    if (!bitmap->stock)
        bitmap->selectedInto = dc;
    dc->bitmap = bitmap;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (!IsLiveContext(objects, dc) || kind != OBJ_BITMAP)
        return nullptr;
    return dc->bitmap;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (!IsLiveBitmap(objects, object) || !buffer || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    HBITMAP bitmap = static_cast<HBITMAP>(object);
    BITMAP record;
    record.bmWidth = bitmap->width;
    record.bmHeight = bitmap->height < 0 ? -bitmap->height : bitmap->height;
    // The stock bitmap has no stride of its own; its single one-bit pixel is reported as a row
    // padded to 16 bits.
    record.bmWidthBytes = bitmap->stock ? 2 : bitmap->stride;
    record.bmPlanes = 1;
    record.bmBitsPixel = bitmap->bitCount;
    record.bmBits = bitmap->pixels.get();
    std::memcpy(buffer, &record, sizeof record);
    return sizeof record;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (!IsLiveBitmap(objects, object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(object);
    // The stock bitmap is a member of GdiObjects, not a heap object, so it must not reach the
    // delete below.
    if (bitmap->stock || bitmap->selectedInto)
        return FALSE;
    objects.bitmaps.erase(bitmap);
    delete bitmap;
    return TRUE;
}

QImage FxImageFromHBITMAP(HBITMAP bitmap) {
    GdiObjects& objects = Objects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (!IsLiveBitmap(objects, bitmap))
        return QImage();
    if (!bitmap->pixels) {
        // The stock bitmap: one black pixel.
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }
    const bool bottomUp = bitmap->height > 0;
    const int rows = bottomUp ? bitmap->height : -bitmap->height;
    // A 32-bit BI_RGB pixel is blue, green, red and an unused byte in memory: the layout of
    // RGB32 on this little-endian machine. The unused byte is ignored, so the image is opaque.
    const QImage view(bitmap->pixels.get(), bitmap->width, rows, bitmap->stride, QImage::Format_RGB32);
    // The view only borrows the section's memory, so the result has to own its pixels to outlive
    // the lock and a later DeleteObject.
    QImage image = bottomUp ? view.mirrored(false, true) : view.copy();
    for (int y = 0; y < image.height(); ++y) {
        // Sections start zeroed and painters may leave the fourth byte at 0: 0x00102030 becomes
        // 0xff102030.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}
