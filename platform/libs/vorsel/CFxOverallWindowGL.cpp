/*
 * Makes the document's view host, on OpenGL where a context proves usable and on a plain widget
 * otherwise, and passes the GL widget's paints and events to the shared base.
 */
#include "CFxOverallWindowGL.h"

#include "CFxOverallWindowRaster.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>

namespace {

// -1: ask the platform; 0 or 1: the answer set by a test.
int g_forcedAvailability = -1;

} // namespace

bool CFxOverallWindowGL::IsGLAvailable() {
    if (g_forcedAvailability >= 0)
        return g_forcedAvailability == 1;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // Creating a context is not enough: it counts only once it was made current on a valid
    // surface.
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current)
        context.doneCurrent();
    return current;
}

void CFxOverallWindowGL::SetGLAvailableForTests(int available) {
    // A negative value restores probing; 0 or anything above 1 means unavailable.
    g_forcedAvailability = available;
}

CFxOverallWindow* CFxOverallWindowGL::CreateOverallWindowGL(QWidget* parent, CFxDocument* document) {
    if (!IsGLAvailable())
        return new CFxOverallWindowRaster(parent, document, true);
    return new CFxOverallWindowGL(parent, document);
}

CFxOverallWindowGL::CFxOverallWindowGL(QWidget* parent, CFxDocument* document)
    : QOpenGLWidget(parent), CFxOverallWindow(document) {
    Attach(this);
}

void CFxOverallWindowGL::OSWakeup() {
    update();
}

void CFxOverallWindowGL::paintGL() {
    QPainter painter(this);
    PaintScene(painter, width(), height());
}

bool CFxOverallWindowGL::event(QEvent* event) {
    // Paint events skip input processing, so a handler cannot take them and keep paintGL from
    // running.
    if (event->type() != QEvent::Paint && ProcessWidgetEvent(event))
        return true;
    return QOpenGLWidget::event(event);
}
