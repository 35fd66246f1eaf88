// Framing of a WM_COPYDATA message on the local socket of a published window.
//
// Request: "FXCD", message (u32), wParam (u64), dwData (u32), cbData (u32), then
// cbData bytes. Reply: "FXCA", result (i64). Confirmation: "FXCK". Integers are
// little-endian. The receiver replies as soon as the request is complete, so a
// handler that opens a dialog never makes the sender time out. It handles the
// request only once the sender confirms that it read the reply in time: a request
// read after its sender gave up (and went on alone) is dropped, never handled twice.
#pragma once

#include "FxWinTypes.h"

#include <QByteArray>

// The largest data block a window accepts; larger requests are dropped unread.
constexpr DWORD kFxMaxCopyDataBytes = 1u << 20;

struct FxCopyDataRequest {
    UINT message = WM_COPYDATA;
    WPARAM wParam = 0;
    DWORD dwData = 0;
    QByteArray data;
};

QByteArray FxEncodeCopyDataRequest(const FxCopyDataRequest& request);
QByteArray FxEncodeCopyDataReply(LRESULT result);
QByteArray FxEncodeCopyDataConfirmation();

// Incremental reader of one request from a byte stream.
class FxCopyDataRequestReader {
public:
    enum class State { NeedMore, Complete, Invalid };

    // Appends bytes and tells how far the request is; Invalid is final.
    State Feed(const QByteArray& bytes);
    const FxCopyDataRequest& Request() const { return m_request; }

private:
    State Parse();

    QByteArray m_buffer;
    State m_state = State::NeedMore;
    FxCopyDataRequest m_request;
};

// Reads a complete reply; false when `bytes` is not one.
bool FxDecodeCopyDataReply(const QByteArray& bytes, LRESULT& result);
bool FxIsCopyDataConfirmation(const QByteArray& bytes);

constexpr int kFxCopyDataHeaderBytes = 4 + 4 + 8 + 4 + 4;
constexpr int kFxCopyDataReplyBytes = 4 + 8;
constexpr int kFxCopyDataConfirmationBytes = 4;
