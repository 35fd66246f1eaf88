/*
 * Paints the layout set by InitializeLayout into an image of the requested pixel size and hands
 * the result to Rendered.
 */
#include "CFxVectorizeDeviceImpl.h"

#include "CFxLayoutViews.h"
#include "OdDbDatabase.h"

#include <QPainter>

void CFxVectorizeDeviceImpl::InitializeLayout(const OdDbObjectId& layoutId, CFxDrawContext* context) {
    m_layoutId = layoutId;
    m_context = context;
    m_hasLayout = true;
}

void CFxVectorizeDeviceImpl::Update(int width, int height, bool, bool) {
    // Dropped first, so that a refused size, such as 0 or 16385 pixels, gives Rendered a null
    // image and not the previous one.
    m_image = QImage();
    OdDbDatabase* database = m_hasLayout ? m_layoutId.database() : nullptr;
    if (database && width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) {
        m_image = CFxLayoutViews::PaintFitted(database, QSize(width, height));
    }
    Rendered(m_image);
}

void CFxVectorizeDeviceImpl::DestroyLayout() {
    m_layoutId = OdDbObjectId();
    m_context = nullptr;
    m_hasLayout = false;
}
