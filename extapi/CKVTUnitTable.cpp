#include "CKVTUnitTable.h"

#include "CFxUnitsFormatter.h"

#include <QCoreApplication>
#include <QString>

#include <set>

namespace {

// The messages belong to the extension-API object that shows them.
QString Tr(const char* text) {
    return QCoreApplication::translate("CFxAPIImpl", text);
}

bool IsNumberChar(char16_t c) {
    return c == u' ' || c == u'+' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

// The next piece of the file: up to and including a line end, at most kReadSize characters.
bool ReadPiece(std::istream& in, std::string& piece) {
    piece.clear();
    char c;
    while (piece.size() < static_cast<std::size_t>(CKVTUnitTable::kReadSize) && in.get(c)) {
        piece += c;
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

// The piece without its trailing blanks and line ends.
QString RightTrimmed(const std::string& piece) {
    QString text = CFxString::from_ansi_str(piece.c_str()).toQString();
    int end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\r' ||
                       text[end - 1] == u'\n'))
        --end;
    return text.left(end);
}

bool Contains(const CFxString& names, const CFxString& name) {
    return names.find(name) >= 0;
}

// " FIRST ": the canonical name of a synonym record.
CFxString FirstName(const CFxString& names) {
    const QStringList words = names.toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? names : CFxString(QStringLiteral(" %1 ").arg(words.first()));
}

// The names of a line as they are kept: upper case, one blank between and around them.
CFxString RecordNames(const QString& text) {
    return CKVTUnitTable::Padded(CFxString(text.simplified()));
}

} // namespace

struct CKVTUnitTable::LoadState {
    const CFxString& fileName;
    const CFxUnitsFormatter& formatter;
    const Alert& alert;
    int lineNumber = 0;
    bool pending = false;
    Record relation;
};

CFxString CKVTUnitTable::Padded(const CFxString& name) {
    return CFxString(QStringLiteral(" %1 ").arg(name.toQString().toUpper()));
}

int CKVTUnitTable::Load(std::istream& in, const CFxString& fileName, const CFxUnitsFormatter& formatter,
                        const Alert& alert) {
    LoadState state{fileName, formatter, alert, 0, false, Record()};
    std::string piece;
    while (ReadPiece(in, piece)) {
        ++state.lineNumber;
        if (piece[0] == ';')
            continue;
        QString line = RightTrimmed(piece);
        if (line.isEmpty())
            continue;
        for (int i = 1; i < line.size(); ++i)
            if (line[i] == u',')
                line[i] = u' ';
        const int status = LoadLine(CFxString(line), state);
        if (status != kRtNorm)
            return status;
    }
    return CheckPending(state, state.lineNumber) ? kRtNorm : kRtError;
}

int CKVTUnitTable::LoadLine(const CFxString& line, LoadState& state) {
    switch (line[0]) {
    case u'%': {
        if (!CheckPending(state, state.lineNumber))
            return kRtError;
        Record synonyms;
        synonyms.names = RecordNames(line.mid(1).toQString());
        synonyms.kind = 'V';
        m_records.push_back(synonyms);
        return kRtNorm;
    }
    case u'$':
        if (!CheckPending(state, state.lineNumber))
            return kRtError;
        state.relation = Record();
        state.relation.names = RecordNames(line.mid(1).toQString());
        state.pending = true;
        return kRtNorm;
    case u'=':
    case u'>':
        if (!state.pending) {
            state.alert(CFxString(
                Tr("Error in file %1 (line: %2).").arg(state.fileName.toQString()).arg(state.lineNumber)));
            return kRtError;
        }
        return ReadNumberLine(line, line[0] == u'=', state);
    default:
        return kRtNorm;
    }
}

// A factor or offset line: the number at its start (its first character counts as a blank) and,
// for a factor, the base unit after it.
int CKVTUnitTable::ReadNumberLine(const CFxString& line, bool isFactor, LoadState& state) {
    const QString text = QStringLiteral(" ") + line.mid(1).toQString();
    int spanLength = 0;
    while (spanLength < text.size() && IsNumberChar(text[spanLength].unicode()))
        ++spanLength;
    const QString span = text.left(spanLength);
    double number = isFactor ? 1.0 : 0.0;
    if (spanLength >= 2) {
        const QString numberText = isFactor ? span.trimmed() : span;
        const int status = state.formatter.StringToReal(number, CFxString(numberText), false, true);
        if (status != kRtNorm)
            return status;
    }
    if (!isFactor) {
        state.relation.offset = number;
        return kRtNorm;
    }
    state.relation.factor = number;
    // A number run into the name leaves its last character to the name.
    const int nameStart = span.endsWith(QLatin1Char(' ')) ? spanLength : spanLength - 1;
    state.relation.baseNames = RecordNames(text.mid(nameStart));
    return kRtNorm;
}

// The pending relation joins the table, or is refused with its message.
bool CKVTUnitTable::CheckPending(LoadState& state, int lineNumber) {
    if (!state.pending)
        return true;
    state.pending = false;
    Record& relation = state.relation;
    if (relation.baseNames.toQString().trimmed().isEmpty() || relation.factor == 0.0) {
        state.alert(CFxString(Tr("Invalid relation in line %1.").arg(lineNumber)));
        return false;
    }
    relation.kind = 'F';
    m_records.push_back(relation);
    return true;
}

int CKVTUnitTable::Convert(double value, const CFxString& a, const CFxString& b, double& result) const {
    CFxString from = Padded(a);
    CFxString to = Padded(b);
    result = value;
    if (from == to)
        return kRtNorm;
    if (DirectPass(value, from, to, result) == kRtNorm)
        return kRtNorm;
    if (ChainForward(from, to, result))
        return kRtNorm;
    return ChainBackward(from, to, result) ? kRtNorm : kRtError;
}

// Synonyms are replaced by their canonical names on the way; a relation between the two units
// converts with its factor and offset, either way.
int CKVTUnitTable::DirectPass(double value, CFxString& a, CFxString& b, double& result) const {
    for (const Record& record : m_records) {
        if (record.kind == 'V') {
            // Both names may be synonyms of one unit: each is made canonical.
            if (Contains(record.names, a))
                a = FirstName(record.names);
            if (Contains(record.names, b))
                b = FirstName(record.names);
            if (a == b) {
                result = value;
                return kRtNorm;
            }
            continue;
        }
        if (Contains(record.names, a) && Contains(record.baseNames, b)) {
            result = value * record.factor + record.offset;
            return kRtNorm;
        }
        if (Contains(record.names, b) && Contains(record.baseNames, a)) {
            result = (value - record.offset) / record.factor;
            return kRtNorm;
        }
    }
    return kRtError;
}

// From a along the relations towards their base units, by the factors alone, until a relation
// reaches b. A unit met again ends the search: relations may form a cycle.
bool CKVTUnitTable::ChainForward(CFxString& a, const CFxString& b, double& result) const {
    std::set<std::u16string> visited{a.str()};
    for (bool stepped = true; stepped;) {
        stepped = false;
        for (const Record& record : m_records) {
            if (record.kind != 'F' || !Contains(record.names, a))
                continue;
            result *= record.factor;
            if (Contains(record.baseNames, b))
                return true;
            a = record.baseNames;
            stepped = visited.insert(a.str()).second;
            break;
        }
    }
    return false;
}

// From b backwards along the relations that have it among their names, until one has a as its
// base unit; as the forward search, it ends at a unit met again.
bool CKVTUnitTable::ChainBackward(const CFxString& a, CFxString b, double& result) const {
    std::set<std::u16string> visited{b.str()};
    for (bool stepped = true; stepped;) {
        stepped = false;
        for (const Record& record : m_records) {
            if (record.kind != 'F' || !Contains(record.names, b))
                continue;
            result = (result - record.offset) / record.factor;
            if (Contains(record.baseNames, a))
                return true;
            b = record.baseNames;
            stepped = visited.insert(b.str()).second;
            break;
        }
    }
    return false;
}
