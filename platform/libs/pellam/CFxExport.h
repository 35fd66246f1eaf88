// Export of a drawing's layout into an image file: the formats known by file extension, the
// screen resolution exports are measured in, and the export itself.
#pragma once

#include "CFxExportSettings.h"

#include <QString>

class CFxExport {
public:
    // The export format of a file extension ("png", ".PNG", "bmp", "jpg", "jpeg"); -1 for an
    // extension no format writes.
    static int GetFormatByExtension(const QString& extension);
    // The screen's resolution in dots per inch, horizontal and vertical; 96 without a screen.
    static void GetScreen(int& dpiX, int& dpiY);
    // Makes GetScreen answer the given resolution (tests, or screens that misreport it); values
    // below 1 go back to the screen's own.
    static void SetScreenOverride(int dpiX, int dpiY);
    // Draws the settings' layout, fitted to its extents, into an image the size of the page
    // rectangle at the settings' resolution and writes it to the settings' file in the format.
    // The file is replaced only when the whole image was written. False for an unknown format,
    // an empty file name, a layout of no drawing, a page too small or too large, or a refused
    // target or failed write, which `failure` then names in a sentence ("Cannot write keep.png: the
    // disk is full."); the old file then keeps its bytes.
    static bool Export(int format, const CFxExportSettings& settings, QString* failure = nullptr);

    // The largest side of an exported image, in pixels.
    static constexpr int kMaxSide = 16384;
};
