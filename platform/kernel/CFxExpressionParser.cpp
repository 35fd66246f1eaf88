#include "CFxExpressionParser.h"

#include <QString>

namespace {
const int kRTSTR = 5005;
const int kLineItem = 1000;
} // namespace

CFxExpressionParser::CFxExpressionParser(CFxDocument* document, OdResBufPtr chain,
                                         const CFxExpressionParserData* options)
    : m_document(document) {
    if (options) {
        for (int i = 0; i < CFxExpressionParserData::kSettingCount; ++i) {
            const auto setting = static_cast<CFxExpressionParserData::Setting>(i);
            if (options->Get(setting))
                m_settings.Set(setting, true);
        }
    }
    for (OdResBufPtr item = chain; item; item = item->next()) {
        if (item->restype() != kRTSTR && item->restype() != kLineItem)
            continue;
        for (CFxString& token : SplitTokens(CFxString(item->getString())))
            m_tokens.push_back(std::move(token));
    }
}

CFxExpressionParser::~CFxExpressionParser() = default;

bool CFxExpressionParser::GetToken(CFxString& token) {
    if (!m_tokens.empty()) {
        token = m_tokens.front();
        m_tokens.pop_front();
        return true;
    }
    return m_next && m_next->GetToken(token);
}

bool CFxExpressionParser::HasToken() const {
    return !m_tokens.empty() || (m_next && m_next->HasToken());
}

std::deque<CFxString> CFxExpressionParser::SplitTokens(const CFxString& text) {
    const QString s = text.toQString();
    std::deque<CFxString> tokens;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : s) {
        if (c == '"' && depth == 0) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && depth > 0)
            --depth;
        if (!quoted && depth == 0 && (c == ' ' || c == '\n' || c == '\t')) {
            if (!current.isEmpty())
                tokens.emplace_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.isEmpty())
        tokens.emplace_back(current);
    return tokens;
}
