#pragma once
// The drawing-view host on an OpenGL widget, painted with QPainter. Where no OpenGL context can
// be made (an off-screen session, a machine without a driver) the factory makes the plain
// widget host instead.

#include "CFxOverallWindow.h"

#include <QOpenGLWidget>

class CFxOverallWindowGL : public QOpenGLWidget, public CFxOverallWindow {
    Q_OBJECT

public:
    static CFxOverallWindow* CreateOverallWindowGL(QWidget* parent, CFxDocument* document);
    // Whether an OpenGL context can be made on this display; tests may force the answer.
    static bool IsGLAvailable();
    static void SetGLAvailableForTests(int available);

    CFxOverallWindowGL(QWidget* parent, CFxDocument* document);
    QWidget* GetWidget() override { return this; }

public slots:
    // After the system wakes up the GL surface is painted afresh.
    void OSWakeup();

protected:
    void paintGL() override;
    bool event(QEvent* event) override;
    void RequestRepaint() override { update(); }
};
