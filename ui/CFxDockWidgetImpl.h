// The part every palette has, whatever its widget: its name, its content, its size limits and a
// forced size that holds for one layout pass only. A palette is a CFxDockWidgetWin (a dock of the
// main window) or a CFxDockWidgetMac (a floating window of its own, top-level mode).
#pragma once

#include "CFxString.h"

#include <QSize>

class QAction;
class QEvent;
class QWidget;

class CFxDockWidgetImpl {
public:
    // Posted after a forced size: gives the palette its remembered limits back.
    static constexpr int kRestoreLimitsEvent = 1273;
    // Posted to make a palette repaint its content.
    static constexpr int kRepaintEvent = 1274;

    explicit CFxDockWidgetImpl(QWidget* widget) : m_widget(widget) {}
    virtual ~CFxDockWidgetImpl();
    CFxDockWidgetImpl(const CFxDockWidgetImpl&) = delete;
    CFxDockWidgetImpl& operator=(const CFxDockWidgetImpl&) = delete;

    // The palette's own widget.
    QWidget* GetWidget() const { return m_widget; }
    // Puts the content in; null takes the content out and releases it (it loses its parent).
    virtual void SetContentWidget(QWidget* content) = 0;
    virtual QWidget* GetContentWidget() const = 0;
    // The show/hide action of the palette.
    virtual QAction* GetToggleViewAction() = 0;

    // Stores the name and makes it the widget's object name.
    void SetName(const CFxString& name);
    const CFxString& GetName() const { return m_name; }
    // Applied and remembered only when both values are not negative.
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    // Resizes the palette and holds that size until the posted restore event gives the
    // remembered limits back; an invalid size does nothing.
    void ForceSize(int width, int height);
    // The visibility the palette last reported; false for a palette tabbed behind another.
    bool IsDockVisible() const { return m_dockVisible; }
    // The palette is shown and raised once the window layout is in place.
    void SetShowPending(bool pending) { m_showPending = pending; }
    bool IsShowPending() const { return m_showPending; }

protected:
    // The palette events (restore limits, repaint); true when the event was one of them.
    bool HandlePaletteEvent(QEvent* event);
    void SetDockVisible(bool visible) { m_dockVisible = visible; }

private:
    QWidget* m_widget;
    CFxString m_name;
    QSize m_minimumSize;
    QSize m_maximumSize;
    bool m_dockVisible = false;
    bool m_showPending = false;
};
