#pragma once
// The program's own Qt events that name a document. The event frees nothing: whoever handles an
// event with a data pointer frees the data.

#include <QEvent>

class CFxDocument;

class CFxCustomEvent : public QEvent {
public:
    // The program's event types.
    enum {
        kInputTextReady = 1264,
        kInputBegins = 1265,
        kInputEnds = 1266,
        kRunPendingCommand = 1267,
        kPropertiesUpdate = 1268,
        kSystemVariableChanged = 1272,
        kFileFromSecondInstance = 1278,
        kStartupFinished = 1279,
        kOpenFiles = 1280,
    };

    CFxCustomEvent(CFxDocument* document, int type, void* data = nullptr)
        : QEvent(static_cast<QEvent::Type>(type)), m_document(document), m_data(data) {}

    CFxDocument* GetDocument() const { return m_document; }
    void* GetData() const { return m_data; }

private:
    CFxDocument* m_document;
    void* m_data;
};
