#pragma once
// What the ANSI twins of the dialog operations share: their strings converted for the span of one
// call, and their text buffers filled from a wide buffer.

#include "CFxAPIImpl.h"
#include "CFxString.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <deque>
#include <string>

// Converts the arguments of one call: ANSI strings become UTF-16 strings held until the converter
// goes (a null pointer becomes an empty string); everything else passes unchanged.
class FxWideArgs {
public:
    const char16_t* operator()(const char* text) {
        m_held.push_back(CFxAPIImpl::AnsiArgToString(text));
        return m_held.back().c_str();
    }
    template <class T> T operator()(T value) const { return value; }

private:
    std::deque<CFxString> m_held;
};

// The most characters a temporary wide buffer holds, whatever size a caller names.
constexpr int kFxMaxWideBuffer = 65536;

// Runs call(wide buffer, its size) with a temporary buffer that starts empty, then copies its text
// in the locale's encoding into the caller's buffer, truncated to size-1 bytes and a terminating
// zero, whatever the call answered; its answer is returned. Without a buffer or with a size below
// 1 the call gets no buffer and the caller's buffer is left alone.
template <class Call> int FxAnsiBuffer(char* buffer, int size, Call call) {
    if (!buffer || size < 1)
        return call(nullptr, size);
    const int wideSize = std::min(size, kFxMaxWideBuffer);
    std::u16string wide(static_cast<std::size_t>(wideSize), u'\0');
    const int result = call(wide.data(), wideSize);
    wide.resize(std::min(wide.find(u'\0'), wide.size()));
    const QByteArray text = QTextCodec::codecForLocale()->fromUnicode(QString::fromStdU16String(wide));
    const int count = std::min(text.size(), size - 1);
    std::copy(text.constData(), text.constData() + count, buffer);
    buffer[count] = '\0';
    return result;
}
