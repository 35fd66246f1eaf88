/*
 * Turns dialog definition text into a map of finished tile trees in two passes. ReadRaw runs a
 * Parser over a Lexer for each file, follows the includes recursively and merges the result into
 * one map of raw definitions, where a tile's type may still name another definition. One Resolver
 * then replaces those names until only built-in types are left. Merging must be complete before
 * resolving starts, because a definition may use one that stands later or in another file. An
 * error anywhere fails the whole read, and text length, file count, nesting and tile count are
 * bounded.
 */
#include "FxDclReader.h"

#include <QSet>

namespace {

const QSet<QString>& BuiltinTypes() {
    static const QSet<QString> types{"dialog",     "row",      "column", "boxed_row", "boxed_column",
                                     "button",     "edit_box", "toggle", "text",      "list_box",
                                     "popup_list", "image",    "spacer", "ok_cancel", "ok_only"};
    return types;
}

// The text has its quotes removed and escapes undone, so width = 12 and width = "12" end up as the
// same attribute value.
struct Token {
    enum Kind { kEnd, kName, kString, kNumber, kSymbol } kind = kEnd;
    QString text;
};

// Holds a reference to the text, which must therefore outlive the lexer and the parser that owns
// it.
class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    Token Next() {
        SkipBlanks();
        Token token;
        // At the end each further call gives kEnd again, so the parser may keep asking.
        if (m_at >= m_text.size())
            return token;
        const QChar c = m_text.at(m_at);
        // The @ counts as a letter so that @include arrives as one name.
        if (c.isLetter() || c == '_' || c == '@') {
            token.kind = Token::kName;
            while (m_at < m_text.size() &&
                   (m_text.at(m_at).isLetterOrNumber() || m_text.at(m_at) == '_' || m_text.at(m_at) == '@'))
                token.text += m_text.at(m_at++);
        } else if (c.isDigit() || c == '-' || c == '+' || c == '.') {
            // Takes the whole run of such characters, as in 1e-3, without checking its form or
            // converting it.
            token.kind = Token::kNumber;
            while (m_at < m_text.size() &&
                   (m_text.at(m_at).isDigit() || QString("+-.eE").contains(m_text.at(m_at))))
                token.text += m_text.at(m_at++);
        } else if (c == '"') {
            token.kind = Token::kString;
            ++m_at;
            while (m_at < m_text.size() && m_text.at(m_at) != '"') {
                QChar ch = m_text.at(m_at++);
                // The character after a backslash is taken along, so an escaped quote does not end
                // the string. Apart from n and t, it stands for itself.
                if (ch == '\\' && m_at < m_text.size()) {
                    const QChar escaped = m_text.at(m_at++);
                    ch = escaped == 'n' ? QChar('\n') : escaped == 't' ? QChar('\t') : escaped;
                }
                token.text += ch;
            }
            // The string ran to the end of the text. Only a flag is set here; Parser::Advance
            // makes an error of it.
            if (m_at >= m_text.size())
                m_error = true;
            ++m_at;
        } else {
            token.kind = Token::kSymbol;
            token.text = c;
            ++m_at;
        }
        return token;
    }
    bool Failed() const { return m_error; }

private:
    void SkipBlanks() {
        while (m_at < m_text.size()) {
            if (m_text.at(m_at).isSpace()) {
                ++m_at;
            } else if (m_text.midRef(m_at, 2) == QLatin1String("//")) {
                while (m_at < m_text.size() && m_text.at(m_at) != '\n')
                    ++m_at;
            } else if (m_text.midRef(m_at, 2) == QLatin1String("/*")) {
                // A block comment without an end takes in the rest of the text.
                const int end = m_text.indexOf(QLatin1String("*/"), m_at + 2);
                m_at = end < 0 ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    const QString& m_text;
    int m_at = 0;
    bool m_error = false;
};

// Recursive descent with one token of lookahead. m_token is the next token not yet used; the
// constructor loads the first, and a parsing method that succeeds leaves it just after what it has
// read.
class Parser {
public:
    explicit Parser(const QString& text) : m_lexer(text) { Advance(); }

    // Reads a run of "name : type { body }". Includes are only collected, for ReadRaw to follow. A
    // name defined twice in one file keeps the later definition.
    bool ParseFile(QMap<QString, FxDclTile>& raw) {
        while (m_token.kind != Token::kEnd) {
            if (m_token.kind == Token::kName && m_token.text == QLatin1String("@include")) {
                Advance();
                if (m_token.kind == Token::kString) {
                    includes << m_token.text;
                    Advance();
                }
                continue;
            }
            if (m_token.kind != Token::kName)
                return Fail(QStringLiteral("a definition name expected"));
            const QString name = m_token.text;
            Advance();
            if (!Expect(":"))
                return false;
            FxDclTile tile;
            if (!ParseTile(tile, 0))
                return false;
            raw.insert(name, tile);
        }
        // An unclosed string in a last @include line ends the loop without a failed check, so the
        // recorded error has to be asked for here.
        return error.isEmpty();
    }
    QString error;
    // The names of the @include lines, in their order.
    QStringList includes;

private:
    // After the colon: "type { body }".
    bool ParseTile(FxDclTile& tile, int depth) {
        // Bounds the recursion, so that deeply nested text gives an error and does not exhaust the
        // stack.
        if (depth > FxDclReader::kMaxDepth)
            return Fail(QStringLiteral("tiles are nested too deep"));
        if (m_token.kind != Token::kName)
            return Fail(QStringLiteral("a tile type expected"));
        tile.type = m_token.text;
        Advance();
        // A tile without a body, as in ": spacer;".
        if (IsSymbol(";")) {
            Advance();
            return true;
        }
        if (!Expect("{"))
            return false;
        while (!IsSymbol("}")) {
            if (m_token.kind == Token::kEnd)
                return Fail(QStringLiteral("a closing brace expected"));
            if (IsSymbol(":")) {
                Advance();
                FxDclTile child;
                if (!ParseTile(child, depth + 1))
                    return false;
                tile.children.push_back(child);
                continue;
            }
            if (m_token.kind != Token::kName)
                return Fail(QStringLiteral("an attribute or tile expected"));
            const QString name = m_token.text;
            Advance();
            // The token after the name decides: a semicolon makes it a child tile without
            // attributes, as in "ok_cancel;", and an equals sign makes it an attribute.
            if (IsSymbol(";")) {
                Advance();
                FxDclTile child;
                child.type = name;
                tile.children.push_back(child);
                continue;
            }
            if (!Expect("="))
                return false;
            // A name, number or string will do, so true needs no quotes.
            if (m_token.kind == Token::kEnd || m_token.kind == Token::kSymbol)
                return Fail(QStringLiteral("a value expected for %1").arg(name));
            tile.attributes.insert(name, m_token.text);
            Advance();
            if (!Expect(";"))
                return false;
        }
        Advance();
        if (IsSymbol(";"))
            Advance();
        return true;
    }

    bool IsSymbol(const char* symbol) const {
        return m_token.kind == Token::kSymbol && m_token.text == QLatin1String(symbol);
    }
    bool Expect(const char* symbol) {
        if (!IsSymbol(symbol))
            return Fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(symbol)));
        Advance();
        return true;
    }
    void Advance() {
        m_token = m_lexer.Next();
        if (m_lexer.Failed() && error.isEmpty())
            error = QStringLiteral("a string is not closed");
    }
    // Keeps the first reason, since later ones tend to follow from it, and returns false so that
    // callers can return the call itself. A missing equals sign may read: "=" expected before "}".
    bool Fail(const QString& reason) {
        if (error.isEmpty())
            error =
                reason + (m_token.kind == Token::kEnd ? QStringLiteral(" at the end")
                                                      : QStringLiteral(" before \"%1\"").arg(m_token.text));
        return false;
    }

    Lexer m_lexer;
    Token m_token;
};

FxDclTile Button(const QString& key, const QString& label, const QString& flag) {
    FxDclTile button;
    button.type = QStringLiteral("button");
    button.attributes.insert(QStringLiteral("key"), key);
    button.attributes.insert(QStringLiteral("label"), label);
    button.attributes.insert(flag, QStringLiteral("true"));
    return button;
}

// Resolves tiles to built-in ones: a tile's prototype is applied, down to built-in types; the
// tile's own attributes win, and its own children follow the prototype's. Definitions that use
// each other in layers multiply: each resolved tile counts against one budget for the whole
// file, so that a few hundred bytes cannot expand into millions of tiles.
class Resolver {
public:
    explicit Resolver(const QMap<QString, FxDclTile>& raw) : m_raw(raw) {}

    // The tile into out; a new tile counts against the budget, a prototype applied to it does not.
    bool Resolve(const FxDclTile& tile, int depth, FxDclTile& out, bool newTile = true) {
        // Definitions such as a : b and b : a never reach a built-in type; this limit is what ends
        // them.
        if (depth > FxDclReader::kMaxDepth) {
            error =
                QStringLiteral("the prototypes of %1 refer to each other or nest too deep").arg(tile.type);
            return false;
        }
        // If 20 layers each used the next one twice, a single definition would grow to 2^20, about
        // a million, tiles. Children of a prototype count at each use, as they are resolved anew.
        if (newTile && ++m_tiles > FxDclReader::kMaxTiles) {
            error =
                QStringLiteral("the definitions expand to more than %1 tiles").arg(FxDclReader::kMaxTiles);
            return false;
        }
        if (tile.type == QLatin1String("ok_cancel") || tile.type == QLatin1String("ok_only")) {
            out.type = QStringLiteral("row");
            out.children.push_back(
                Button(QStringLiteral("accept"), QStringLiteral("OK"), QStringLiteral("is_default")));
            if (tile.type == QLatin1String("ok_cancel"))
                out.children.push_back(
                    Button(QStringLiteral("cancel"), QStringLiteral("Cancel"), QStringLiteral("is_cancel")));
            return true;
        }
        // Built-in names come first, so a file's own definition called button does not change what
        // button means to other tiles.
        if (BuiltinTypes().contains(tile.type)) {
            out.type = tile.type;
            out.attributes = tile.attributes;
        } else {
            const auto prototype = m_raw.find(tile.type);
            if (prototype == m_raw.end()) {
                error = QStringLiteral("unknown tile type %1").arg(tile.type);
                return false;
            }
            // The prototype is written straight into out and the tile's attributes go over it. If
            // base is a button with label A and width 9, a base tile with label B becomes a button
            // with label B and width 9.
            if (!Resolve(*prototype, depth + 1, out, false))
                return false;
            for (auto it = tile.attributes.begin(); it != tile.attributes.end(); ++it)
                out.attributes.insert(it.key(), it.value());
        }
        for (const FxDclTile& child : tile.children) {
            FxDclTile resolved;
            if (!Resolve(child, depth + 1, resolved))
                return false;
            out.children.push_back(resolved);
        }
        return true;
    }

    QString error;

private:
    const QMap<QString, FxDclTile>& m_raw;
    int m_tiles = 0;
};

} // namespace

// Parses the text and the files it includes into raw definitions: an included file's definitions
// serve as prototypes, the including file's own win. A file already read is not read again, so
// that files including each other end; the count of files is bounded.
bool FxDclReader::ReadRaw(const QString& text, const QString& from, QMap<QString, FxDclTile>& raw,
                          QSet<QString>& visited, QString& error) {
    if (text.size() > kMaxTextLength) {
        error = QStringLiteral("the file is too large");
        return false;
    }
    Parser parser(text);
    // Held apart until the includes are merged, so that these definitions can go over included
    // ones of the same name.
    QMap<QString, FxDclTile> own;
    if (!parser.ParseFile(own)) {
        error = parser.error;
        return false;
    }
    for (const QString& name : parser.includes) {
        // Without an include callback the @include lines are passed over.
        if (!m_include)
            continue;
        QString included, resolved;
        // The file is read before the visited check because its resolved name is known only
        // afterwards.
        if (!m_include(name, from, included, resolved, error))
            return false;
        if (visited.contains(resolved))
            continue;
        // The set already holds the main file, so the message gives one less than the limit.
        if (visited.size() >= kMaxFiles) {
            error = QStringLiteral("more than %1 included files").arg(kMaxFiles - 1);
            return false;
        }
        visited.insert(resolved);
        // Each level puts its file in front: when b includes c, an error in c reaches the main
        // file as "in b: in c: ...".
        if (!ReadRaw(included, resolved, raw, visited, error)) {
            error = QStringLiteral("in %1: %2").arg(resolved, error);
            return false;
        }
    }
    // If two includes define x, the later one replaces the earlier, and an x of this file then
    // replaces both.
    for (auto it = own.begin(); it != own.end(); ++it)
        raw.insert(it.key(), it.value());
    return true;
}

bool FxDclReader::Read(const QString& text, QMap<QString, FxDclTile>& definitions, QString& error,
                       const QString& name) {
    definitions.clear();
    QMap<QString, FxDclTile> raw;
    QSet<QString> visited{name};
    if (!ReadRaw(text, name, raw, visited, error))
        return false;
    // One resolver serves the whole map, which makes the tile budget common to all definitions.
    // Prototypes are resolved as well, so an unknown type fails the file even in a definition that
    // no dialog uses.
    Resolver resolver(raw);
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        FxDclTile resolved;
        if (!resolver.Resolve(it.value(), 0, resolved)) {
            error = resolver.error;
            // Drops what was resolved so far, so a failed read leaves no partial result.
            definitions.clear();
            return false;
        }
        definitions.insert(it.key(), resolved);
    }
    return true;
}
