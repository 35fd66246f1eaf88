/*
 * Carries out registry scripts, text that describes keys and values under a root, by writing them
 * to the registry or taking them out again. Run drives both directions: Substitute fills in the
 * replacements, Tokenize splits the text, Parser builds a tree of nodes for each root, and
 * RegisterKey or UnregisterKey walks that tree. The whole script is parsed before the registry is
 * opened, so a malformed one changes nothing. Replacements and the per-user setting must be in
 * place before a script is run.
 */
#include "CRegObject.h"

#include "FxRegistry.h"

#include <QList>
#include <QVariant>

#include <atomic>

namespace {

// One setting for the whole process, not one per CRegObject. Run reads it once per script, so all
// roots of a script follow the same choice.
std::atomic<bool> g_perUser{false};

struct Token {
    QString text;
    bool quoted = false;
    // Quoted text never matches, so a key or value whose name is val, Delete or } can still be
    // written by quoting it.
    bool Is(const char* word) const {
        return !quoted && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
};

enum class Flag { None, NoRemove, ForceRemove, Delete };

// A key or a value of the script. The data is a string for type s and an unsigned number for type
// d; on a key it is the key's default value.
struct Node {
    bool isValue = false;
    Flag flag = Flag::None;
    QString name;
    bool hasData = false;
    QVariant data;
    QList<Node> children;
};

struct RootEntry {
    QString path;
    QList<Node> keys;
};

// Braces and = are tokens even without blanks around them: HKCR{ gives HKCR and {. A class id in
// braces must therefore be quoted, or it falls apart into three tokens.
bool Tokenize(const QString& text, QList<Token>& tokens) {
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('=')) {
            tokens.append(Token{QString(c), false});
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            for (++i;; ++i) {
                if (i >= n)
                    return false; // unterminated
                if (text[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the string: 'it''s' gives it's.
                    // Both characters are passed over here, otherwise the second would end the
                    // string.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i];
            }
            tokens.append(Token{value, true});
        } else {
            const int start = i;
            while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('{') &&
                   text[i] != QLatin1Char('}') && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('\''))
                ++i;
            tokens.append(Token{text.mid(start, i - start), false});
        }
    }
    return true;
}

class Parser {
public:
    explicit Parser(const QList<Token>& tokens) : m_tokens(tokens) {}

    // The conditions must stay in this order, since each takes its tokens from where the one
    // before stopped. An empty script succeeds with no roots.
    bool ParseScript(QList<RootEntry>& roots, bool perUser) {
        while (m_pos < m_tokens.size()) {
            RootEntry root;
            if (!RootPath(Next(), perUser, root.path) || !Expect("{") || !ParseList(root.keys, false))
                return false;
            roots.append(root);
        }
        return true;
    }

private:
    static bool RootPath(const Token& token, bool perUser, QString& path) {
        // Only the classes root moves for a per-user registration; keys under HKCU and HKLM go to
        // the same place either way.
        if (token.Is("HKCR") || token.Is("HKEY_CLASSES_ROOT"))
            path = perUser ? QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes")
                           : QStringLiteral("HKEY_CLASSES_ROOT");
        else if (token.Is("HKCU") || token.Is("HKEY_CURRENT_USER"))
            path = QStringLiteral("HKEY_CURRENT_USER");
        else if (token.Is("HKLM") || token.Is("HKEY_LOCAL_MACHINE"))
            path = QStringLiteral("HKEY_LOCAL_MACHINE");
        else
            return false;
        return true;
    }

    // Items up to the closing brace; values are allowed inside keys only.
    bool ParseList(QList<Node>& items, bool valuesAllowed) {
        for (;;) {
            if (m_pos >= m_tokens.size())
                return false;
            if (Peek().Is("}")) {
                ++m_pos;
                return true;
            }
            Node node;
            if (Peek().Is("val")) {
                ++m_pos;
                node.isValue = true;
                if (!valuesAllowed || !Name(node.name) || !Expect("=") || !Data(node))
                    return false;
            } else if (!ParseKey(node)) {
                return false;
            }
            items.append(node);
        }
    }

    bool ParseKey(Node& node) {
        if (Peek().Is("NoRemove"))
            node.flag = Flag::NoRemove;
        else if (Peek().Is("ForceRemove"))
            node.flag = Flag::ForceRemove;
        else if (Peek().Is("Delete"))
            node.flag = Flag::Delete;
        if (node.flag != Flag::None)
            ++m_pos;
        // A key name is a single level, so deeper keys have to be nested in braces and each level
        // carries its own flag.
        if (!Name(node.name) || node.name.contains(QLatin1Char('\\')))
            return false;
        if (m_pos < m_tokens.size() && Peek().Is("=")) {
            ++m_pos;
            if (!Data(node))
                return false;
        }
        if (m_pos < m_tokens.size() && Peek().Is("{")) {
            ++m_pos;
            return ParseList(node.children, true);
        }
        return true;
    }

    bool Name(QString& name) {
        if (m_pos >= m_tokens.size())
            return false;
        const Token& token = Next();
        if (!token.quoted && (token.text == "{" || token.text == "}" || token.text == "="))
            return false;
        name = token.text;
        return !name.isEmpty() || token.quoted;
    }

    bool Data(Node& node) {
        if (m_pos + 1 >= m_tokens.size())
            return false;
        const Token type = Next();
        const Token value = Next();
        if (type.Is("s")) {
            node.data = value.text;
        } else if (type.Is("d")) {
            bool ok = false;
            // Base 0 reads C notation: 16 and 0x10 both give 16, but 010 gives 8. Negative numbers
            // and those above 4294967295 are refused.
            const uint number = value.text.toUInt(&ok, 0);
            if (!ok)
                return false;
            node.data = number;
        } else {
            return false;
        }
        node.hasData = true;
        return true;
    }

    const Token& Peek() const { return m_tokens[m_pos]; }
    const Token& Next() { return m_tokens[m_pos++]; }
    // The token is consumed even when it does not match; callers give up the parse in that case.
    bool Expect(const char* symbol) { return m_pos < m_tokens.size() && Next().Is(symbol); }

    const QList<Token>& m_tokens;
    int m_pos = 0;
};

// Turns a Win32 error code into an HRESULT: 0 becomes S_OK, 5 (access denied) becomes 0x80070005.
HRESULT Check(LONG error) {
    return HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

// Creates the key before its values and subkeys, and stops at the first failure, which is passed
// up through the recursion.
HRESULT RegisterKey(FxRegistry& registry, const QString& parent, const Node& node) {
    const QString path = parent + QLatin1Char('\\') + node.name;
    // ForceRemove empties the key first, so nothing from an earlier registration survives in it.
    // The result is ignored: the key may well not exist yet.
    if (node.flag == Flag::Delete || node.flag == Flag::ForceRemove)
        registry.DeleteKeyTree(path);
    if (node.flag == Flag::Delete)
        return S_OK;
    HRESULT hr = Check(registry.CreateKey(path));
    if (SUCCEEDED(hr) && node.hasData)
        hr = Check(registry.SetValue(path, QString(), node.data));
    for (const Node& child : node.children) {
        if (FAILED(hr))
            break;
        hr = child.isValue ? Check(registry.SetValue(path, child.name, child.data))
                           : RegisterKey(registry, path, child);
    }
    return hr;
}

// Undoes a key as far as its flag allows. Failures are not reported, so one entry that cannot be
// removed does not keep the rest from being tried.
void UnregisterKey(FxRegistry& registry, const QString& parent, const Node& node) {
    const QString path = parent + QLatin1Char('\\') + node.name;
    if (node.flag == Flag::Delete || !registry.KeyExists(path))
        return;
    if (node.flag == Flag::ForceRemove) {
        registry.DeleteKeyTree(path);
        return;
    }
    // Children go before the key itself, because the test at the end must see what is left once
    // they are gone.
    for (const Node& child : node.children) {
        if (child.isValue)
            registry.DeleteValue(path, child.name);
        else
            UnregisterKey(registry, path, child);
    }
    if (node.hasData)
        registry.DeleteValue(path, QString());
    // An unflagged key goes only when nothing remains in it, so entries added by others keep it
    // alive. A NoRemove key stays even when empty, though its listed contents were removed above.
    if (node.flag == Flag::None && registry.SubKeys(path).isEmpty() && registry.ValueNames(path).isEmpty())
        registry.DeleteKeyTree(path);
}

} // namespace

// Set this before running a script, and to the same choice for unregistering as for registering,
// or the HKCR keys are looked for under the other root.
void AtlSetPerUserRegistration(bool perUser) {
    g_perUser = perUser;
}

bool AtlGetPerUserRegistration() {
    return g_perUser;
}

HRESULT CRegObject::AddReplacement(const QString& key, const QString& item) {
    // An empty key could never be used, since %% in a script stands for a percent sign.
    if (key.isEmpty())
        return E_INVALIDARG;
    m_replacements.insert(key.toUpper(), item);
    return S_OK;
}

HRESULT CRegObject::ClearReplacements() {
    m_replacements.clear();
    return S_OK;
}

HRESULT CRegObject::StringRegister(const QString& script) {
    return Run(script, true);
}

HRESULT CRegObject::StringUnregister(const QString& script) {
    return Run(script, false);
}

// With MODULE set to a.exe, '%module%' becomes 'a.exe' and 100%% becomes 100%. Inserted text is
// not searched for further replacements, but it is tokenized later, so one that may hold blanks
// needs quotes around it in the script. An unknown key or an unpaired % fails the whole script.
bool CRegObject::Substitute(const QString& script, QString& out) const {
    out.clear();
    for (int i = 0; i < script.size(); ++i) {
        if (script[i] != QLatin1Char('%')) {
            out += script[i];
            continue;
        }
        const int end = script.indexOf(QLatin1Char('%'), i + 1);
        if (end < 0)
            return false;
        const QString key = script.mid(i + 1, end - i - 1);
        if (key.isEmpty())
            out += QLatin1Char('%');
        else if (m_replacements.contains(key.toUpper()))
            out += m_replacements.value(key.toUpper());
        else
            return false;
        i = end;
    }
    return true;
}

HRESULT CRegObject::Run(const QString& script, bool doRegister) {
    QString text;
    QList<Token> tokens;
    QList<RootEntry> roots;
    if (!Substitute(script, text) || !Tokenize(text, tokens) ||
        !Parser(tokens).ParseScript(roots, AtlGetPerUserRegistration()))
        return DISP_E_EXCEPTION;
    FxRegistry registry;
    if (!registry.IsOpen())
        return E_ACCESSDENIED;
    for (const RootEntry& root : roots) {
        for (const Node& key : root.keys) {
            if (!doRegister) {
                UnregisterKey(registry, root.path, key);
                continue;
            }
            const HRESULT hr = RegisterKey(registry, root.path, key);
            if (FAILED(hr))
                return hr; // nothing is saved
        }
    }
    // Reached when unregistering, or when every key was registered; for unregistering this is the
    // only step after opening whose failure the caller sees.
    return Check(registry.Save());
}
