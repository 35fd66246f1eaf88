#include "FxKeptEntries.h"

#include "CFxUIMenuItemCollectionImpl.h"
#include "FxModelHelpers.h"

#include <QByteArray>
#include <QXmlStreamReader>

namespace {

// The entries of a menu of a list are at this level, as the reader counts.
constexpr int kEntryLevel = 2;

} // namespace

FxKeptEntries::FxKeptEntries(QByteArray& text) : m_writer(&text) {}

void FxKeptEntries::Copy(QXmlStreamReader& reader) {
    if (!m_started) {
        m_writer.writeStartElement(QStringLiteral("entries"));
        m_started = true;
    }
    for (int depth = 0; !reader.hasError();) {
        const QXmlStreamReader::TokenType token = reader.tokenType();
        if (token == QXmlStreamReader::StartElement) {
            Note(reader, ++depth);
            m_writer.writeCurrentToken(reader);
        } else if (token == QXmlStreamReader::EndElement) {
            m_writer.writeCurrentToken(reader);
            if (m_skippedBelow == depth)
                m_skippedBelow = 0;
            if (--depth == 0)
                return;
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            m_writer.writeCurrentToken(reader);
        }
        reader.readNext();
    }
}

void FxKeptEntries::Note(QXmlStreamReader& reader, int depth) {
    if (m_skippedBelow != 0)
        return;
    if (reader.name() == QLatin1String("aliases") || reader.name() == QLatin1String("alias")) {
        m_aliases = true;
        return;
    }
    // The reader reads nothing of what is not a menu.
    if (reader.name() != QLatin1String("menu")) {
        m_skippedBelow = depth;
        return;
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    // An entry is made only while its menu sits above the deepest level read, and not when
    // obsolete.
    if (depth + kEntryLevel - 1 > CFxUIMenuItemCollectionImpl::kMaxMenuDepth ||
        FxIsTrueAttribute(attributes, "obsolete")) {
        m_skippedBelow = depth;
        return;
    }
    CFxString id = FxAttributeText(attributes, "definition_ref");
    if (!id.isEmpty())
        m_definitionIds.push_back(std::move(id));
}

bool FxKeptEntries::Finish() {
    if (!m_started)
        return false;
    m_writer.writeEndElement();
    return true;
}
