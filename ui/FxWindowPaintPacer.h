// Paces the paints of a top-level window while another program sends it commands one call after
// another: each call is a turn of the event loop, and each command changes something shown (the
// status bar, the title, the palette, the drawing), so that the window would be painted, and the
// stream slowed, once per call. While such a stream lasts the window is painted at most every
// interval; its last changes are painted at most an interval after the stream ends. Other paints
// (a person's input, a script, an exposure) are not held.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class FxWindowPaintPacer : public QObject {
public:
    // Paces the window's paints for as long as the window lives.
    explicit FxWindowPaintPacer(QWidget* window);

    static constexpr int kStreamPaintIntervalMs = 100;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintHeld();

    QWidget* m_window;
    QTimer m_held;
    QElapsedTimer m_lastPaint;
    bool m_painting = false;
};
