#pragma once
// The parser that feeds a document's input requests, set for a span and given back afterwards.

#include "CFxCommandParser.h"
#include "CFxDocument.h"
#include "CFxInputPointManager.h"

#include <memory>

// The parameter parser of the document's user input for the span of a dispatch: the dispatching
// parser feeds the requests of what it runs; the previous one comes back afterwards.
class FxParameterParserScope {
public:
    FxParameterParserScope(CFxDocument* document, CFxExpressionParser* parser)
        : m_points(document ? document->GetFxInputPointManager() : nullptr) {
        if (m_points) {
            m_saved = m_points->GetParameterParser();
            m_points->SetParameterParser(parser);
        }
    }
    ~FxParameterParserScope() { Restore(); }
    void Restore() {
        if (m_points)
            m_points->SetParameterParser(m_saved);
        m_points = nullptr;
    }
    FxParameterParserScope(const FxParameterParserScope&) = delete;
    FxParameterParserScope& operator=(const FxParameterParserScope&) = delete;

private:
    CFxInputPointManager* m_points;
    CFxExpressionParser* m_saved = nullptr;
};

// A request made outside any command (another program asks for a point, say) has no parser to
// read typed entries from; this gives it an empty one for its span, to which the command line
// hands what the user types. Inside a command the command's parser stays.
class FxRequestParserScope {
public:
    // Outside a command the idle prompt goes to the history first, so that the request's prompt
    // starts a line of its own; the idle prompt comes back when the request ends.
    explicit FxRequestParserScope(CFxDocument* document);
    ~FxRequestParserScope();
    FxRequestParserScope(const FxRequestParserScope&) = delete;
    FxRequestParserScope& operator=(const FxRequestParserScope&) = delete;

private:
    CFxDocument* m_document = nullptr;
    std::unique_ptr<CFxCommandParser> m_parser;
    std::unique_ptr<FxParameterParserScope> m_scope;
};
