#include "CFxScriptEngineImpl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "FxRegularFileQt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextCodec>

#include <memory>

namespace {
QString Tr(const char* text) {
    return QCoreApplication::translate("CFxScriptEngine", text);
}
} // namespace

bool CFxScriptEngineImpl::RunScript(const char16_t* file) {
    m_lastFile = CFxString(file ? file : u"");
    OdResBufPtr chain;
    m_lastError.clear();
    if (!ReadScriptFile(m_lastFile.toQString(), chain, &m_lastError))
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

bool CFxScriptEngineImpl::ReadScriptFile(const QString& file, OdResBufPtr& chain, QString* why) {
    QString reason;
    const bool read = ReadScriptFileChecked(file, chain, reason);
    if (why)
        *why = reason;
    return read;
}

// Only a regular file of bounded size is read: a device or a pipe could hand out input without
// end, or none, and hold the program in the read.
bool CFxScriptEngineImpl::ReadScriptFileChecked(const QString& file, OdResBufPtr& chain, QString& why) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) {
        why = Tr("the file does not exist");
        return false;
    }
    if (!info.isFile()) {
        why = Tr("not a regular file");
        return false;
    }
    if (info.size() > kMaxScriptBytes) {
        why = Tr("larger than %1 bytes").arg(kMaxScriptBytes);
        return false;
    }
    QFile script(file);
    if (!FxOpenRegularFile(script, QIODevice::ReadOnly | QIODevice::Text)) {
        why = script.errorString();
        return false;
    }
    if (!ReadScript(script, chain)) {
        why = Tr("the file could not be read to its end");
        return false;
    }
    return true;
}

bool CFxScriptEngineImpl::ReadScript(QIODevice& device, OdResBufPtr& chain) {
    OdResBufPtr head, tail;
    char buffer[kMaxLineBytes + 1];
    QTextCodec* codec = QTextCodec::codecForLocale();
    // One decoder per line: a character cut by the split of a long line is finished by the
    // next piece instead of being lost or garbled.
    std::unique_ptr<QTextDecoder> decoder;
    bool lineStart = true;
    qint64 total = 0;
    for (;;) {
        const qint64 read = device.readLine(buffer, sizeof buffer);
        if (read < 0 && device.atEnd())
            break;
        if (read < 0)
            return false;
        if (read == 0)
            break;
        total += read;
        if (total > kMaxScriptBytes)
            return false;
        if (lineStart)
            decoder.reset(codec->makeDecoder());
        const bool commentLine = lineStart && buffer[0] == ';';
        lineStart = buffer[read - 1] == '\n';
        if (commentLine)
            continue;
        qint64 length = read;
        while (length > 0 &&
               (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' '))
            --length;
        const QString line = decoder->toUnicode(buffer, static_cast<int>(length)) + QLatin1Char('\n');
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
