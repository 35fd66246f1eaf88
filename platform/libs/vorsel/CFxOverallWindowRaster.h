#pragma once
// The drawing-view host on a plain widget, painted with QPainter.

#include "CFxOverallWindow.h"

#include <QWidget>

class CFxOverallWindowRaster : public QWidget, public CFxOverallWindow {
public:
    // glFallback: made by the GL factory because no OpenGL context could be made.
    CFxOverallWindowRaster(QWidget* parent, CFxDocument* document, bool glFallback = false);

    QWidget* GetWidget() override { return this; }
    bool IsGLFallback() const override { return m_glFallback; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void RequestRepaint() override { update(); }

private:
    bool m_glFallback;
};
