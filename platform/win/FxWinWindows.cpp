/*
 * Carries out window calls on the Qt widgets of this process, and also reports a locale id and the
 * program's path. A window handle is a widget's native id; WidgetOf turns it back into the widget,
 * and a handle that matches none sets the last error and makes the call return its failure value.
 * Rectangles go out with exclusive right and bottom edges, and text leaves through CopyText, cut
 * to the caller's buffer.
 */
#include "FxWinWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

QWidget* WidgetOf(HWND window) {
    QWidget* widget = window ? QWidget::find(static_cast<WId>(reinterpret_cast<uintptr_t>(window))) : nullptr;
    if (!widget)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return widget;
}

// The size counts UTF-16 units and includes the closing zero, which the result leaves out: "Hello"
// into a buffer of 4 stores "Hel" and returns 3. With a null buffer or no room nothing is written.
int CopyText(const QString& text, char16_t* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    const int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.utf16(), sizeof(char16_t) * count);
    buffer[count] = 0;
    return count;
}

// Windows locale ids of the languages the program is translated into.
struct LocaleId {
    QLocale::Language language;
    QLocale::Country country;
    LCID id;
};
// Order matters: GetThreadLocale falls back to the first entry of a language, so the United States
// must stay ahead of the United Kingdom.
const LocaleId kLocaleIds[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::German, QLocale::Germany, 1031},
    {QLocale::French, QLocale::France, 1036},
    {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Japanese, QLocale::Japan, 1041},
    {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Russian, QLocale::RussianFederation, 1049},
};

} // namespace

BOOL IsWindowVisible(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget && widget->isVisible() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return FALSE;
    // Read before the switch, because the result is the earlier visibility and not whether the
    // command worked; an unknown command changes nothing but still returns it.
    const BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        widget->showNormal();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_SHOW:
        widget->show();
        break;
    default:
        break;
    }
    return wasVisible;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    QWidget* widget = WidgetOf(window);
    if (!widget || !placement)
        return FALSE;
    // Visibility is tested first, since a hidden widget can still carry the minimized or maximized
    // state.
    if (!widget->isVisible())
        placement->showCmd = SW_HIDE;
    else if (widget->isMinimized())
        placement->showCmd = SW_SHOWMINIMIZED;
    else if (widget->isMaximized())
        placement->showCmd = SW_SHOWMAXIMIZED;
    else
        placement->showCmd = SW_SHOWNORMAL;
    const QRect normal =
        widget->normalGeometry().isValid() ? widget->normalGeometry() : widget->frameGeometry();
    // QRect's right() and bottom() name the last pixel inside, hence the added 1: left 10 and
    // width 100 give right() 109 and an edge of 110.
    placement->rcNormalPosition = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    QWidget* widget = WidgetOf(window);
    if (!widget || !rect)
        return FALSE;
    // A child's frame geometry is in its parent's coordinates.
    QRect frame = widget->frameGeometry();
    if (!widget->isWindow() && widget->parentWidget())
        frame.moveTopLeft(widget->parentWidget()->mapToGlobal(frame.topLeft()));
    *rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    QWidget* widget = WidgetOf(window);
    if (!widget || !point)
        return FALSE;
    const QPoint local = widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = {local.x(), local.y()};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return FALSE;
    // The arguments describe the outer frame; Qt places the frame by move() and
    // sizes the client area, so the frame's margins are taken off the size.
    const QRect frame = widget->frameGeometry();
    const QRect client = widget->geometry();
    widget->move(x, y);
    // With a frame of 816 by 639 around a client area of 800 by 600, a request for 1000 by 700
    // resizes the client to 984 by 661. A request smaller than the margins stops at 0.
    widget->resize(std::max(0, width - (frame.width() - client.width())),
                   std::max(0, height - (frame.height() - client.height())));
    if (repaint)
        widget->update();
    return TRUE;
}

int GetWindowTextW(HWND window, char16_t* buffer, int size) {
    QWidget* widget = WidgetOf(window);
    if (!widget) {
        // Leaves an empty text in the buffer, so a caller that ignores the result does not read
        // old contents.
        CopyText(QString(), buffer, size);
        return 0;
    }
    // The title as shown: Qt's modification placeholder "[*]" becomes "*" for a modified window
    // and disappears otherwise ("[*][*]" stands for a literal "[*]").
    QString title = widget->windowTitle();
    // The doubled form is parked as a control character first, or the next replacement would
    // consume it: "a[*][*]b[*]" on a modified window ends as "a[*]b*".
    title.replace(QLatin1String("[*][*]"), QStringLiteral("\x01"));
    title.replace(QLatin1String("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
    title.replace(QStringLiteral("\x01"), QLatin1String("[*]"));
    return CopyText(title, buffer, size);
}

BOOL SetWindowTextA(HWND window, const char* text) {
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return FALSE;
    widget->setWindowTitle(QString::fromLocal8Bit(text ? text : ""));
    return TRUE;
}

HWND GetParent(HWND window) {
    QWidget* widget = WidgetOf(window);
    // A top-level window answers null even when it has a parent widget, such as a dialog with an
    // owner.
    if (!widget || widget->isWindow() || !widget->parentWidget())
        return nullptr;
    return reinterpret_cast<HWND>(widget->parentWidget()->winId());
}

HWND GetActiveWindow() {
    // activeWindow() belongs to QApplication, so a missing or non-widget application object gives
    // null.
    QWidget* active =
        qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
    return active ? reinterpret_cast<HWND>(active->winId()) : nullptr;
}

BOOL UpdateWindow(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return FALSE;
    // repaint() paints before returning, whereas the update() in MoveWindow only schedules a
    // paint.
    widget->repaint();
    return TRUE;
}

LCID GetThreadLocale() {
    const QLocale locale;
    for (const LocaleId& entry : kLocaleIds)
        if (entry.language == locale.language() && entry.country == locale.country())
            return entry.id;
    // No exact country matched, so the language alone decides: German in Austria gets 1031. A
    // language outside the table gets 1033.
    for (const LocaleId& entry : kLocaleIds)
        if (entry.language == locale.language())
            return entry.id;
    return 1033;
}

DWORD GetModuleFileNameW(HMODULE /*module*/, char16_t* buffer, DWORD size) {
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (path.isEmpty()) {
        char link[4096] = {};
        // Used when there is no application object or it gives no path. readlink adds no closing
        // zero, so the text is built from the returned length.
        const ssize_t length = ::readlink("/proc/self/exe", link, sizeof(link) - 1);
        if (length > 0)
            path = QString::fromLocal8Bit(link, static_cast<int>(length));
    }
    if (path.isEmpty() || size == 0)
        return 0;
    return static_cast<DWORD>(CopyText(path, buffer, static_cast<int>(size)));
}
