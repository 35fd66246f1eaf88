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
    m_image = QImage();
    OdDbDatabase* database = m_hasLayout ? m_layoutId.database() : nullptr;
    if (database && width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        CFxLayoutViews views;
        views.Update(database, image.size());
        // Fitted to the extents in the picture only: the drawing's own view stays as it is.
        CFxView* view = views.GetMainView();
        OdGeExtents3d box;
        if (view && view->GetExtents(box))
            view->ZoomExtents(box, 1.05);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            views.Paint(painter, Qt::black);
        }
        m_image = image;
    }
    Rendered(m_image);
}

void CFxVectorizeDeviceImpl::DestroyLayout() {
    m_layoutId = OdDbObjectId();
    m_context = nullptr;
    m_hasLayout = false;
}
