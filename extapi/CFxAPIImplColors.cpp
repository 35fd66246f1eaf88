// Index colours for extensions: their screen colours and the desktop colours of the drawing window
// (the model background and the crosshair axes), which live in the current profile's display
// preferences as 0x00BBGGRR values.

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDrawContext.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxQtColorPicker.h"
#include "CFxSystemServices.h"
#include "OdCmColor.h"
#include "OdDbLayerTableRecord.h"
#include "OdError.h"
#include "FxShellAccess.h"

#include <QMainWindow>

#include <cstdint>

namespace {

const int kRtNorm = 5100;
const int kRtError = -5001;
const int kLastDesktopKind = 5;
const int kByLayer = 256;

using FxShell::DisplayPreferences;

// The palette entry of an index as a screen colour, red in the low byte.
int ScreenColor(int colorIndex) {
    const std::uint32_t rgb = OdCmColor::lookUpRGB(static_cast<std::uint8_t>(colorIndex));
    return static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

int NearestIndex(int screenColor) {
    return OdCmColor::lookUpACI(static_cast<std::uint8_t>(screenColor & 0xFF),
                                static_cast<std::uint8_t>((screenColor >> 8) & 0xFF),
                                static_cast<std::uint8_t>((screenColor >> 16) & 0xFF));
}

// Kinds 1 and 5 are fixed and have no preference.
bool IsFixedKind(int kind) {
    return kind == 1 || kind == kLastDesktopKind;
}

int GetDesktopPreference(const CFxPreferencesDisplay& display, int kind) {
    switch (kind) {
    case 0:
        return display.GetGraphicsWinModelBackgrndColor();
    case 2:
        return display.GetCrosshairXAxisColor();
    case 3:
        return display.GetCrosshairYAxisColor();
    default:
        return display.GetCrosshairZAxisColor();
    }
}

void SetDesktopPreference(CFxPreferencesDisplay& display, int kind, int value) {
    switch (kind) {
    case 0:
        display.SetGraphicsWinModelBackgrndColor(value);
        break;
    case 2:
        display.SetCrosshairXAxisColor(value);
        break;
    case 3:
        display.SetCrosshairYAxisColor(value);
        break;
    default:
        display.SetCrosshairZAxisColor(value);
        break;
    }
}

// The colour index of the drawing's current layer; 7 when it cannot be read.
int CurrentLayerColor(CFxDatabase& drawing) {
    try {
        const OdDbLayerTableRecordPtr layer =
            OdDbLayerTableRecord::cast(drawing.getCLAYER().openObject(OdDb::kForRead));
        return layer.isNull() ? 7 : layer->colorIndex();
    } catch (const OdError&) {
        return 7;
    }
}

} // namespace

int CFxAPIImpl::ColorDialog(int, int initialIndex, int flag, int* chosenIndex) {
    ClearError();
    if (!chosenIndex)
        return kRtError;
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    CFxQtColorPicker picker(frame ? frame->GetMainWindow() : nullptr, QColor(Qt::black), true, flag != 0);
    picker.setWriteForeground(false);
    OdCmColor initial;
    initial.setColorIndex(initialIndex);
    picker.setColor(initial);
    if (picker.exec() != QDialog::Accepted)
        return kRtError;
    const QString chosen = picker.getColor();
    if (chosen == QLatin1String("ByLayer"))
        *chosenIndex = kByLayer;
    else if (chosen == QLatin1String("ByBlock"))
        *chosenIndex = 0;
    else if (chosen.size() <= 3)
        *chosenIndex = chosen.toInt();
    // A true colour has no index: the output keeps what it held.
    return kRtNorm;
}

int CFxAPIImpl::GetViewColorValue(int* value) {
    ClearError();
    CFxDocument* document = GetDocument();
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    CFxDrawContext* context = device ? device->GetDrawContext() : nullptr;
    if (!value || !document)
        return kRtError;
    // A document without a drawing surface has nothing to clear: black.
    *value = context ? context->GetBackgroundColorValue() : 0;
    return kRtNorm;
}

int CFxAPIImpl::AciToRgb(int colorIndex) {
    ClearError();
    OdCmColor color;
    color.setColorMethod(OdCmColor::kByACI);
    color.setColorIndex(colorIndex);
    return (color.red() << 16) | (color.green() << 8) | color.blue();
}

int CFxAPIImpl::GetColorRef(int colorIndex, int* rgb) {
    ClearError();
    // The palette has 256 entries: a larger index is refused rather than read past them.
    if (!rgb || colorIndex < 0 || colorIndex > kByLayer)
        return kRtError;
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    if (colorIndex == kByLayer)
        colorIndex = CurrentLayerColor(*drawing);
    if (colorIndex == 0) {
        CFxPreferencesDisplay* display = DisplayPreferences();
        if (!display)
            return kRtError;
        *rgb = display->GetGraphicsWinModelBackgrndColor();
        return kRtNorm;
    }
    *rgb = ScreenColor(colorIndex);
    return kRtNorm;
}

int CFxAPIImpl::GetDesktopColor(int kind, short* colorIndex) {
    ClearError();
    const int desktopKind = kind & 0xFFFF;
    if (desktopKind > kLastDesktopKind || !colorIndex)
        return kRtError;
    if (IsFixedKind(desktopKind)) {
        *colorIndex = 7;
        return kRtNorm;
    }
    CFxPreferencesDisplay* display = DisplayPreferences();
    if (!display)
        return kRtError;
    *colorIndex = static_cast<short>(NearestIndex(GetDesktopPreference(*display, desktopKind)));
    return kRtNorm;
}

int CFxAPIImpl::SetDesktopColor(int kind, int colorIndex) {
    ClearError();
    const int desktopKind = kind & 0xFFFF;
    if (desktopKind > kLastDesktopKind || (colorIndex & 0xFFFF) > kByLayer)
        return kRtError;
    if (IsFixedKind(desktopKind))
        return kRtNorm;
    CFxPreferencesDisplay* display = DisplayPreferences();
    if (!display)
        return kRtError;
    SetDesktopPreference(*display, desktopKind, ScreenColor(colorIndex & 0xFFFF));
    return kRtNorm;
}
