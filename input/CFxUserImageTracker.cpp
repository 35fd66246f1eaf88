#include "CFxUserImageTracker.h"

#include "CFxClip.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxInputPointManager.h"
#include "CFxSystemServices.h"
#include "CFxTrackerContext.h"
#include "CFxView.h"
#include "OdAlloc.h"
#include "OdGeExtents3d.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Pixel rows of a 32-bit surface are padded to whole 32-bit words.
DWORD ImageSize(int width, int height) {
    return static_cast<DWORD>((static_cast<std::int64_t>(width) * 32 + 31) / 32 * 4 * height);
}

OdGePoint3d ScreenPoint(const CFxView& view, double x, double y) {
    return view.WorldToScreen(OdGePoint3d(x, y, 0.0));
}

} // namespace

namespace {

CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

// The tracker listens for its owner's end from the start, so that it never keeps a pointer to a
// closed document; a second registration by the creator adds nothing.
CFxUserImageTracker::CFxUserImageTracker(CFxDocument* owner)
    : CFxTracker(CFxString("UserImageTracker")), m_owner(owner) {
    if (CFxDocumentManager* documents = DocumentManager())
        documents->AddReactor(this);
}

CFxUserImageTracker::~CFxUserImageTracker() {
    ReleaseBitmap();
    // Neither the document manager nor the owner's views may call a freed tracker.
    if (CFxDocumentManager* documents = DocumentManager())
        documents->RemoveReactor(this);
    if (m_owner)
        if (CFxInputPointManager* manager = m_owner->GetFxInputPointManager())
            manager->RemoveTracker(this);
}

void* CFxUserImageTracker::operator new(std::size_t size) {
    if (void* block = odrxAlloc(size))
        return block;
    throw std::bad_alloc();
}

void CFxUserImageTracker::operator delete(void* block) {
    odrxFree(block);
}

void CFxUserImageTracker::SetImageCallback(const OdGePoint3d& firstCorner, const OdGePoint3d& secondCorner,
                                           FxUserImageCallback callback, std::int32_t userValue) {
    m_firstCorner = firstCorner;
    m_secondCorner = secondCorner;
    m_callback = callback;
    m_userValue = userValue;
    m_valid = true;
}

void CFxUserImageTracker::ReleaseBitmap() {
    if (m_dib) {
        DeleteObject(m_dib);
        m_dib = nullptr;
    }
    if (m_dc) {
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
}

void CFxUserImageTracker::DocumentToBeDestroyed(CFxDocument* document) {
    if (!document || document != m_owner)
        return;
    m_owner = nullptr;
    m_valid = false;
}

bool CFxUserImageTracker::ComputeBitmapSize(const CFxView& view, const OdGePoint3d& firstCorner,
                                            const OdGePoint3d& secondCorner, int& width, int& height) {
    width = -1;
    height = -1;
    const OdGeMatrix3d toEye = view.worldToEye();
    OdGeVector3d u(secondCorner.x - firstCorner.x, 0.0, 0.0);
    OdGeVector3d v(0.0, secondCorner.y - firstCorner.y, 0.0);
    u.transformBy(toEye);
    v.transformBy(toEye);
    const OdGePoint3d origin = OdGePoint3d(firstCorner).transformBy(toEye);
    // The surface is a screen-aligned rectangle: anything turned or tilted gets none.
    if (!u.crossProduct(v).isParallelTo(OdGeVector3d::kZAxis) || !u.isParallelTo(OdGeVector3d::kXAxis) ||
        !v.isParallelTo(OdGeVector3d::kYAxis))
        return false;
    // Extents of all four corners, so that a mirrored view (a negative axis) gives the same size.
    OdGeExtents3d extents;
    extents.addPoint(origin);
    extents.addPoint(origin + u);
    extents.addPoint(origin + v);
    extents.addPoint(origin + u + v);
    const OdGeMatrix3d toScreen = view.eyeToScreenMatrix();
    OdGeVector3d across(extents.maxPoint().x - extents.minPoint().x, 0.0, 0.0);
    OdGeVector3d down(0.0, extents.maxPoint().y - extents.minPoint().y, 0.0);
    const double d = std::fabs(across.transformBy(toScreen).x);
    const double e = std::fabs(down.transformBy(toScreen).y);
    if (!(d >= kMinPixels) || !(e >= kMinPixels))
        return false;
    width = static_cast<int>(std::min(d, static_cast<double>(kMaxPixels)));
    height = static_cast<int>(std::min(e, static_cast<double>(kMaxPixels)));
    return true;
}

void CFxUserImageTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* /*event*/) {
    ReleaseBitmap();
    if (!m_valid)
        return;
    const CFxView* view = context ? context->GetView() : nullptr;
    if (!view || !ComputeBitmapSize(*view, m_firstCorner, m_secondCorner, m_width, m_height)) {
        m_width = -1;
        m_height = -1;
    }
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc || m_width < 0)
        return;
    BITMAPINFO info;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = m_height; // positive: rows bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = ImageSize(m_width, m_height);
    void* bits = nullptr;
    m_dib = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void CFxUserImageTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* /*event*/) const {
    if (!m_dc || !m_valid || !context || !context->GetView() || !context->GetPainter())
        return;
    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    if (CFxInputPointManager* manager = context->GetInputPointManager())
        manager->GetWorkingPlaneSystem(origin, xAxis, normal);
    // A plan view of the working plane looks along its normal.
    if (!normal.isParallelTo(context->GetView()->GetViewDirection()))
        DrawOutline(context);
    else if (m_callback && m_dib)
        DrawImage(context);
}

void CFxUserImageTracker::DrawOutline(CFxTrackerContext* context) const {
    const CFxView& view = *context->GetView();
    const double x1 = m_firstCorner.x, y1 = m_firstCorner.y;
    const double x2 = m_secondCorner.x, y2 = m_secondCorner.y;
    const OdGePoint3d corners[5] = {ScreenPoint(view, x1, y1), ScreenPoint(view, x1, y2),
                                    ScreenPoint(view, x2, y2), ScreenPoint(view, x2, y1),
                                    ScreenPoint(view, x1, y1)};
    QPainter* painter = context->GetPainter();
    painter->save();
    // Inverting the pixels keeps the outline visible on any background.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->setPen(QPen(Qt::white, 0));
    // The last pixel column and row of the view are at right() and bottom(): a line ending on
    // the rectangle's outer edge would light a pixel of the neighbouring view.
    const QRect pixels = view.GetScreenRect();
    const QRectF clip(pixels.left(), pixels.top(), pixels.width() - 1, pixels.height() - 1);
    for (int side = 0; side < 4; ++side) {
        QPointF start(corners[side].x, corners[side].y);
        QPointF end(corners[side + 1].x, corners[side + 1].y);
        if (CFxClip::GetClippedLine(clip, start, end))
            painter->drawLine(start, end);
    }
    painter->restore();
}

void CFxUserImageTracker::DrawImage(CFxTrackerContext* context) const {
    const HGDIOBJ previous = SelectObject(m_dc, m_dib);
    if (!previous)
        return;
    m_callback(const_cast<CFxUserImageTracker*>(this), m_dc, 0, m_height, m_width, 0, m_firstCorner.x,
               m_firstCorner.y, m_secondCorner.x, m_secondCorner.y, m_firstCorner.x, m_firstCorner.y,
               m_secondCorner.x, m_secondCorner.y, 0, 0, m_userValue);
    const QImage image = FxImageFromHBITMAP(m_dib);
    SelectObject(m_dc, previous);
    const OdGePoint3d topLeft = ScreenPoint(*context->GetView(), m_firstCorner.x, m_secondCorner.y);
    context->GetPainter()->drawImage(QPointF(topLeft.x, topLeft.y), image);
}
