/*
 * Turns a chain of command input items into tokens, one per GetToken call. A text item becomes the
 * current text, which ParseToken cuts up through ReadToken; other items are handed out as copies.
 * The current text, its read position and the chain of items not begun together form the unread
 * input, which the buffer methods copy, move, replace or drop. Once that runs out, reading goes on
 * in the linked parser. GetToken only reads: acting on a token is left to ProcessToken.
 */
#include "CFxExpressionParser.h"

namespace {
// Not owned. Setting it keeps no earlier value, so a caller that nests one dispatch in another has
// to save and restore it.
CFxExpressionParser* g_current = nullptr;

bool IsTextItem(int type) {
    // Only this type is split. A kRtString item counts as a finished token and passes through
    // whole, blanks included.
    return type == OdResBuf::kDxfXdAsciiString;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsLineFeed(char16_t c) {
    return c == u'\n' || c == u'\r';
}

bool Separates(char16_t c, bool whiteSpaceIgnored) {
    return IsLineFeed(c) || (!whiteSpaceIgnored && IsBlank(c));
}

// The length of the macro symbol at position, or 0: ";" (Enter), "\\" (pause), a control pair
// "^X", and "*" (repeat) in front of a control pair.
int MacroSymbolLength(const CFxString& input, int position) {
    const char16_t c = input[position];
    // A "*" is a symbol only before "^", so "*^C" gives "*" and then "^C", while the "*" in "2*3"
    // stays ordinary text.
    const bool pairFollows = position + 1 < input.length() && input[position + 1] == u'^';
    if (c == u';' || c == u'\\' || (c == u'*' && pairFollows))
        return 1;
    // A "^" at the end of the input or before a blank or line feed forms no pair and is read as
    // ordinary text.
    if (c == u'^' && position + 1 < input.length() && !IsBlank(input[position + 1]) &&
        !IsLineFeed(input[position + 1]))
        return 2;
    return 0;
}

// Copies the items from head on into a new chain.
OdResBufPtr CopyChain(const OdResBufPtr& head) {
    OdResBufPtr first;
    OdResBufPtr last;
    for (OdResBufPtr item = head; !item.isNull(); item = item->next()) {
        OdResBufPtr copy = OdResBuf::newRb(item->restype());
        copy->copyFrom(item.get());
        if (last.isNull())
            first = copy;
        else
            last->setNext(copy.get());
        last = copy;
    }
    return first;
}
} // namespace

CFxExpressionParser::CFxExpressionParser(CFxDocument* document, OdResBufPtr chain,
                                         const CFxExpressionParserData* options)
    : m_document(document), m_buffer(chain) {
    ApplyOptions(options);
}

// Deleting the next parser runs this destructor again for the one behind it, so the whole linked
// chain goes with its first parser. A linked parser must therefore not be deleted elsewhere.
CFxExpressionParser::~CFxExpressionParser() {
    if (g_current == this)
        g_current = nullptr;
    delete m_next;
}

void CFxExpressionParser::ApplyOptions(const CFxExpressionParserData* options) {
    if (!options)
        return;
    for (int i = 0; i < CFxExpressionParserData::kSettingCount; ++i) {
        const auto setting = static_cast<CFxExpressionParserData::Setting>(i);
        // Only switches settings on: a zero byte leaves what the parser already has. The
        // default-record byte describes the record and is no parser setting, so it is skipped.
        if (setting != CFxExpressionParserData::kDefaultRecord && options->Get(setting))
            Set(setting, true);
    }
}

void CFxExpressionParser::PrepareStringToParse(const CFxString& text) {
    m_text = text;
    m_position = 0;
    m_inText = true;
    m_emptyTextPending = text.isEmpty();
}

// The read position belongs to the text given to PrepareStringToParse, so input has to be that
// same text. The token is a string item whatever it looks like: "12" stays text.
CFxString CFxExpressionParser::ParseToken(const CFxString& input, OdResBufPtr& token) {
    const CFxString text = ExtractToken(input, m_position, IsWhiteSpaceIgnored(), m_ignoreMacroSymbols,
                                        IsDoubleQuotesIgnored(), true, IsLISPIgnored());
    token = OdResBuf::newRb(OdResBuf::kRtString, text.toOdString());
    return text;
}

void CFxExpressionParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) {
    result = token;
}

bool CFxExpressionParser::PassTokenOn(const OdResBufPtr& token, OdResBufPtr& result) {
    if (m_next) {
        m_next->ProcessToken(token, result);
        return true;
    }
    if (token.isNull() || token->restype() != OdResBuf::kRtString) {
        result = token;
        return true;
    }
    return false;
}

bool CFxExpressionParser::HasOwnInput() const {
    return (m_inText && (m_emptyTextPending || m_position < m_text.length())) || !m_buffer.isNull();
}

bool CFxExpressionParser::IsEmpty() const {
    return !HasOwnInput() && (!m_next || m_next->IsEmpty());
}

bool CFxExpressionParser::GetToken(OdResBufPtr& token) {
    // Loading a text item yields no token by itself, so the loop goes round again to split it.
    for (;;) {
        if (m_inText) {
            if (m_emptyTextPending || m_position < m_text.length()) {
                // Cleared before parsing, so that an empty text gives exactly one empty token.
                m_emptyTextPending = false;
                ParseToken(m_text, token);
                return true;
            }
            m_inText = false;
            m_text.empty();
        }
        if (m_buffer.isNull())
            return m_next && m_next->GetToken(token);
        OdResBufPtr item = m_buffer;
        // The chain moves on before the item is used, so m_buffer holds only items not begun; the
        // pending count and the buffer methods rely on this.
        m_buffer = item->next();
        if (IsTextItem(item->restype())) {
            PrepareStringToParse(CFxString(item->getString()));
            continue;
        }
        // Handed out on its own: the caller may keep it without the rest of the chain.
        token = OdResBuf::newRb(item->restype());
        token->copyFrom(item.get());
        return true;
    }
}

// An empty text may be an Enter or a non-string item; only the return value tells that the input
// has ended.
bool CFxExpressionParser::GetToken(CFxString& token) {
    OdResBufPtr item;
    if (!GetToken(item))
        return false;
    token = item->kind() == OdResBuf::kString ? CFxString(item->getString()) : CFxString();
    return true;
}

int CFxExpressionParser::PendingItemCount() const {
    int count = 0;
    for (const OdResBuf* item = m_buffer.get(); item; item = item->next().get())
        ++count;
    return count;
}

OdResBufPtr CFxExpressionParser::GetBuffer() const {
    // The unread text is linked in front of a copy, so a caller can change the result without
    // touching the parser's own chain.
    OdResBufPtr rest = CopyChain(m_buffer);
    if (m_inText && m_position < m_text.length()) {
        OdResBufPtr line = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, m_text.mid(m_position).toOdString());
        line->setNext(rest.get());
        return line;
    }
    return rest;
}

OdResBufPtr CFxExpressionParser::TakeBuffer() {
    // This reference keeps the items alive when ClearBuffer lets go of the chain below.
    OdResBufPtr rest = m_buffer;
    if (m_inText && m_position < m_text.length()) {
        OdResBufPtr line = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, m_text.mid(m_position).toOdString());
        line->setNext(rest.get());
        rest = line;
    }
    ClearBuffer();
    return rest;
}

void CFxExpressionParser::SetBuffer(OdResBufPtr chain) {
    // The chain parameter holds its own reference, so clearing first is harmless even if it is the
    // parser's present chain. Linked parsers keep their input.
    ClearBuffer();
    m_buffer = chain;
}

void CFxExpressionParser::ClearBuffer() {
    m_buffer = OdResBufPtr();
    m_text.empty();
    m_position = 0;
    m_inText = false;
    m_emptyTextPending = false;
}

void CFxExpressionParser::SetNextParser(CFxExpressionParser* next) {
    if (next == this || next == m_next)
        return;
    // Walks to the end of the links: with A linked to B, adding C to A makes B own C. A null next
    // changes nothing and does not unlink.
    if (m_next)
        m_next->SetNextParser(next);
    else
        m_next = next;
}

CFxExpressionParser* CFxExpressionParser::GetStaticExpressionParser() {
    return g_current;
}

void CFxExpressionParser::SetStaticExpressionParser(CFxExpressionParser* parser) {
    g_current = parser;
}

namespace {

// Reads one token as ExtractToken describes; complete tells whether a separator or a macro symbol
// ended it (false when the input ran out first, also inside open quotes or parentheses), and
// ender is the separator that ended it.
CFxString ReadToken(const CFxString& input, int& position, bool whiteSpaceIgnored, bool macroSymbolsIgnored,
                    bool doubleQuotesIgnored, bool skipLeadingBlanks, bool lispIgnored, bool& complete,
                    char16_t& ender) {
    complete = false;
    ender = 0;
    const int length = input.length();
    if (skipLeadingBlanks && !whiteSpaceIgnored)
        while (position < length && IsBlank(input[position]))
            ++position;
    std::u16string token;
    int depth = 0;
    bool quoted = false;
    // A token that opens with a quote ends at its closing quote when a blank follows, also where
    // blanks belong to the text (a quoted file name followed by more input on the line).
    const bool opensQuoted = position < length && input[position] == u'"' && !doubleQuotesIgnored;
    while (position < length) {
        const char16_t c = input[position];
        if (c == u'"' && !doubleQuotesIgnored && depth == 0) {
            quoted = !quoted;
            ++position;
            if (!quoted && opensQuoted && whiteSpaceIgnored && position < length &&
                IsBlank(input[position])) {
                // With white space ignored, a blank would not end the token below, so the closing
                // quote does it here: "my file" in quotes followed by next gives my file and
                // leaves the position at next.
                complete = true;
                ender = input[position];
                while (position < length && IsBlank(input[position]))
                    ++position;
                return CFxString(token);
            }
            continue;
        }
        if (depth > 0 || quoted) {
            // Inside an expression a string literal keeps its quotes and may hold parentheses.
            if (c == u'"' && depth > 0)
                quoted = !quoted;
            else if (!quoted && c == u'(')
                ++depth;
            else if (!quoted && c == u')')
                --depth;
            token += c;
            ++position;
            continue;
        }
        // Reached only outside quotes and parentheses, so separators within them stay part of the
        // token.
        if (Separates(c, whiteSpaceIgnored)) {
            complete = true;
            ender = c;
            break;
        }
        if (!macroSymbolsIgnored) {
            const int symbol = MacroSymbolLength(input, position);
            if (symbol > 0) {
                // A macro symbol is a token of its own: it ends the token before it.
                if (token.empty()) {
                    token.assign(input.str(), static_cast<std::size_t>(position),
                                 static_cast<std::size_t>(symbol));
                    position += symbol;
                }
                // If a token was already under way, the position stays on the symbol and the next
                // call returns it: "_LINE;" gives "_LINE", then ";".
                complete = true;
                break;
            }
        }
        // Only a parenthesis that opens the token starts an expression; in "a(b c)" the blank
        // still separates.
        if (c == u'(' && !lispIgnored && token.empty()) {
            depth = 1;
            token += c;
            ++position;
            continue;
        }
        token += c;
        ++position;
    }
    // The separator that ended the token, and blanks after it, belong to no token.
    if (position < length && Separates(input[position], whiteSpaceIgnored))
        ++position;
    // For "a  b" the position goes from 1 past both blanks to 3, where the next token starts.
    if (!whiteSpaceIgnored)
        while (position < length && IsBlank(input[position]))
            ++position;
    return CFxString(token);
}

} // namespace

CFxString CFxExpressionParser::ExtractToken(const CFxString& input, int& position, bool whiteSpaceIgnored,
                                            bool macroSymbolsIgnored, bool doubleQuotesIgnored,
                                            bool skipLeadingBlanks, bool lispIgnored) {
    // Not passed on: in a stored text the end of the input ends the last token as well as a
    // separator does.
    bool complete = false;
    char16_t ender = 0;
    return ReadToken(input, position, whiteSpaceIgnored, macroSymbolsIgnored, doubleQuotesIgnored,
                     skipLeadingBlanks, lispIgnored, complete, ender);
}

CFxString CFxExpressionParser::ExtractToken(const CFxString& input, bool whiteSpaceIgnored,
                                            bool macroSymbolsIgnored, bool doubleQuotesIgnored,
                                            bool skipLeadingBlanks, bool lispIgnored) {
    int position = 0;
    bool complete = false;
    char16_t ender = 0;
    const CFxString token = ReadToken(input, position, whiteSpaceIgnored, macroSymbolsIgnored,
                                      doubleQuotesIgnored, skipLeadingBlanks, lispIgnored, complete, ender);
    // "LINE" alone gives an empty text, as more may be typed; "LINE " gives "LINE".
    if (!complete)
        return CFxString();
    // An empty entry (a bare line break, an empty quoted text) is complete too: its separator
    // stands for it.
    return token.isEmpty() ? CFxString(std::u16string(1, ender)) : token;
}

std::deque<CFxString> CFxExpressionParser::SplitTokens(const CFxString& text) {
    std::deque<CFxString> tokens;
    int position = 0;
    if (text.isEmpty())
        tokens.emplace_back();
    // Each call consumes at least one character, so the loop ends. A separator at the very end
    // adds no token: "a b " gives "a" and "b".
    while (position < text.length())
        tokens.push_back(ExtractToken(text, position, false, true, false, true, false));
    return tokens;
}
