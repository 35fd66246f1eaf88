// The hidden window of the single-instance guard. Other instances find it by its
// title and send it the forwarded arguments as WM_COPYDATA.
#pragma once

#include "FxNativeWindow.h"

#include <functional>

class QtSingletonSysPrivate : public FxNativeWindow {
    Q_OBJECT
public:
    // Tag of the single-instance record; records with other tags are not this window's.
    static constexpr DWORD kMessageTag = 0xBAD0BAD0;

    // Takes the forwarded text; returns whether a receiver handled it.
    using Receiver = std::function<bool(const QString& text)>;

    QtSingletonSysPrivate();

    void SetReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    bool IsRegistered() const { return m_registered; }
    void SetRegistered(bool registered) { m_registered = registered; }

    // The data block of a record: the text in UTF-16 little-endian and one zero
    // code unit, so its size is 2 x (code units) + 2.
    static QByteArray EncodeText(const QString& text);
    // The text of a record, up to its first zero code unit and never past cbData.
    static QString DecodeText(const COPYDATASTRUCT& record);

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    bool m_registered = false;
    Receiver m_receiver;
};
