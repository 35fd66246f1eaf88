// What a reader makes of a document, token by token, in a form two readers can be compared by:
// the customization files' reader against Qt's stream reader.
#pragma once

#include "FxXmlReader.h"

#include <QBuffer>
#include <QStringList>

namespace fxxml {

inline QString TokenLine(QXmlStreamReader::TokenType type, const QStringRef& name, const QStringRef& text,
                         bool whitespace) {
    static const char* const kNames[] = {
        "NoToken",    "Invalid", "StartDocument", "EndDocument",     "StartElement",         "EndElement",
        "Characters", "Comment", "DTD",           "EntityReference", "ProcessingInstruction"};
    return QStringLiteral("%1|%2|%3|%4").arg(kNames[type], name.toString(), text.toString()).arg(whitespace);
}

inline QString ErrorLine(const QString& message, qint64 line, qint64 column) {
    return QStringLiteral("error %1 at %2:%3").arg(message).arg(line).arg(column);
}

// Qt's reader on the bytes.
inline QStringList QtTokens(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    QStringList lines;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        QString line = TokenLine(type, reader.name(), reader.text(), reader.isWhitespace());
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            line += QStringLiteral("|%1=%2").arg(attribute.qualifiedName().toString(),
                                                 attribute.value().toString());
        lines << line;
    }
    if (reader.hasError())
        lines << ErrorLine(reader.errorString(), reader.lineNumber(), reader.columnNumber());
    return lines;
}

// The customization reader on the bytes, read from a device chunk bytes at a time.
inline QStringList OwnTokens(const QByteArray& bytes, int chunk, bool* byItself = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FxXmlReader reader(&buffer, chunk);
    QStringList lines;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        QString line = TokenLine(type, reader.name(), reader.text(), reader.isWhitespace());
        for (const FxXmlAttribute attribute : reader.attributes())
            line += QStringLiteral("|%1=%2").arg(attribute.qualifiedName().toString(),
                                                 attribute.value().toString());
        lines << line;
    }
    if (reader.hasError())
        lines << ErrorLine(reader.errorString(), reader.lineNumber(), reader.columnNumber());
    if (byItself)
        *byItself = reader.ReadsByItself();
    return lines;
}

// Alike: the same tokens; or, for a document in error, the same error, the tokens before it
// agreeing as far as both go (Qt's reader finds a badly encoded byte a block of bytes ahead of
// the token that holds it).
inline bool Alike(const QStringList& qt, const QStringList& own) {
    if (qt == own)
        return true;
    if (qt.isEmpty() || own.isEmpty() || !qt.last().startsWith(QLatin1String("error ")) ||
        qt.last() != own.last())
        return false;
    // The tokens before the error, without the invalid token each reader ends on.
    const int shared = int(qMin(qt.size(), own.size())) - 2;
    return shared < 0 || qt.mid(0, shared) == own.mid(0, shared);
}

} // namespace fxxml
