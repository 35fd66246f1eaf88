/*
 * Turns the text of one statement into a path of members with arguments and an optional value, and
 * turns a result back into one line of text. Parse clears the statement and runs a
 * recursive-descent parser whose methods share one position in the text. Each of them returns
 * false once the text does not fit, and the first mismatch is kept as the error. Formatting is
 * independent of parsing and calls itself for the elements of an array.
 */
#include "FxAutoStatement.h"

#include "FxSafeArray.h"

#include <QStringList>

namespace {

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    bool Statement(FxAutoStatement* statement) {
        if (!Path(statement))
            return false;
        if (Skip(QLatin1Char('='))) {
            statement->assigns = true;
            if (!Value(&statement->value))
                return false;
        }
        Blanks();
        return m_pos == m_text.size() || Fail(QStringLiteral("the end of the statement"));
    }

    QString error;

private:
    // Takes at least one member, and one more after each dot, so a trailing dot is an error. It
    // stops in front of "=", which is why a path used as an argument cannot assign.
    bool Path(FxAutoStatement* statement) {
        do {
            FxAutoMember member;
            if (!Name(&member.name))
                return Fail(QStringLiteral("a member name"));
            if (Skip(QLatin1Char('(')) && !Arguments(&member))
                return false;
            statement->path.push_back(std::move(member));
        } while (Skip(QLatin1Char('.')));
        return true;
    }
    bool Fail(const QString& expected) {
        // The first message wins: callers up the chain fail too, and in an array "a number" would
        // otherwise replace the earlier "a value" from Value.
        if (error.isEmpty())
            error = QStringLiteral("expected %1 at column %2").arg(expected).arg(m_pos + 1);
        return false;
    }
    void Blanks() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Blanks are consumed even when the character is not there, so a Fail that follows reports the
    // column of the next character that is not blank.
    bool Skip(QChar c) {
        Blanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool Name(QString* name) {
        Blanks();
        const int start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
            ++m_pos;
        *name = m_text.mid(start, m_pos - start);
        return !name->isEmpty() && !name->at(0).isDigit();
    }
    bool Arguments(FxAutoMember* member) {
        std::vector<CComVariant>* arguments = &member->arguments;
        // f() has no arguments at all, while f(,) has two omitted ones, since each comma below is
        // followed by another argument.
        if (Skip(QLatin1Char(')')))
            return true;
        do {
            Blanks();
            CComVariant value;
            if (m_pos < m_text.size() &&
                (m_text[m_pos] == QLatin1Char(',') || m_text[m_pos] == QLatin1Char(')'))) {
                value.vt = VT_ERROR; // omitted
                value.scode = DISP_E_PARAMNOTFOUND;
            } else if (StartsPath()) {
                FxAutoStatement path;
                if (!Path(&path))
                    return false;
                // Noted before the push_back below, so it is the position of the empty value that
                // holds the path's place: 1 for the second argument of
                // Wblock("part.dxf",ActiveDocument).
                member->pathPositions.push_back(arguments->size());
                member->paths.push_back(std::move(path));
            } else if (!Value(&value)) {
                return false;
            }
            arguments->push_back(value);
        } while (Skip(QLatin1Char(',')));
        return Skip(QLatin1Char(')')) || Fail(QStringLiteral("\")\""));
    }
    // Whether a path, not a value, starts here: a name that is not true, false or a number ("inf").
    bool StartsPath() const {
        if (m_pos >= m_text.size() || !(m_text[m_pos].isLetter() || m_text[m_pos] == QLatin1Char('_')))
            return false;
        int end = m_pos;
        while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == QLatin1Char('_')))
            ++end;
        const QString word = m_text.mid(m_pos, end - m_pos);
        bool number = false;
        word.toDouble(&number);
        return !number && word != QLatin1String("true") && word != QLatin1String("false");
    }
    bool Value(CComVariant* value) {
        Blanks();
        if (m_pos >= m_text.size())
            return Fail(QStringLiteral("a value"));
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('"'))
            return String(value);
        if (c == QLatin1Char('['))
            return Array(value);
        QString word;
        const int start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text[m_pos].isLetterOrNumber() || QStringLiteral("+-.eE").contains(m_text[m_pos])))
            ++m_pos;
        word = m_text.mid(start, m_pos - start);
        if (word == QLatin1String("true") || word == QLatin1String("false")) {
            *value = CComVariant(word == QLatin1String("true"));
            return true;
        }
        bool ok = false;
        // Integer is tried before real, so 12 stays an integer; 1.5, and 3000000000, which does
        // not fit an int, become reals.
        const int integer = word.toInt(&ok);
        if (ok) {
            *value = CComVariant(integer);
            return true;
        }
        const double real = word.toDouble(&ok);
        if (ok) {
            *value = CComVariant(real);
            return true;
        }
        // Back to the start of the word, so that the error gives the column where it begins.
        m_pos = start;
        return Fail(QStringLiteral("a value"));
    }
    bool String(CComVariant* value) {
        QString text;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            QChar c = m_text[m_pos];
            if (c == QLatin1Char('"')) {
                ++m_pos;
                *value = CComVariant(reinterpret_cast<const OLECHAR*>(text.utf16()));
                return true;
            }
            // A backslash takes the next character as it stands: \n gives the letter n, not a line
            // break. That character is consumed here, so an escaped quote does not end the string.
            if (c == QLatin1Char('\\') && m_pos + 1 < m_text.size())
                c = m_text[++m_pos];
            text.append(c);
        }
        return Fail(QStringLiteral("a closing quote"));
    }
    bool Array(CComVariant* value) {
        ++m_pos;
        std::vector<double> numbers;
        if (!Skip(QLatin1Char(']'))) {
            do {
                CComVariant item;
                // Each item is read as any value and then converted to a double, so [1,2.5] holds
                // 1.0 and 2.5. An item that does not convert, such as a nested array, fails the
                // statement.
                if (!Value(&item) || FAILED(VariantChangeType(&item, &item, 0, VT_R8)))
                    return Fail(QStringLiteral("a number"));
                numbers.push_back(item.dblVal);
            } while (Skip(QLatin1Char(',')));
            if (!Skip(QLatin1Char(']')))
                return Fail(QStringLiteral("\"]\""));
        }
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(numbers.size()));
        for (LONG i = 0; i < static_cast<LONG>(numbers.size()); ++i)
            SafeArrayPutElement(array, &i, &numbers[i]);
        // vt and parray are set by hand, so the old content has to be cleared first; from here on
        // the variant owns the array and frees it.
        VariantClear(value);
        value->vt = VT_ARRAY | VT_R8;
        value->parray = array;
        return true;
    }

    // A reference, not a copy: the text has to outlive the parser, as it does in Parse.
    const QString& m_text;
    int m_pos = 0;
};

} // namespace

// Resetting the statement first lets a caller reuse one; after a failure it holds what was parsed
// up to the error. The error pointer may be null and is written only on failure.
bool FxAutoStatement::Parse(const QString& text, FxAutoStatement* statement, QString* error) {
    Parser parser(text);
    *statement = FxAutoStatement();
    const bool ok = parser.Statement(statement);
    if (!ok && error)
        *error = parser.error;
    return ok;
}

QString FxAutoFormat(const VARIANT& given) {
    VARIANT value;
    VariantInit(&value);
    // Follows a by-reference variant to its value and makes a separate copy, which the
    // VariantClear at the end frees.
    if (FAILED(VariantCopyInd(&value, &given)))
        return QString();
    QString text;
    if (value.vt & VT_ARRAY) {
        VARTYPE element = VT_EMPTY;
        SafeArrayGetVartype(value.parray, &element);
        // These bounds describe an empty range, so if they cannot be read the loop does not run
        // and the text is "[]".
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        QStringList items;
        std::vector<char> buffer(16);
        for (LONG i = lower; i <= upper; ++i) {
            VARIANT item;
            VariantInit(&item);
            if (element == VT_VARIANT) {
                SafeArrayGetElement(value.parray, &i, &item);
            } else {
                // The members of the variant's union share one address, so the element's bytes
                // written at llVal are read back through the member that vt selects.
                item.vt = element;
                SafeArrayGetElement(value.parray, &i, &item.llVal);
            }
            items << FxAutoFormat(item);
            // SafeArrayGetElement copies strings and adds a reference to objects, so each item is
            // released after formatting.
            VariantClear(&item);
        }
        text = QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    } else {
        switch (value.vt) {
        case VT_EMPTY:
        case VT_NULL:
            break;
        case VT_BSTR:
            text = QString::fromUtf16(value.bstrVal ? value.bstrVal : u"",
                                      static_cast<int>(SysStringLen(value.bstrVal)));
            break;
        case VT_BOOL:
            text = value.boolVal ? QStringLiteral("true") : QStringLiteral("false");
            break;
        case VT_R4:
            // Seven digits suit a float: 0.1 stored as one would show as 0.100000001490116 with
            // the fifteen used for a double.
            text = QString::number(value.fltVal, 'g', 7);
            break;
        case VT_R8:
        case VT_DATE:
            text = QString::number(value.dblVal, 'g', 15);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            text = value.punkVal ? QStringLiteral("<object>") : QStringLiteral("<nothing>");
            break;
        case VT_ERROR:
            text = QStringLiteral("error 0x%1").arg(uint(value.scode), 8, 16, QLatin1Char('0'));
            break;
        case VT_I1:
            // Plain char is signed or unsigned by platform; the cast makes the byte 0xFF print as
            // -1 on both.
            text = QString::number(static_cast<signed char>(value.cVal));
            break;
        case VT_UI1:
            text = QString::number(value.bVal);
            break;
        case VT_I2:
            text = QString::number(value.iVal);
            break;
        case VT_UI2:
            text = QString::number(value.uiVal);
            break;
        case VT_I4:
        case VT_INT:
            text = QString::number(value.lVal);
            break;
        case VT_UI4:
        case VT_UINT:
            text = QString::number(value.ulVal);
            break;
        case VT_I8:
            text = QString::number(value.llVal);
            break;
        case VT_UI8:
            text = QString::number(value.ullVal);
            break;
        default:
            break;
        }
    }
    VariantClear(&value);
    return text;
}
