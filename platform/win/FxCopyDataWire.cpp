/*
 * Converts WM_COPYDATA requests, replies and confirmations to bytes and back. The encoders build
 * whole messages, while the request reader gathers pieces from a stream until Parse can accept or
 * refuse them. Replies and confirmations are decoded only from a complete byte array.
 */
#include "FxCopyDataWire.h"

#include <QtEndian>

namespace {

const char kRequestMagic[4] = {'F', 'X', 'C', 'D'};
const char kReplyMagic[4] = {'F', 'X', 'C', 'A'};
const char kConfirmationMagic[4] = {'F', 'X', 'C', 'K'};

// The template argument fixes the width on the wire, so callers name it instead of letting the
// type of the value decide.
template <class T> void Append(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <class T> T Read(const QByteArray& in, int offset) {
    return qFromLittleEndian<T>(in.constData() + offset);
}

} // namespace

QByteArray FxEncodeCopyDataRequest(const FxCopyDataRequest& request) {
    QByteArray out;
    out.reserve(kFxCopyDataHeaderBytes + request.data.size());
    out.append(kRequestMagic, 4);
    Append<quint32>(out, request.message);
    Append<quint64>(out, request.wParam);
    Append<quint32>(out, request.dwData);
    Append<quint32>(out, static_cast<quint32>(request.data.size()));
    out.append(request.data);
    return out;
}

QByteArray FxEncodeCopyDataReply(LRESULT result) {
    QByteArray out(kReplyMagic, 4);
    Append<qint64>(out, result);
    return out;
}

QByteArray FxEncodeCopyDataConfirmation() {
    return QByteArray(kConfirmationMagic, 4);
}

FxCopyDataRequestReader::State FxCopyDataRequestReader::Feed(const QByteArray& bytes) {
    // Once complete or invalid, the reader ignores further bytes, so a finished request stays as
    // it was.
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    m_state = Parse();
    return m_state;
}

FxCopyDataRequestReader::State FxCopyDataRequestReader::Parse() {
    // Tested as soon as four bytes are there, so a foreign stream is refused without waiting for a
    // full header.
    if (m_buffer.size() >= 4 && m_buffer.left(4) != QByteArray(kRequestMagic, 4))
        return State::Invalid;
    if (m_buffer.size() < kFxCopyDataHeaderBytes)
        return State::NeedMore;
    // The size field follows 4 + 4 + 8 + 4 = 20 bytes.
    const quint32 size = Read<quint32>(m_buffer, 20);
    // Must precede the cast to int below; it keeps total at or below 1,048,576 + 24.
    if (size > kFxMaxCopyDataBytes)
        return State::Invalid;
    const int total = kFxCopyDataHeaderBytes + static_cast<int>(size);
    if (m_buffer.size() < total)
        return State::NeedMore;
    if (m_buffer.size() > total)
        return State::Invalid; // one request per connection
    m_request.message = Read<quint32>(m_buffer, 4);
    m_request.wParam = static_cast<WPARAM>(Read<quint64>(m_buffer, 8));
    m_request.dwData = Read<quint32>(m_buffer, 16);
    m_request.data = m_buffer.mid(kFxCopyDataHeaderBytes);
    m_buffer.clear();
    return State::Complete;
}

bool FxDecodeCopyDataReply(const QByteArray& bytes, LRESULT& result) {
    // Exactly 12 bytes are needed; otherwise result stays unchanged.
    if (bytes.size() != kFxCopyDataReplyBytes || bytes.left(4) != QByteArray(kReplyMagic, 4))
        return false;
    result = static_cast<LRESULT>(Read<qint64>(bytes, 4));
    return true;
}

bool FxIsCopyDataConfirmation(const QByteArray& bytes) {
    return bytes == QByteArray(kConfirmationMagic, 4);
}
