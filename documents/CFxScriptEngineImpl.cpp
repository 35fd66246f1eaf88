#include "CFxScriptEngineImpl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"

#include <QFile>
#include <QString>

bool CFxScriptEngineImpl::RunScript(const char16_t* file) {
    m_lastFile = CFxString(file ? file : u"");
    OdResBufPtr chain;
    if (!ReadScriptFile(m_lastFile.toQString(), chain))
        return false;
    CFxCommandContext* context = m_document ? m_document->GetFxCommandContext() : nullptr;
    if (!context)
        return false;
    context->SetScriptInput(chain);
    return true;
}

bool CFxScriptEngineImpl::RepeatScript() {
    if (m_lastFile.isEmpty())
        return true;
    const CFxString file = m_lastFile;
    return RunScript(file.c_str());
}

bool CFxScriptEngineImpl::ReadScriptFile(const QString& file, OdResBufPtr& chain) {
    QFile script(file);
    if (file.isEmpty() || !script.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return ReadScript(script, chain);
}

bool CFxScriptEngineImpl::ReadScript(QIODevice& device, OdResBufPtr& chain) {
    OdResBufPtr head, tail;
    char buffer[kMaxLineBytes + 1];
    for (;;) {
        const qint64 read = device.readLine(buffer, sizeof buffer);
        if (read < 0 && device.atEnd())
            break;
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (buffer[0] == ';')
            continue;
        qint64 length = read;
        while (length > 0 &&
               (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' '))
            --length;
        const QString line = QString::fromLatin1(buffer, static_cast<int>(length)) + QLatin1Char('\n');
        OdResBufPtr item = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, CFxString(line).c_str());
        if (head.isNull())
            head = item;
        else
            tail->setNext(item.get());
        tail = item;
    }
    if (!tail.isNull())
        tail->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    chain = head;
    return true;
}
