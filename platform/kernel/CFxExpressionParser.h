#pragma once
// A parser of command input: the items of a result-buffer chain, split into tokens. Text items
// are split at blanks; double quotes group a text with blanks and a parenthesised expression
// stays one token. When its own tokens run out, a parser reads on from the parser linked behind
// it. The user input of a document reads the answers to its requests from its parameter parser.

#include "CFxExpressionParserData.h"
#include "CFxString.h"
#include "OdResBuf.h"

#include <deque>

class CFxDocument;

class CFxExpressionParser {
public:
    CFxExpressionParser(CFxDocument* document, OdResBufPtr chain,
                        const CFxExpressionParserData* options = nullptr);
    virtual ~CFxExpressionParser();
    CFxExpressionParser(const CFxExpressionParser&) = delete;
    CFxExpressionParser& operator=(const CFxExpressionParser&) = delete;

    // The next token of this parser or, once it has none, of the linked ones; false when all
    // are exhausted.
    virtual bool GetToken(CFxString& token);
    bool HasToken() const;

    CFxDocument* GetDocument() const { return m_document; }
    // The parser read after this one; not owned.
    void SetNextParser(CFxExpressionParser* next) { m_next = next; }
    CFxExpressionParser* GetNextParser() const { return m_next; }

    const CFxExpressionParserData& GetSettings() const { return m_settings; }
    bool IsHistoryDisabled() const { return m_settings.Get(CFxExpressionParserData::kDisableHistory); }
    bool IsCommandOutputSuppressed() const {
        return m_settings.Get(CFxExpressionParserData::kSuppressCommandOutput);
    }

    // Splits one line of text into tokens as the parser does.
    static std::deque<CFxString> SplitTokens(const CFxString& text);

private:
    CFxDocument* m_document;
    CFxExpressionParserData m_settings;
    std::deque<CFxString> m_tokens;
    CFxExpressionParser* m_next = nullptr;
};
