/*
 * Turns text into the bytes of a WM_COPYDATA record and turns a received record back into text for
 * the receiver. Both directions fix the same byte order, so EncodeText and DecodeText must change
 * together.
 */
#include "QtSingletonSysPrivate.h"

#include <QtEndian>

QtSingletonSysPrivate::QtSingletonSysPrivate() : FxNativeWindow(nullptr, Qt::WindowFlags()) {}

QByteArray QtSingletonSysPrivate::EncodeText(const QString& text) {
    QByteArray data;
    // "ab" takes 6 bytes: 61 00 62 00 00 00.
    data.resize(2 * text.size() + 2);
    char* out = data.data();
    for (const QChar unit : text) {
        qToLittleEndian<quint16>(unit.unicode(), out);
        out += 2;
    }
    qToLittleEndian<quint16>(0, out);
    return data;
}

QString QtSingletonSysPrivate::DecodeText(const COPYDATASTRUCT& record) {
    if (!record.lpData)
        return QString();
    const auto* bytes = static_cast<const uchar*>(record.lpData);
    // Halving drops an odd last byte: a cbData of 7 gives 3 units, bytes 0 to 5.
    const DWORD units = record.cbData / 2;
    QString text;
    text.reserve(static_cast<int>(units));
    for (DWORD i = 0; i < units; ++i) {
        const quint16 unit = qFromLittleEndian<quint16>(bytes + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

bool QtSingletonSysPrivate::nativeEvent(const QByteArray& eventType, void* message, long* result) {
    if (eventType != NativeEventType() || !message)
        return FxNativeWindow::nativeEvent(eventType, message, result);
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_COPYDATA || !msg->lParam)
        return false;
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(msg->lParam);
    if (record->dwData != kMessageTag)
        return false;
    // The text is decoded into a copy because the record's memory is valid only while the message
    // is handled. With no receiver, or one that declines, *result stays untouched.
    const bool handled = m_receiver && m_receiver(DecodeText(*record));
    if (handled && result)
        *result = 0;
    return handled;
}
