#include "FxKeptEntries.h"

#include "CFxUIMenuItemCollectionImpl.h"
#include "FxModelHelpers.h"
#include "FxXmlReader.h"

#include <QByteArray>

namespace {

// The entries of a menu of a list are at this level, as the reader counts.
constexpr int kEntryLevel = 2;

// True for a character written as it is: ASCII that XML does not reserve, and no white space
// but the blank.
bool IsPlain(char16_t unit) {
    return unit >= 0x20 && unit < 0x80 && unit != '&' && unit != '<' && unit != '>' && unit != '"';
}

// Appends the text as UTF-8, with the characters that XML reserves written as references; in an
// attribute value also the white space that reading would turn into blanks.
void AppendEscaped(QByteArray& out, const QChar* text, int size, bool attribute) {
    for (int i = 0; i < size; ++i) {
        // A run of plain characters goes in at once: names, ids and most text are nothing else.
        int end = i;
        while (end < size && IsPlain(text[end].unicode()))
            ++end;
        if (end > i) {
            const int at = out.size();
            out.resize(at + (end - i));
            char* to = out.data() + at;
            for (int k = i; k < end; ++k)
                *to++ = char(text[k].unicode());
            i = end - 1;
            continue;
        }
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80) {
            int end = i + 1;
            while (end < size && text[end].unicode() >= 0x80)
                ++end;
            out += QString::fromRawData(text + i, end - i).toUtf8();
            i = end - 1;
            continue;
        }
        switch (unit) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        default:
            out += char(unit);
        }
    }
}

void AppendEscaped(QByteArray& out, const QStringRef& text, bool attribute) {
    AppendEscaped(out, text.unicode(), text.size(), attribute);
}

void AppendAttribute(QByteArray& out, const QStringRef& name, const QStringRef& value) {
    out += ' ';
    AppendEscaped(out, name, false);
    out += "=\"";
    AppendEscaped(out, value, true);
    out += '"';
}

} // namespace

FxKeptEntries::FxKeptEntries(QByteArray& text, FxMenuDefinitionRefs& refs, CFxUIMenuItemImpl* menu)
    : m_text(text), m_refs(refs), m_menu(menu), m_firstRef(refs.size()) {}

void FxKeptEntries::DropRefs() {
    m_refs.Truncate(m_firstRef);
}

void FxKeptEntries::Copy(FxXmlReader& reader) {
    if (!m_started) {
        m_text += "<entries>";
        m_started = true;
    }
    for (int depth = 0; !reader.hasError();) {
        const FxXmlReader::TokenType token = reader.tokenType();
        if (token == QXmlStreamReader::StartElement) {
            Note(reader, ++depth);
            WriteToken(reader);
        } else if (token == QXmlStreamReader::EndElement) {
            WriteToken(reader);
            if (m_skippedBelow == depth)
                m_skippedBelow = 0;
            if (--depth == 0)
                return;
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            WriteToken(reader);
        }
        reader.readNext();
    }
}

void FxKeptEntries::WriteToken(const FxXmlReader& reader) {
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement: {
        // A tag the scanner has read is copied as it is: it reads back to the same element.
        const QByteArray tag = reader.OpenTagText();
        if (!tag.isEmpty()) {
            m_text += tag;
            m_text += '>';
            break;
        }
        m_text += '<';
        AppendEscaped(m_text, reader.qualifiedName(), false);
        // Through a const copy: a loop over the vector the reader hands back would detach it.
        const QXmlStreamNamespaceDeclarations declarations = reader.namespaceDeclarations();
        for (const QXmlStreamNamespaceDeclaration& declaration : declarations) {
            const QStringRef prefix = declaration.prefix();
            m_text += prefix.isEmpty() ? QByteArray(" xmlns") : " xmlns:" + prefix.toUtf8();
            m_text += "=\"";
            AppendEscaped(m_text, declaration.namespaceUri(), true);
            m_text += '"';
        }
        for (const FxXmlAttribute attribute : reader.attributes())
            AppendAttribute(m_text, attribute.qualifiedName(), attribute.value());
        m_text += '>';
        break;
    }
    case QXmlStreamReader::EndElement:
        m_text += "</";
        AppendEscaped(m_text, reader.qualifiedName(), false);
        m_text += '>';
        break;
    case QXmlStreamReader::Characters:
        AppendEscaped(m_text, reader.text(), false);
        break;
    default:
        break;
    }
}

void FxKeptEntries::Note(FxXmlReader& reader, int depth) {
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
    const FxXmlAttributes& attributes = reader.attributes();
    // An entry is made only while its menu sits above the deepest level read, and not when
    // obsolete.
    if (depth + kEntryLevel - 1 > CFxUIMenuItemCollectionImpl::kMaxMenuDepth ||
        FxIsTrueAttribute(attributes, "obsolete")) {
        m_skippedBelow = depth;
        return;
    }
    m_refs.Add(m_menu, attributes.value(QLatin1String("definition_ref")), true);
}

bool FxKeptEntries::Finish() {
    if (!m_started)
        return false;
    m_text += "</entries>";
    // The room the text grew by goes back to the allocator for what the reading makes next.
    m_text.squeeze();
    return true;
}
