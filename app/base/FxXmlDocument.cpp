#include "FxXmlDocument.h"

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QXmlStreamReader>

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
    message = reader.errorString();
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
    return document.setContent(&reader, true, &message, &line, &column);
}

QString FxXmlProblemText(const QString& message, int line, int column) {
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}
