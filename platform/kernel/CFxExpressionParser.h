#pragma once
// The base of the parsers of command input. A parser runs over a result-buffer chain on one
// document: text items are split into tokens by the derived parser's ParseToken, other items are
// handed out as they are. It carries the settings that a caller's options record switches on, a
// link to a next parser that reads on once this one has no input left, and the process-wide
// current parser, which names the parser whose token is being dispatched.

#include "CFxExpressionParserData.h"
#include "CFxString.h"
#include "OdResBuf.h"

#include <deque>

class CFxDocument;

class CFxExpressionParser {
public:
    CFxExpressionParser(CFxDocument* document, OdResBufPtr chain,
                        const CFxExpressionParserData* options = nullptr);
    // Clears the current parser when it still names this one; deletes the linked next parser.
    virtual ~CFxExpressionParser();
    CFxExpressionParser(const CFxExpressionParser&) = delete;
    CFxExpressionParser& operator=(const CFxExpressionParser&) = delete;

    // Starts splitting a text item; the next ParseToken calls read from it.
    virtual void PrepareStringToParse(const CFxString& text);
    // Extracts the next token of the text being parsed into token (an RTSTR item); returns its text.
    virtual CFxString ParseToken(const CFxString& input, OdResBufPtr& token);
    // Acts on one token; the base makes the token the result.
    virtual void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result);
    // True when neither this parser nor the parsers linked behind it have input left.
    virtual bool IsEmpty() const;

    // The next token of this parser or, once it has none, of the linked parsers; false when all are
    // exhausted.
    bool GetToken(OdResBufPtr& token);
    // The same, as text: a non-string item gives an empty text.
    bool GetToken(CFxString& token);
    bool HasToken() const { return !IsEmpty(); }

    CFxDocument* GetFxDocument() const { return m_document; }
    CFxDocument* GetDocument() const { return m_document; }

    // The input not read yet: the rest of the text being split (as a line item), then the items
    // after it. A copy; the parser keeps its own.
    OdResBufPtr GetBuffer() const;
    // The input not read yet, moved out of the parser: the items are handed over as they are, so
    // that passing a long rest on costs no copy. The parser is left empty.
    OdResBufPtr TakeBuffer();
    // Replaces the input not read yet.
    void SetBuffer(OdResBufPtr chain);
    // Drops the input not read yet.
    void ClearBuffer();
    // The items not begun yet: the item whose text is being split is not counted.
    int PendingItemCount() const;

    // The parser read after this one, owned by it. A second link is appended behind the first, so
    // that input handed over twice is read in order.
    void SetNextParser(CFxExpressionParser* next);
    CFxExpressionParser* GetNextParser() const { return m_next; }

    // The parser whose token is being dispatched now, or null.
    static CFxExpressionParser* GetStaticExpressionParser();
    static void SetStaticExpressionParser(CFxExpressionParser* parser);

    // Settings. A setter switches its setting on (or off with false).
    void SuppressSystemOutput(bool on = true) { Set(CFxExpressionParserData::kSuppressSystemOutput, on); }
    void SuppressCommandOutput(bool on = true) { Set(CFxExpressionParserData::kSuppressCommandOutput, on); }
    void SuppressCommandNames(bool on = true) { Set(CFxExpressionParserData::kSuppressCommandNames, on); }
    void SetIgnoreLISP(bool on = true) { Set(CFxExpressionParserData::kIgnoreLisp, on); }
    void DisableHistory(bool on = true) { Set(CFxExpressionParserData::kDisableHistory, on); }
    void ProhibitSelectionSetModifications(bool on = true) {
        Set(CFxExpressionParserData::kProhibitSelectionSetModifications, on);
    }
    void SetIgnoreDoubleQuotes(bool on = true) { Set(CFxExpressionParserData::kIgnoreDoubleQuotes, on); }
    void SetUserInput(bool on = true) { Set(CFxExpressionParserData::kUserInput, on); }
    void SetUCS(bool on = true) { Set(CFxExpressionParserData::kUCS, on); }
    void SetLispResultWanted(bool on = true) { Set(CFxExpressionParserData::kLispResultWanted, on); }
    void SetIgnoreWhiteSpace(bool on = true) { Set(CFxExpressionParserData::kIgnoreWhiteSpace, on); }
    void SetSmartViewModification(bool on = true) {
        Set(CFxExpressionParserData::kSmartViewModification, on);
    }
    void SetIgnoreMacroSymbols(bool on) { m_ignoreMacroSymbols = on; }
    // Switches on every setting whose byte is set in the record (a null record switches none).
    void ApplyOptions(const CFxExpressionParserData* options);

    bool IsSystemOutputSuppressed() const { return Get(CFxExpressionParserData::kSuppressSystemOutput); }
    bool IsCommandOutputSuppressed() const { return Get(CFxExpressionParserData::kSuppressCommandOutput); }
    bool IsCommandNamesSuppressed() const { return Get(CFxExpressionParserData::kSuppressCommandNames); }
    bool IsLISPIgnored() const { return Get(CFxExpressionParserData::kIgnoreLisp); }
    bool IsHistoryDisabled() const { return Get(CFxExpressionParserData::kDisableHistory); }
    bool IsSelectionSetModificationProhibited() const {
        return Get(CFxExpressionParserData::kProhibitSelectionSetModifications);
    }
    bool IsDoubleQuotesIgnored() const { return Get(CFxExpressionParserData::kIgnoreDoubleQuotes); }
    bool IsUserInput() const { return Get(CFxExpressionParserData::kUserInput); }
    bool IsUCS() const { return Get(CFxExpressionParserData::kUCS); }
    bool IsLispResultWanted() const { return Get(CFxExpressionParserData::kLispResultWanted); }
    bool IsWhiteSpaceIgnored() const { return Get(CFxExpressionParserData::kIgnoreWhiteSpace); }
    bool IsSmartViewModification() const { return Get(CFxExpressionParserData::kSmartViewModification); }
    bool IsMacroSymbolsIgnored() const { return m_ignoreMacroSymbols; }
    const CFxExpressionParserData& GetSettings() const { return m_settings; }

    // The tokenizer. Reads one token of input from position on and moves position past it and
    // past the blanks that follow. Blanks and line feeds separate tokens unless white space is
    // ignored (then only line feeds do); a double-quoted run is kept together without its quotes
    // unless double quotes are ignored; a balanced parenthesised expression is one token (a LISP
    // expression) unless LISP is ignored. With macro symbols, ";", "\\", each control pair "^X"
    // and a "*" in front of one are tokens of their own ("^C^C_LINE;" gives "^C", "^C", "_LINE",
    // ";").
    // skipLeadingBlanks drops blanks before the token.
    static CFxString ExtractToken(const CFxString& input, int& position, bool whiteSpaceIgnored,
                                  bool macroSymbolsIgnored, bool doubleQuotesIgnored, bool skipLeadingBlanks,
                                  bool lispIgnored);
    // The first token of a typed entry once it is complete, that is ended by a separator or a
    // macro symbol; empty while the entry still grows (no separator yet, or open quotes or
    // parentheses). An empty complete token, such as a bare line break, gives its separator.
    static CFxString ExtractToken(const CFxString& input, bool whiteSpaceIgnored, bool macroSymbolsIgnored,
                                  bool doubleQuotesIgnored, bool skipLeadingBlanks, bool lispIgnored);
    // Splits a whole line with the default settings.
    static std::deque<CFxString> SplitTokens(const CFxString& text);

protected:
    // The read position in the text being parsed; ParseToken moves it.
    int& ParsePosition() { return m_position; }
    // What a parser that acts on text tokens does first: a linked parser behind it takes the token,
    // else a token that is no text item becomes the result. True when the token was handled so.
    bool PassTokenOn(const OdResBufPtr& token, OdResBufPtr& result);

private:
    bool Get(CFxExpressionParserData::Setting setting) const { return m_settings.Get(setting); }
    void Set(CFxExpressionParserData::Setting setting, bool on) { m_settings.Set(setting, on); }
    bool HasOwnInput() const;

    CFxDocument* m_document;
    OdResBufPtr m_buffer;
    CFxString m_text;
    int m_position = 0;
    bool m_inText = false;
    // An empty text item still gives one (empty) token: an Enter.
    bool m_emptyTextPending = false;
    bool m_ignoreMacroSymbols = true;
    CFxExpressionParserData m_settings;
    CFxExpressionParser* m_next = nullptr;
};
