#include "CFxScriptEngineImpl.h"

#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "FxOpenFailure.h"
#include "FxRegularFileQt.h"
#include "OdCodePageCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextCodec>

#include <cerrno>
#include <vector>

namespace {
QString Tr(const char* text) {
    return QCoreApplication::translate("CFxScriptEngine", text);
}

CFxScriptEngineImpl::FirstRead* g_firstRead = nullptr;
} // namespace

CFxScriptEngineImpl::FirstRead::FirstRead() : m_outer(g_firstRead) {
    g_firstRead = this;
}

CFxScriptEngineImpl::FirstRead::~FirstRead() {
    g_firstRead = m_outer;
}

bool CFxScriptEngineImpl::RunScript(const char16_t* file) {
    m_lastFile = CFxString(file ? file : u"");
    OdResBufPtr chain;
    m_lastError.clear();
    std::vector<int> lines;
    const bool read = ReadScriptFile(m_lastFile.toQString(), chain, &m_lastError, DrawingCodePage(), &lines);
    if (g_firstRead && !g_firstRead->m_taken) {
        g_firstRead->m_taken = true;
        if (!read)
            g_firstRead->m_refusal = ReadFailureText(m_lastFile.toQString(), m_lastError);
    }
    if (!read)
        return false;
    m_itemLines.swap(lines);
    CFxCommandContext* context = m_document ? m_document->GetFxCommandContext() : nullptr;
    if (!context)
        return false;
    context->SetScriptInput(chain);
    return true;
}

QString CFxScriptEngineImpl::ReadFailureText(const QString& file, const QString& why) {
    return why.isEmpty() ? Tr("Cannot read script file \"%1\".").arg(file)
                         : Tr("Cannot read script file \"%1\": %2.").arg(file, why);
}

OdCodePageId CFxScriptEngineImpl::DrawingCodePage() const {
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    return database ? database->getDWGCODEPAGE() : CP_ANSI_1252;
}

bool CFxScriptEngineImpl::RepeatScript() {
    if (m_lastFile.isEmpty())
        return true;
    const CFxString file = m_lastFile;
    return RunScript(file.c_str());
}

bool CFxScriptEngineImpl::ReadScriptFile(const QString& file, OdResBufPtr& chain, QString* why,
                                         OdCodePageId codePage, std::vector<int>* lines) {
    QString reason;
    const bool read = ReadScriptFileChecked(file, chain, reason, codePage, lines);
    if (why)
        *why = reason;
    return read;
}

// Only a regular file of bounded size is read: a device or a pipe could hand out input without
// end, or none, and hold the program in the read.
bool CFxScriptEngineImpl::ReadScriptFileChecked(const QString& file, OdResBufPtr& chain, QString& why,
                                                OdCodePageId codePage, std::vector<int>* lines) {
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
        why = FxFileErrorReason(errno, true);
        return false;
    }
    return ReadScript(script, chain, codePage, &why, lines);
}

namespace {
// One line of a script as read, trailing line end and blanks removed, with its number.
struct FxScriptLine {
    QByteArray bytes;
    int number;
};

bool AllUtf8(const std::vector<FxScriptLine>& lines) {
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    for (const FxScriptLine& line : lines) {
        QTextCodec::ConverterState state;
        utf8->toUnicode(line.bytes.constData(), line.bytes.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0)
            return false;
    }
    return true;
}

// Whether the read piece ends its line: it ends with a line feed, the file ends after it, or only
// the line feed is left (a line exactly as long as the buffer), which is then taken.
bool EndsLine(QIODevice& device, const char* piece, qint64 length) {
    if (piece[length - 1] == '\n' || device.atEnd())
        return true;
    char next = 0;
    if (device.peek(&next, 1) != 1 || next != '\n')
        return false;
    return device.getChar(&next);
}
} // namespace

// A script is UTF-8 text, or else 8-bit text of the drawing's code page (an older editor's file).
// A byte that neither reads is refused with its line number, never turned silently into a
// replacement character; so is a line longer than the reader takes.
bool CFxScriptEngineImpl::ReadScript(QIODevice& device, OdResBufPtr& chain, OdCodePageId codePage,
                                     QString* why, std::vector<int>* lines) {
    std::vector<FxScriptLine> scriptLines;
    char buffer[kMaxLineBytes + 2];
    bool lineStart = true;
    bool comment = false;
    int lineNumber = 0;
    qint64 total = 0;
    for (;;) {
        const qint64 read = device.readLine(buffer, sizeof buffer);
        if (read < 0 && device.atEnd())
            break;
        if (read <= 0 || (total += read) > kMaxScriptBytes) {
            if (read == 0)
                break;
            if (why)
                *why = Tr("the file could not be read to its end");
            return false;
        }
        if (lineStart) {
            ++lineNumber;
            comment = buffer[0] == ';';
        }
        lineStart = EndsLine(device, buffer, read);
        // A comment is left out however long it is.
        if (comment)
            continue;
        qint64 length = read;
        while (length > 0 &&
               (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' '))
            --length;
        if (!lineStart || length > kMaxLineBytes) {
            if (why)
                *why = Tr("line %1 is longer than %2 bytes").arg(lineNumber).arg(kMaxLineBytes);
            return false;
        }
        scriptLines.push_back({QByteArray(buffer, static_cast<int>(length)), lineNumber});
    }

    const bool utf8 = AllUtf8(scriptLines);
    OdResBufPtr head, tail;
    for (const FxScriptLine& line : scriptLines) {
        QString text;
        if (utf8) {
            text = QString::fromUtf8(line.bytes);
        } else {
            const std::u16string decoded = OdCodePageCodec::decode(codePage, line.bytes.constData(),
                                                                   static_cast<size_t>(line.bytes.size()));
            text = QString::fromUtf16(decoded.data(), static_cast<int>(decoded.size()));
            if (text.contains(QChar::ReplacementCharacter) || !OdCodePageCodec::isSupported(codePage)) {
                if (why)
                    *why = Tr("line %1 is neither UTF-8 nor text of the drawing's code page %2")
                               .arg(line.number)
                               .arg(CFxString(odCodePageName(codePage)).toQString());
                return false;
            }
        }
        OdResBufPtr item =
            OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, CFxString(text + QLatin1Char('\n')).c_str());
        if (head.isNull())
            head = item;
        else
            tail->setNext(item.get());
        tail = item;
        if (lines)
            lines->push_back(line.number);
    }
    if (!tail.isNull())
        tail->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    chain = head;
    return true;
}
