// Common part of the render library's drawing devices: the switchable option of the device's
// view, off when the device is made, and the layout the device draws: set up for a layout and a
// draw context, updated at a pixel size (which draws the layout, fitted to its extents, into
// the device's image), and dropped again.
#pragma once

#include "CFxVectorizeDevice.h"
#include "OdDbObjectId.h"

#include <QImage>

class CFxDrawContext;

class CFxVectorizeDeviceImpl : public CFxVectorizeDevice {
public:
    void SetViewOption(bool enabled) { m_viewOption = enabled; }
    bool GetViewOption() const { return m_viewOption; }

    virtual void InitializeLayout(const OdDbObjectId& layoutId, CFxDrawContext* context);
    // Draws the layout into an image of that size (white ground, black lines); a device without
    // a layout, or a size below one pixel or above the largest side, is left with no image.
    virtual void Update(int width, int height, bool invalidate, bool redraw);
    virtual void DestroyLayout();

    const OdDbObjectId& GetLayoutId() const { return m_layoutId; }
    CFxDrawContext* GetLayoutContext() const { return m_context; }
    // The image of the last update; null before one.
    const QImage& GetImage() const { return m_image; }

    // The largest side of a device image, in pixels.
    static constexpr int kMaxSide = 16384;

protected:
    // Called after each update with its image (null when nothing was drawn).
    virtual void Rendered(const QImage& image) { (void)image; }

private:
    bool m_viewOption = false;
    OdDbObjectId m_layoutId;
    CFxDrawContext* m_context = nullptr;
    bool m_hasLayout = false;
    QImage m_image;
};
