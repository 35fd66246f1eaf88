/*
 * Picks macro text out of native WM_COPYDATA messages and hands it to the runner. The event type
 * is checked before the pointer is treated as a MSG, and ReadMacroText then decides and decodes. A
 * true answer stops Qt from handling the message further.
 */
#include "CFxMacroMessageFilter.h"

#include "CFxSingleApplication.h"
#include "FxNativeWindow.h"

#include <cstring>

bool CFxMacroMessageFilter::ReadMacroText(const MSG& message, QString& text) {
    if (message.message != WM_COPYDATA || !message.lParam)
        return false;
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(message.lParam);
    // A count of 0 or 1 leaves no text, and refusing it here keeps the unsigned subtraction below
    // from wrapping.
    if (record->dwData == CFxSingleApplication::kMessageTag || record->cbData <= 1 || !record->lpData)
        return false;
    const auto* bytes = static_cast<const char*>(record->lpData);
    // The last byte is never read as text. With cbData 6 and the bytes R, U, N, zero and two more,
    // limit is 5, the zero is found at 3 and length is 3; without a zero, length would be 5.
    const size_t limit = record->cbData - 1;
    const void* zero = std::memchr(bytes, 0, limit);
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : limit;
    text = QString::fromLocal8Bit(bytes, static_cast<int>(length));
    return true;
}

bool CFxMacroMessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, long* result) {
    if (eventType != FxNativeWindow::NativeEventType() || !message)
        return false;
    QString text;
    if (!ReadMacroText(*static_cast<const MSG*>(message), text))
        return false;
    // A macro message is consumed even when no runner is set.
    if (m_runner)
        m_runner(text);
    if (result)
        *result = 0;
    return true;
}
