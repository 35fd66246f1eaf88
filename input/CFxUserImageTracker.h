#pragma once
// A raster image of an extension's own, drawn in the drawing views over a world rectangle. At
// every view update the tracker makes a 32-bit surface of the rectangle's size on screen, lets
// the extension paint it through its callback and draws the result at the rectangle's place.
// While the view looks at the working plane from an angle only the rectangle's outline is drawn.
// The tracker hears of its document's end through the document manager and then draws nothing.

#include "CFxDocumentManagerReactor.h"
#include "CFxTracker.h"
#include "FxWinGdi.h"
#include "OdGePoint3d.h"
#include "OdRxObjectImpl.h"

#include <cstddef>
#include <cstdint>

class CFxDocument;
class CFxView;

extern "C" {
// The extension's painter: the tracker as its handle, the memory device context with the surface
// selected, 0, the surface's height and width in pixels, 0, the rectangle's corners (x1, y1, x2,
// y2) twice, 0, 0 and the extension's own value.
typedef void (*FxUserImageCallback)(void* tracker, HDC dc, int left, int height, int width, int top,
                                    double x1, double y1, double x2, double y2, double clipX1, double clipY1,
                                    double clipX2, double clipY2, int reserved1, int reserved2,
                                    std::int32_t userValue);
}

class CFxUserImageTracker : public CFxTracker, public OdStaticRxObject<CFxDocumentManagerReactor> {
public:
    // Surfaces are never smaller than this on screen nor larger than the cap in either direction.
    static constexpr double kMinPixels = 10.0;
    static constexpr int kMaxPixels = 2048;

    explicit CFxUserImageTracker(CFxDocument* owner);
    ~CFxUserImageTracker() override;
    CFxUserImageTracker(const CFxUserImageTracker&) = delete;
    CFxUserImageTracker& operator=(const CFxUserImageTracker&) = delete;

    // The extension API creates and frees trackers with the SDK's allocator, so that either side
    // of the API may free them.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // Stores the rectangle, the callback and its value, and makes the tracker valid.
    void SetImageCallback(const OdGePoint3d& firstCorner, const OdGePoint3d& secondCorner,
                          FxUserImageCallback callback, std::int32_t userValue);

    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

    void DocumentToBeDestroyed(CFxDocument* document) override;

    HDC GetDeviceContext() const { return m_dc; }
    HBITMAP GetDIBSection() const { return m_dib; }
    // Frees the surface and the device context.
    void ReleaseBitmap();

    bool IsValid() const { return m_valid; }
    CFxDocument* GetOwner() const { return m_owner; }
    int GetBitmapWidth() const { return m_width; }
    int GetBitmapHeight() const { return m_height; }

    // The surface size for the rectangle in the view, or false when the rectangle is not square
    // to the screen or under kMinPixels in either direction.
    static bool ComputeBitmapSize(const CFxView& view, const OdGePoint3d& firstCorner,
                                  const OdGePoint3d& secondCorner, int& width, int& height);

private:
    void DrawOutline(CFxTrackerContext* context) const;
    void DrawImage(CFxTrackerContext* context) const;

    CFxDocument* m_owner;
    bool m_valid = false;
    FxUserImageCallback m_callback = nullptr;
    std::int32_t m_userValue = 0;
    OdGePoint3d m_firstCorner;
    OdGePoint3d m_secondCorner;
    std::int32_t m_width = -1;
    std::int32_t m_height = -1;
    HDC m_dc = nullptr;
    HBITMAP m_dib = nullptr;
};
