#include "FxXmlDocument.h"

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

QString FxXmlTooDeepMessage(int maxDepth) {
    return QStringLiteral("elements are nested more than %1 levels deep").arg(maxDepth);
}

namespace {
// Reads the text until its end, its first fault or the first element past maxDepth, which
// raises an error on the reader; true for the last.
bool ReadToFirstFault(QXmlStreamReader& reader, int maxDepth) {
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth) {
            reader.raiseError(FxXmlTooDeepMessage(maxDepth));
            return true;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}
} // namespace

bool FxCheckXmlNesting(const QByteArray& text, QString& message, int& line, int& column, int maxDepth) {
    QXmlStreamReader reader(text);
    ReadToFirstFault(reader, maxDepth);
    if (!reader.hasError())
        return true;
    message = FxReadableXmlMessage(reader.errorString(), text, reader.lineNumber(), reader.columnNumber());
    line = int(reader.lineNumber());
    column = int(reader.columnNumber());
    return false;
}

bool FxXmlNestsTooDeep(const QByteArray& text, int maxDepth) {
    QXmlStreamReader reader(text);
    return ReadToFirstFault(reader, maxDepth);
}

// The stream reader builds the document several times faster, and with less memory, than the
// default parser: what a large converted menu file needs at every start.
bool FxParseXmlDocument(QIODevice& device, QDomDocument& document, QString& message, int& line, int& column) {
    const QByteArray text = device.readAll();
    if (!FxCheckXmlNesting(text, message, line, column))
        return false;
    QXmlStreamReader reader(text);
    if (document.setContent(&reader, true, &message, &line, &column))
        return true;
    message = FxReadableXmlMessage(message, text, line, column);
    return false;
}

namespace {
bool IsUnseen(QChar c) {
    return (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) &&
           c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
}

QString UnseenName(QChar c) {
    const QString code = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return c.unicode() == 0 ? QStringLiteral("a NUL byte (%1)").arg(code)
                            : QStringLiteral("the control character %1").arg(code);
}

// The text of the line (counted from 1) of the document.
QString LineOf(const QByteArray& text, qint64 line) {
    int start = 0;
    for (qint64 i = 1; i < line && start >= 0; ++i) {
        start = text.indexOf('\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return QString();
    const int end = text.indexOf('\n', start);
    // With its size: the text from a QByteArray alone would end at the first NUL byte.
    return QString::fromUtf8(text.constData() + start, (end < 0 ? text.size() : end) - start);
}

// The character a person cannot see at or before the fault's column: the reader names the fault
// after it has read the character (a whole name, for a name that holds one). None when there is
// none (a null QChar would be the NUL byte itself).
std::optional<QChar> UnseenAt(const QByteArray& text, qint64 line, qint64 column) {
    constexpr int kLookBack = 256;
    const QString found = LineOf(text, line);
    const int from = int(std::min<qint64>(column, found.size() - 1));
    for (int i = from; i >= 0 && i >= from - kLookBack; --i)
        if (IsUnseen(found.at(i)))
            return found.at(i);
    return std::nullopt;
}
} // namespace

QString FxReadableXmlMessage(const QString& message, const QByteArray& text, qint64 line, qint64 column) {
    QString readable;
    for (const QChar c : message)
        readable += IsUnseen(c) ? UnseenName(c) : QString(c);
    const std::optional<QChar> unseen = UnseenAt(text, line, column);
    if (!unseen)
        return readable;
    // The reader quotes the character it did not expect, which shows as nothing: "Unexpected ''."
    const int quotes = readable.indexOf(QLatin1String("''"));
    if (quotes >= 0)
        return readable.replace(quotes, 2, QStringLiteral("character: %1").arg(UnseenName(*unseen)));
    if (readable.endsWith(QLatin1Char('.')))
        readable.chop(1);
    return readable + QStringLiteral(" (%1).").arg(UnseenName(*unseen));
}

QString FxXmlProblemText(const QString& message, int line, int column) {
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}
