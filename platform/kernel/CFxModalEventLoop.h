#pragma once
// The nested event loop of one input wait. It registers with the application's event filter for
// its lifetime, so that the filter's stack mirrors the nesting of the waits, and takes the first
// answer the filter hands it: a left pick in its document's view or typed text (event 1264).
// An error raised while an answer is processed ends the loop; the wait rethrows it once exec()
// has returned, as no exception may cross Qt's dispatch.

#include "OdResBuf.h"

#include <QEventLoop>
#include <QString>

#include <exception>

class CFxDocument;

class CFxModalEventLoop : public QEventLoop {
public:
    CFxModalEventLoop();
    ~CFxModalEventLoop() override;

    CFxDocument* GetDocument() const { return m_document; }
    void SetDocument(CFxDocument* document) { m_document = document; }
    void SetAcceptPress(bool accept) { m_acceptPress = accept; }
    void SetAcceptRelease(bool accept) { m_acceptRelease = accept; }
    const OdResBufPtr& GetResult() const { return m_result; }
    bool IsDone() const { return m_done; }
    // Who waits: empty for the person at the window (or a script), else the automation client
    // whose call made the request. Taken when the loop is made.
    const QString& GetParty() const { return m_party; }
    // Ends the wait as Escape would, from outside any event: its request answers RTCAN.
    void Cancel() {
        if (m_done)
            return;
        m_result = OdResBuf::newRb(OdResBuf::kRtCancel);
        m_done = true;
        exit(0);
    }
    // The error that ended the loop, or null.
    std::exception_ptr GetError() const { return m_error; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TakePick(QObject* watched, QEvent* event, CFxDocument* resolved);
    bool TakeRelease(QObject* watched, QEvent* event, CFxDocument* resolved);
    void TakeToken(CFxDocument* resolved);
    void TakePoint(QEvent* event);

    CFxDocument* m_document = nullptr;
    bool m_acceptPress = false;
    bool m_acceptRelease = false;
    OdResBufPtr m_result;
    bool m_done = false;
    std::exception_ptr m_error;
    QString m_party;
};
