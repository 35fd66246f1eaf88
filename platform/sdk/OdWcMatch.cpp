/*
 * Matches a whole string against a wildcard pattern made of comma-separated alternatives. Match
 * splits the pattern, strips a leading "~" that negates an alternative, turns the rest into tokens
 * and runs them over the text; the first alternative that holds decides. Matching works on single
 * UTF-16 units, so a surrogate pair takes two "?". Letter tests and case folding use the C
 * library's wide-character functions and so follow the current C locale.
 */
#include "OdWcMatch.h"

#include <cwctype>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class TokenKind { Star, Any, Digit, Alpha, NotAlnum, Literal, Set };

// One pattern element. ch counts for Literal; negated and ranges count for Set, where a single
// character is a range with equal ends.
struct Token {
    TokenKind kind = TokenKind::Literal;
    char16_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;
};

char16_t Fold(char16_t c, bool noCase) {
    return noCase ? static_cast<char16_t>(std::towupper(static_cast<wint_t>(c))) : c;
}

// Parses a bracket set starting after "[". Returns false when no "]" closes it.
bool ParseSet(const std::u16string& p, std::size_t& i, Token& token) {
    std::size_t j = i;
    token.kind = TokenKind::Set;
    // "~" negates only when something other than "]" follows it; "[~]" is a set holding the tilde
    // itself.
    if (j < p.size() && p[j] == u'~' && j + 1 < p.size() && p[j + 1] != u']') {
        token.negated = true;
        ++j;
    }
    bool first = true;
    // A "]" in first place is a member, not the end, so "[]a]" matches "]" or "a".
    while (j < p.size() && (first || p[j] != u']')) {
        first = false;
        char16_t low = p[j];
        if (low == u'`' && j + 1 < p.size())
            low = p[++j];
        char16_t high = low;
        // A "-" right before the closing bracket is a plain member: "[a-]" holds "a" and "-". A
        // range with its ends reversed matches nothing.
        if (j + 2 < p.size() && p[j + 1] == u'-' && p[j + 2] != u']') {
            j += 2;
            high = p[j];
            if (high == u'`' && j + 1 < p.size())
                high = p[++j];
        }
        token.ranges.emplace_back(low, high);
        ++j;
    }
    if (j >= p.size())
        return false;
    i = j + 1;
    return true;
}

std::vector<Token> Tokenize(const std::u16string& p) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size();) {
        Token token;
        const char16_t c = p[i++];
        switch (c) {
        case u'*':
            token.kind = TokenKind::Star;
            break;
        case u'?':
            token.kind = TokenKind::Any;
            break;
        case u'#':
            token.kind = TokenKind::Digit;
            break;
        case u'@':
            token.kind = TokenKind::Alpha;
            break;
        case u'.':
            token.kind = TokenKind::NotAlnum;
            break;
        case u'[':
            if (!ParseSet(p, i, token)) {
                // ParseSet may already have changed the kind and added ranges, so the token starts
                // afresh.
                token = Token();
                token.ch = c; // an unclosed bracket stands for itself
            }
            break;
        case u'`':
            // The backquote makes the next character literal; at the end of the pattern it stands
            // for itself.
            token.ch = i < p.size() ? p[i++] : c;
            break;
        default:
            token.ch = c;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool InRanges(const Token& token, char16_t c, bool noCase) {
    for (const auto& range : token.ranges) {
        if (c >= range.first && c <= range.second)
            return true;
        // The range ends are not folded, since that could reverse a range: "[_-z]" would run from
        // "_" (0x5F) to "Z" (0x5A). Instead both cases of the character are tried.
        if (noCase) {
            const char16_t upper = Fold(c, true);
            const char16_t lower = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
            if ((upper >= range.first && upper <= range.second) ||
                (lower >= range.first && lower <= range.second))
                return true;
        }
    }
    return false;
}

bool MatchesOne(const Token& token, char16_t c, bool noCase) {
    const wint_t w = static_cast<wint_t>(c);
    switch (token.kind) {
    case TokenKind::Any:
        return true;
    case TokenKind::Digit:
        return c >= u'0' && c <= u'9';
    case TokenKind::Alpha:
        return std::iswalpha(w) != 0;
    case TokenKind::NotAlnum:
        return std::iswalnum(w) == 0;
    case TokenKind::Literal:
        return Fold(token.ch, noCase) == Fold(c, noCase);
    case TokenKind::Set:
        return InRanges(token, c, noCase) != token.negated;
    // MatchTokens handles stars before it calls this function.
    case TokenKind::Star:
        break;
    }
    return false;
}

// Every token but "*" takes one character, so the last star is the only backtracking point.
bool MatchTokens(const std::vector<Token>& tokens, const std::u16string& s, bool noCase) {
    std::size_t t = 0, i = 0, starToken = std::string::npos, starText = 0;
    while (i < s.size()) {
        if (t < tokens.size() && tokens[t].kind == TokenKind::Star) {
            starToken = t++;
            starText = i;
        } else if (t < tokens.size() && MatchesOne(tokens[t], s[i], noCase)) {
            ++t;
            ++i;
        } else if (starToken != std::string::npos) {
            // Lets the star take one more character and retries what follows it. With "*ab" on
            // "aab", "b" fails at the second "a", so matching restarts there and succeeds.
            t = starToken + 1;
            i = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over can match nothing, so "a*" accepts "a". Other tokens left over mean the text
    // was too short.
    while (t < tokens.size() && tokens[t].kind == TokenKind::Star)
        ++t;
    return t == tokens.size();
}

// Splits at the commas that are neither escaped nor inside a bracket set.
std::vector<std::u16string> Alternatives(const std::u16string& p) {
    std::vector<std::u16string> parts(1);
    bool inSet = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char16_t c = p[i];
        if (c == u'`' && i + 1 < p.size()) {
            // The backquote is kept because Tokenize has to see the escape again.
            parts.back() += c;
            parts.back() += p[++i];
            continue;
        }
        if (c == u'[' && !inSet)
            inSet = p.find(u']', i + 1) != std::u16string::npos;
        else if (c == u']' && inSet)
            inSet = false;
        if (c == u',' && !inSet)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool Match(const OdString& string, const OdString& pattern, bool noCase) {
    const std::u16string s(string.c_str(), static_cast<std::size_t>(string.getLength()));
    for (std::u16string alternative : Alternatives(std::u16string(pattern.c_str(), pattern.getLength()))) {
        // Tested before tokenizing, so an escaped tilde, which starts with a backquote, does not
        // negate. A lone "~" negates the empty pattern and thus accepts any text that is not
        // empty.
        const bool negated = !alternative.empty() && alternative[0] == u'~';
        if (negated)
            alternative.erase(0, 1);
        if (MatchTokens(Tokenize(alternative), s, noCase) != negated)
            return true;
    }
    return false;
}

} // namespace

bool odutWcMatch(const OdString& string, const OdString& pattern) {
    return Match(string, pattern, false);
}

bool odutWcMatchNoCase(const OdString& string, const OdString& pattern) {
    return Match(string, pattern, true);
}
