/*
 * Paints the plotted page on a canvas and turns mouse, wheel and scroll bar input into moves and
 * zooms of one page rectangle. That rectangle is the geometry of a hidden label, whose pixmap is
 * the scaled page image. A press records the page as a reference and the drag that follows
 * computes from it, so rounding does not build up from move to move. After a pan or zoom,
 * UpdateScrollBars brings the bars in step and has the image rescaled from the engine's plotter,
 * and paintEvent draws what the label holds.
 */
#include "CFxPlotPreviewScrollArea.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxMouseWheelAccumulator.h"
#include "CFxPlPreviewEngine.h"
#include "CFxSystemServices.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Pages beyond this many pixels from the origin are not zoomed to, so that no coordinate overflows.
constexpr double kMaxCoordinate = 1.0e8;
constexpr int kWheelNotch = 120;

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

// The host variables of the wheel, with their defaults while no host services exist.
void WheelSettings(int& zoomFactor, bool& reversed) {
    zoomFactor = 60;
    reversed = false;
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr) {
        // Kept to the variable's range: a factor of 600 or more would divide by zero below.
        zoomFactor = std::clamp<int>(host->getZOOMFACTOR(), 3, 100);
        reversed = host->getZOOMWHEEL() == 1;
    }
}

// Vertical or horizontal: the bar shows where the page lies when it does not fit the canvas.
void UpdateBar(QScrollBar* bar, int position, int extent, int canvas) {
    if (!bar)
        return;
    if (position < 0 || position + extent > canvas) {
        bar->setEnabled(true);
        const int b = canvas - extent - 1;
        // The bar's value is the page's left or top coordinate itself. For a canvas of 500 and a
        // page of 800 at -100, b is -301 and the range runs from -301 to 1; with the page dragged
        // on to -400 the lower end follows, since setValue would otherwise clamp the value.
        if (position >= 0)
            bar->setRange(b, position);
        else
            bar->setRange(std::min(b, position), 1);
        bar->setValue(position);
    } else {
        // The slider slots ignore a disabled bar, so a page that fits stays where it is.
        bar->setEnabled(false);
    }
}

} // namespace

CFxPlotPreviewScrollArea::CFxPlotPreviewScrollArea(CFxPlPreviewEngine* engine, QScrollBar* vertical,
                                                   QScrollBar* horizontal, QWidget* parent)
    : QFrame(parent), m_vertical(vertical), m_horizontal(horizontal) {
    // Moves must arrive with no button down too, because the zoom window marker follows the
    // pointer.
    setMouseTracking(true);
    if (m_vertical)
        connect(m_vertical, &QScrollBar::valueChanged, this, &CFxPlotPreviewScrollArea::onVSliderChanged);
    if (m_horizontal)
        connect(m_horizontal, &QScrollBar::valueChanged, this, &CFxPlotPreviewScrollArea::onHSliderChanged);
    const QPixmap zoom(QStringLiteral(":/images/dzoom.png"));
    m_zoomCursor =
        zoom.isNull() ? QCursor(Qt::CrossCursor) : QCursor(zoom, zoom.width() / 2, zoom.height() / 2);
    SetTool(kZoom);
    // Has no parent, so Qt does not delete it; the destructor does.
    m_pageHolder = new QLabel;
    // The canvas draws only while the holder has a pixmap: without the resource, blank paper.
    QPixmap placeholder(QStringLiteral(":/images/nopreview.png"));
    if (placeholder.isNull()) {
        placeholder = QPixmap(160, 120);
        placeholder.fill(Qt::white);
    }
    m_pageHolder->setPixmap(placeholder);
    m_engine = engine;
    RescalePageImage();
}

CFxPlotPreviewScrollArea::~CFxPlotPreviewScrollArea() {
    delete m_pageHolder;
}

void CFxPlotPreviewScrollArea::SetTool(int tool) {
    // The tool stays chosen while the cursor mode may change for one drag; mouseReleaseEvent
    // returns to m_tool.
    m_tool = tool;
    SetCursorMode(tool);
}

void CFxPlotPreviewScrollArea::SetCursorMode(int mode) {
    if (mode == m_cursorMode)
        return;
    m_cursorMode = mode;
    switch (mode) {
    case kPan:
        setCursor(Qt::OpenHandCursor);
        break;
    case kZoom:
        setCursor(m_zoomCursor);
        break;
    case kZoomWindow:
        setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
}

QRect CFxPlotPreviewScrollArea::GetPageRect() const {
    return m_pageHolder->geometry();
}

QPixmap CFxPlotPreviewScrollArea::GetPageImage() const {
    return m_pageHolder->pixmap(Qt::ReturnByValue);
}

void CFxPlotPreviewScrollArea::MovePage(const QPoint& topLeft) {
    m_pageHolder->move(topLeft);
}

void CFxPlotPreviewScrollArea::SetPageRect(const QRect& rect) {
    if (rect.width() < 1 || rect.height() < 1)
        return;
    m_pageHolder->setGeometry(rect);
}

void CFxPlotPreviewScrollArea::FitPage() {
    const QPixmap image = GetPageImage();
    // An empty image has no height to fit.
    if (image.height() > 0) {
        // Only the height decides the scale, so a wide image may reach past the sides. An image of
        // 400 by 1000 on a canvas 500 high gives s = 0.4 and a page of 160 by 400.
        const double s = 0.8 * height() / image.height();
        const QSize size(Round(image.width() * s), Round(image.height() * s));
        SetPageRect(QRect(m_pageHolder->pos(), size));
        const QRect page = GetPageRect();
        MovePage(QPoint(int(std::floor(width() * 0.5)) - int(std::floor(page.width() * 0.5)),
                        int(std::floor(height() * 0.5)) - int(std::floor(page.height() * 0.5))));
    }
    UpdateScrollBars();
    update();
}

void CFxPlotPreviewScrollArea::RescalePageImage() {
    if (GetPageImage().isNull() || !m_engine)
        return;
    // Scaling starts from the plotter's image, not from the label's pixmap, so repeated zooming
    // does not degrade it further.
    const QPixmap& source = m_engine->GetPreviewPlotter()->GetPageImage();
    const QRect page = GetPageRect();
    if (source.isNull() || page.width() < 1 || page.height() < 1)
        return;
    // Above the limit on either side the label keeps its last pixmap, and paintEvent stretches
    // that to the page.
    if (page.width() <= kMaxSmoothSide && page.height() <= kMaxSmoothSide)
        m_pageHolder->setPixmap(source.scaled(page.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CFxPlotPreviewScrollArea::UpdateScrollBars() {
    {
        // A new range or value would emit valueChanged and call the slider slots, which move the
        // page. QSignalBlocker accepts a null bar.
        const QSignalBlocker blockVertical(m_vertical);
        const QSignalBlocker blockHorizontal(m_horizontal);
        const QRect page = GetPageRect();
        UpdateBar(m_vertical, page.top(), page.height(), height());
        UpdateBar(m_horizontal, page.left(), page.width(), width());
    }
    RescalePageImage();
}

void CFxPlotPreviewScrollArea::ZoomAbout(double factor, int x, int y) {
    const QRect& r = m_referenceRect;
    // The point (x, y) keeps its place and the edges move relative to it by factor. With left 100,
    // right 299, x 150 and factor 2, left becomes 50 and right 448.
    const double left = x - factor * (x - r.left());
    const double top = y - factor * (y - r.top());
    const double right = x + factor * (r.right() - x);
    const double bottom = y + factor * (r.bottom() - y);
    for (double value : {left, top, right, bottom})
        if (!std::isfinite(value) || std::abs(value) > kMaxCoordinate)
            return;
    SetPageRect(QRect(QPoint(Round(left), Round(top)), QPoint(Round(right), Round(bottom))));
}

void CFxPlotPreviewScrollArea::onVSliderChanged(int value) {
    if (!m_vertical || !m_vertical->isEnabled())
        return;
    MovePage(QPoint(GetPageRect().left(), value));
    update();
}

void CFxPlotPreviewScrollArea::onHSliderChanged(int value) {
    if (!m_horizontal || !m_horizontal->isEnabled())
        return;
    MovePage(QPoint(value, GetPageRect().top()));
    update();
}

int CFxPlotPreviewScrollArea::PlotRotation() const {
    return m_engine ? m_engine->GetPreviewPlotter()->GetExportSettingsCopy().GetPlotRotation() : 0;
}

void CFxPlotPreviewScrollArea::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect page = GetPageRect();
    const QPixmap image = GetPageImage();
    if (!image.isNull()) {
        const int rotation = PlotRotation();
        // These two rotations draw the image turned by 180 degrees about the page centre. QRectF
        // gives the exact centre: 2.0 for a page 4 wide at 0, where QRect::center gives 1 and the
        // image would land two pixels off.
        if (rotation == 1 || rotation == 3) {
            const QPointF centre = QRectF(page).center();
            painter.translate(centre);
            painter.rotate(180.0);
            painter.translate(-centre);
        }
        painter.drawPixmap(page, image);
        painter.resetTransform();
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // drawRect reaches one pixel past the rectangle's width, so the line runs just outside the
    // page: for columns 10 to 19 it lies on 9 and 20.
    painter.drawRect(page.adjusted(-1, -1, 0, 0));
    if (m_cursorMode == kZoomWindow) {
        const QPoint marker = mapFromGlobal(QCursor::pos()) + QPoint(20, 20);
        painter.drawRect(QRect(marker, marker + QPoint(15, 10)));
        if (m_zoomRect.width() != 0 || m_zoomRect.height() != 0)
            painter.drawRect(m_zoomRect);
    }
    painter.fillRect(
        QRect(QPoint(page.left() + 10, page.bottom() + 1), QPoint(page.right() + 10, page.bottom() + 10)),
        Qt::black);
    painter.fillRect(
        QRect(QPoint(page.right() + 1, page.top() + 10), QPoint(page.right() + 10, page.bottom() + 10)),
        Qt::black);
}

void CFxPlotPreviewScrollArea::mousePressEvent(QMouseEvent* event) {
    m_pressPos = event->pos();
    m_pagePosAtPress = GetPageRect().topLeft();
    m_referenceRect = GetPageRect();
    m_zoomRect = QRect();
    // Pans for this drag whatever the tool; m_tool is untouched, so the release can restore it.
    if (event->buttons() & Qt::MiddleButton)
        SetCursorMode(kPan);
    if (m_cursorMode == kZoom)
        RescalePageImage();
    update();
}

void CFxPlotPreviewScrollArea::mouseMoveEvent(QMouseEvent* event) {
    update();
    const Qt::MouseButtons buttons = event->buttons();
    switch (m_cursorMode) {
    case kPan:
        if (buttons & (Qt::LeftButton | Qt::MiddleButton)) {
            MovePage(m_pagePosAtPress + event->pos() - m_pressPos);
            UpdateScrollBars();
        }
        break;
    case kZoom:
        if ((buttons & Qt::LeftButton) && height() > 0) {
            // Dragging up enlarges: 250 pixels up on a canvas 500 high gives 1.5, the same down
            // gives 0.5. 600 down would give -0.2 and is raised to 0.05.
            const double factor =
                std::max(kMinDragFactor, double(m_pressPos.y() - event->pos().y()) / height() + 1.0);
            const QPoint centre = m_referenceRect.center();
            ZoomAbout(factor, centre.x(), centre.y());
            UpdateScrollBars();
        }
        break;
    case kZoomWindow:
        if (buttons & Qt::LeftButton) {
            const QPoint a = m_pressPos;
            const QPoint b = event->pos();
            m_zoomRect = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                               QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
        }
        break;
    default:
        break;
    }
}

void CFxPlotPreviewScrollArea::FinishZoomWindow() {
    const QRect window = m_zoomRect.normalized();
    // This also runs after a pan or a drag zoom, when no window has been drawn.
    if (window.width() == 0 && window.height() == 0)
        return;
    // The smaller ratio keeps the whole window visible: 100 by 50 on a canvas of 600 by 500 gives
    // 6, not 10. If one side is zero its ratio is infinite, so the other side decides.
    const double factor = std::min(double(width()) / window.width(), double(height()) / window.height());
    const QRect page = GetPageRect();
    // The window's centre is kept as a fraction of the page, since the page is resized before it
    // is placed. With the page at 100, 200 wide, and the centre at 150, rx is 0.25; zoomed to 1200
    // wide, the anchor is 300, which then goes to the canvas centre.
    const QPoint inPage = window.center() - page.topLeft();
    const double rx = double(inPage.x()) / page.width();
    const double ry = double(inPage.y()) / page.height();
    const double newWidth = page.width() * factor;
    const double newHeight = page.height() * factor;
    // Written as a negation so that NaN is rejected as well.
    if (!(newWidth <= kMaxCoordinate && newHeight <= kMaxCoordinate))
        return;
    SetPageRect(QRect(0, 0, Round(newWidth), Round(newHeight)));
    const QRect zoomed = GetPageRect();
    const QPoint anchor(Round(rx * zoomed.width()), Round(ry * zoomed.height()));
    const QPoint centre(int(std::floor(width() * 0.5)), int(std::floor(height() * 0.5)));
    MovePage(centre - anchor);
    UpdateScrollBars();
    SetTool(kZoom);
    emit zoomWindowFinished();
    update();
}

void CFxPlotPreviewScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    // On a release, buttons() no longer holds the button let go, so this runs once the left button
    // is up.
    if (!(event->buttons() & Qt::LeftButton)) {
        FinishZoomWindow();
        RescalePageImage();
    }
    m_zoomRect = QRect();
    SetCursorMode(m_tool);
}

void CFxPlotPreviewScrollArea::wheelEvent(QWheelEvent* event) {
    update();
    m_pagePosAtPress = GetPageRect().topLeft();
    // ZoomAbout scales this rectangle, so it must be the page as it is now, not as it was at the
    // last press.
    m_referenceRect = GetPageRect();
    if (m_cursorMode != kZoom)
        return;
    int zoomFactor = 60;
    bool reversed = false;
    WheelSettings(zoomFactor, reversed);
    const double k = zoomFactor / 600.0;
    int delta = event->angleDelta().y();
    if (reversed)
        delta = -delta;
    // The preview zooms with the remainder that the drawing views keep.
    const auto which = static_cast<CFxMouseWheelAccumulator::enumInterface>(0);
    CFxMouseWheelAccumulator* accumulator = CFxMouseWheelAccumulator::instance();
    int a = accumulator->getAccumulatedDelta(delta, which);
    double factor = 1.0;
    // Each whole notch is one step; dividing one way and multiplying the other lets a notch forth
    // and back cancel out. With k = 0.1, 240 gives 1 / 0.81, about 1.235, and -120 gives 0.9. Of
    // 170, one step is taken and 50 goes back to the accumulator.
    while (std::abs(a) >= kWheelNotch) {
        if (a > 0) {
            factor /= 1.0 - k;
            a -= kWheelNotch;
        } else {
            factor *= 1.0 - k;
            a += kWheelNotch;
        }
    }
    accumulator->setAccumulatedDelta(a, which);
    ZoomAbout(factor, event->position().toPoint().x(), event->position().toPoint().y());
    UpdateScrollBars();
}
