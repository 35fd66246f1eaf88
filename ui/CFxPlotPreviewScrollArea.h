// The canvas of the plot preview: the page image with a frame and a drop shadow, panned by
// dragging or by the scroll bars, zoomed by dragging, by the wheel or to a window.
#pragma once

#include <QCursor>
#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class CFxPlPreviewEngine;
class QLabel;
class QScrollBar;

class CFxPlotPreviewScrollArea : public QFrame {
    Q_OBJECT
public:
    enum Tool { kPan = 0, kZoom = 1, kZoomWindow = 2 };

    CFxPlotPreviewScrollArea(CFxPlPreviewEngine* engine, QScrollBar* vertical, QScrollBar* horizontal,
                             QWidget* parent);
    ~CFxPlotPreviewScrollArea() override;

    void SetTool(int tool);
    // The interaction in force; differs from the tool while the middle button pans.
    void SetCursorMode(int mode);
    // Fits the page to 80 % of the canvas height and centres it.
    void FitPage();
    // Redraws the page image at the page's size, smoothly, while that stays within bounds.
    void RescalePageImage();
    void UpdateScrollBars();
    // Scales the page rectangle of the last press or wheel turn by factor about (x, y).
    void ZoomAbout(double factor, int x, int y);

    int GetTool() const { return m_tool; }
    int GetCursorMode() const { return m_cursorMode; }
    QRect GetPageRect() const;
    // The page image as the canvas draws it; null when there is none.
    QPixmap GetPageImage() const;
    QRect GetZoomRect() const { return m_zoomRect; }

    // The most pixels on a side of a page image that is drawn smoothly.
    static constexpr int kMaxSmoothSide = 4000;
    // The smallest factor of one drag zoom: a drag down by the whole canvas height or more would
    // otherwise collapse the page for good.
    static constexpr double kMinDragFactor = 0.05;

signals:
    void zoomWindowFinished();

public slots:
    void onVSliderChanged(int value);
    void onHSliderChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Moves the page; the size stays.
    void MovePage(const QPoint& topLeft);
    // Sets the page rectangle, unless it is empty or so large that its coordinates would overflow.
    void SetPageRect(const QRect& rect);
    int PlotRotation() const;
    void FinishZoomWindow();

    int m_tool = kZoom;
    int m_cursorMode = -1;
    QPoint m_pressPos;
    QPoint m_pagePosAtPress;
    QRect m_referenceRect;
    QRect m_zoomRect;
    // Never shown: its geometry is the page rectangle and its pixmap the page image, which the
    // canvas paints itself, so that moving the page repaints no child widget.
    QLabel* m_pageHolder = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QCursor m_zoomCursor;
    CFxPlPreviewEngine* m_engine = nullptr;
};
