// Runs the text that other programs send to the application with WM_COPYDATA as
// a macro. Records tagged for the single-instance guard are left to its window.
#pragma once

#include "FxWinTypes.h"

#include <QAbstractNativeEventFilter>

#include <functional>

class CFxMacroMessageFilter : public QAbstractNativeEventFilter {
public:
    using Runner = std::function<void(const QString& macro)>;

    explicit CFxMacroMessageFilter(Runner runner) : m_runner(std::move(runner)) {}

    // The macro text of a message: WM_COPYDATA with a tag other than the single-
    // instance tag, a byte count above 1 and data; at most count - 1 bytes up to
    // the first zero byte, read in the system code page. False for other messages.
    static bool ReadMacroText(const MSG& message, QString& text);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    Runner m_runner;
};
