#include "CFxUserIOImpl.h"

#include "CFxExpressionParser.h"
#include "CFxInputContextReactor.h"
#include "CFxSystemServices.h"
#include "OdEdCancel.h"

#include <algorithm>

namespace {
const int kRTNORM = 5100;
const int kRTCAN = -5002;

} // namespace

CFxUserIOImpl::CFxUserIOImpl(CFxDocument* document) : m_document(document), m_pointManager(document) {
    m_contexts.emplace_back();
}

CFxUserIOImpl::~CFxUserIOImpl() {
    m_contexts.clear();
}

void CFxUserIOImpl::AddTracker(CFxTracker* tracker) {
    m_pointManager.AddTracker(tracker);
}

void CFxUserIOImpl::RemoveTracker(CFxTracker* tracker) {
    m_pointManager.RemoveTracker(tracker);
}

void CFxUserIOImpl::AddInputContextReactor(CFxInputContextReactor* reactor) {
    m_pointManager.AddInputContextReactor(reactor);
}

void CFxUserIOImpl::RemoveInputContextReactor(CFxInputContextReactor* reactor) {
    m_pointManager.RemoveInputContextReactor(reactor);
}

// A copy is walked, so that a reactor may remove itself.
void CFxUserIOImpl::FireBeginQuiescentState() {
    const auto reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        reactor->BeginQuiescentState(this);
}

void CFxUserIOImpl::FireEndQuiescentState() {
    const auto reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        reactor->EndQuiescentState(this);
}

bool CFxUserIOImpl::IsHistoryDisabled() const {
    const CFxExpressionParser* parser = GetParameterParser();
    return parser && parser->IsHistoryDisabled();
}

void CFxUserIOImpl::SetKeywordLists(int options, const std::vector<CFxString>& global,
                                    const std::vector<CFxString>& local) {
    m_nextOptions = options;
    m_nextGlobalKeywords = global;
    m_nextLocalKeywords = local;
}

OdString CFxUserIOImpl::getString(const OdString& prompt, int options, const OdString& defaultValue) {
    CFxUserIOContext context;
    context.prompt = CFxString(prompt);
    context.inputOptions = m_nextOptions;
    context.globalKeywords.swap(m_nextGlobalKeywords);
    context.localKeywords.swap(m_nextLocalKeywords);
    m_nextOptions = 0;
    m_contexts.push_back(context);
    struct PopContext {
        std::vector<CFxUserIOContext>& contexts;
        ~PopContext() { contexts.pop_back(); }
    } pop{m_contexts};

    if (!prompt.isEmpty()) {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintLine(CFxString(prompt), m_document);
    }
    auto reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        reactor->BeginGetString(this);
    CFxString token;
    CFxExpressionParser* parser = GetParameterParser();
    const bool answered = parser && parser->GetToken(token);
    if (answered && token.isEmpty())
        token = CFxString(defaultValue);
    const bool refused = !answered || (token.isEmpty() && (options & kInpThrowEmpty));
    reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        reactor->EndGetString(refused ? kRTCAN : kRTNORM, this, token);
    if (refused)
        throw OdEdCancel();
    return token.toOdString();
}
