// The part every palette has beyond its Qt widget: its name, its size limits and the size it had
// when last hidden, whether it is the shown one of its tab group, the close confirmation of the
// command window and the state bytes kept in the UI state. A palette is a CFxDockWidgetWin (a
// dock of the main window, MDI mode) or a CFxDockWidgetMac (a floating window of its own,
// top-level mode); both forward their Qt handlers to the handlers here.
//
// A palette's size can be pinned for one layout pass: its minimum and maximum become that size,
// and the posted event 1273 gives every palette its remembered limits back once the dock layout
// has adopted it.
#pragma once

#include "CFxString.h"

#include <QByteArray>
#include <QSize>
#include <QWidget>

class QAction;
class QCloseEvent;
class QEvent;
class QHideEvent;
class QKeyEvent;
class QResizeEvent;

class CFxDockWidgetImpl {
public:
    // Posted after a pinned size: every palette gets its remembered limits back.
    static constexpr int kRestoreLimitsEvent = 1273;
    // Posted to make a palette repaint at once.
    static constexpr int kRepaintEvent = 1274;
    // The length of the state bytes.
    static constexpr int kStateSize = 19;

    CFxDockWidgetImpl() = default;
    virtual ~CFxDockWidgetImpl();
    CFxDockWidgetImpl(const CFxDockWidgetImpl&) = delete;
    CFxDockWidgetImpl& operator=(const CFxDockWidgetImpl&) = delete;

    virtual void setVisible(bool visible) = 0;
    // The palette's own widget: the dock widget or the floating window.
    virtual QWidget* GetWidget() const = 0;
    // Puts the content in; null takes the content out (it loses its parent).
    virtual void SetContentWidget(QWidget* content) = 0;
    virtual QWidget* GetContentWidget() const = 0;
    // The checkable action that shows and hides the palette.
    virtual QAction* GetToggleViewAction() = 0;

    // The handlers each form calls from its Qt handler of the same name.
    virtual void hideEvent(QHideEvent* event);
    virtual void closeEvent(QCloseEvent* event);
    virtual void resizeEvent(QResizeEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    // True when the event was the palette's own (limits, repaint, a floating palette's shortcut
    // that the main window took); the form's base handler runs otherwise.
    virtual bool event(QEvent* event);
    virtual void OnTopLevelChanged(bool floating) { (void)floating; }
    virtual void OnVisibilityChanged(bool visible) { m_dockVisible = visible; }

    const CFxString& GetName() const { return m_name; }
    // Stores the name and makes it the widget's object name.
    void SetName(const CFxString& name);
    // Applied and remembered only for a valid size (neither value negative).
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    // Resizes the palette and holds that size until the posted event 1273 has been handled; an
    // invalid size does nothing.
    void PinSize(int width, int height);
    // The visibility the palette last reported; false for a palette tabbed behind another.
    bool IsDockVisible() const { return m_dockVisible; }
    // Shown and raised once the UI state has been restored.
    void SetShowPending(bool pending) { m_showPending = pending; }
    bool IsShowPending() const { return m_showPending; }

    // 19 bytes: visible, floating (one byte each), x, y, width, height (four bytes each, big
    // endian), shown tab of its group (one byte).
    QByteArray SaveState() const;
    // Applies state bytes; bytes that do not hold all fields change nothing.
    void RestoreState(const QByteArray& state);

protected:
    // The remembered limits applied to the widget.
    void ApplyLimits();
    // The widget's minimum and maximum both at its present size.
    static void PinWidget(QWidget* widget);
    // Changes a window palette from a tool window to a dialog-type window.
    static void MakeDialogWindow(QWidget* widget);
    bool IsRestoring() const { return m_restoring; }
    void SaveSize();
    bool NameIs(const char16_t* name) const;

    CFxString m_name;
    int m_minHeight = 0;
    int m_maxHeight = QWIDGETSIZE_MAX;
    int m_minWidth = 0;
    int m_maxWidth = QWIDGETSIZE_MAX;
    int m_savedWidth = -1;
    int m_savedHeight = -1;
    QSize m_floatSize;
    bool m_showPending = false;
    bool m_dockVisible = false;
    bool m_restoring = false;

private:
    bool ConfirmClose() const;
};
