/*
 * Maps cursor handles to the application's override cursor. A handle is the address of an entry in
 * the fixed table, so the calls pass and compare plain pointers. SetCursor records the choice and
 * keeps at most one cursor of its own on the override stack.
 */
#include "FxWinCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

struct SystemCursor {
    uintptr_t number;
    Qt::CursorShape shape;
};

SystemCursor kSystemCursors[] = {{32512, Qt::ArrowCursor},
                                 {32513, Qt::IBeamCursor},
                                 {32514, Qt::WaitCursor},
                                 {32515, Qt::CrossCursor},
                                 {32649, Qt::PointingHandCursor}};

SystemCursor* Arrow() {
    return &kSystemCursors[0];
}

SystemCursor*& Current() {
    static SystemCursor* current = Arrow();
    return current;
}

// Whether this layer has an override cursor on the application's stack.
bool& Overriding() {
    static bool overriding = false;
    return overriding;
}

} // namespace

HCURSOR LoadCursorA(HMODULE, const char* name) {
    const uintptr_t number = reinterpret_cast<uintptr_t>(name);
    for (SystemCursor& cursor : kSystemCursors)
        if (cursor.number == number)
            return &cursor;
    return nullptr;
}

HCURSOR GetCursor() {
    return Current();
}

HCURSOR SetCursor(HCURSOR cursor) {
    SystemCursor* previous = Current();
    auto* next = cursor ? static_cast<SystemCursor*>(cursor) : Arrow();
    // Recorded before the application test, so GetCursor answers the new cursor even without a GUI
    // application.
    Current() = next;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return previous;
    if (next == Arrow()) {
        // Restoring pops the top of the stack, so it is done only when this layer pushed one.
        // Wait, cross, arrow makes one push, one change and one restore.
        if (Overriding())
            QGuiApplication::restoreOverrideCursor();
        Overriding() = false;
    } else if (Overriding()) {
        QGuiApplication::changeOverrideCursor(QCursor(next->shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(next->shape));
        Overriding() = true;
    }
    return previous;
}
