#include "CFxUserIOImpl.h"

#include "CFxExpressionParser.h"
#include "CFxInputContextReactor.h"
#include "CFxSystemServices.h"
#include "OdEdCancel.h"

#include <algorithm>

namespace {
const int kRTNORM = 5100;
const int kRTCAN = -5002;

template <class T> void addOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <class T> void removeAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

CFxUserIOImpl::CFxUserIOImpl(CFxDocument* document) : m_document(document) {
    m_contexts.emplace_back();
}

CFxUserIOImpl::~CFxUserIOImpl() {
    m_contexts.clear();
}

void CFxUserIOImpl::AddTracker(CFxTracker* tracker) {
    addOnce(m_trackers, tracker);
}

void CFxUserIOImpl::RemoveTracker(CFxTracker* tracker) {
    removeAll(m_trackers, tracker);
}

void CFxUserIOImpl::AddInputContextReactor(CFxInputContextReactor* reactor) {
    addOnce(m_reactors, reactor);
}

void CFxUserIOImpl::RemoveInputContextReactor(CFxInputContextReactor* reactor) {
    removeAll(m_reactors, reactor);
}

// A copy is walked, so that a reactor may remove itself.
void CFxUserIOImpl::FireBeginQuiescentState() {
    const auto reactors = m_reactors;
    for (CFxInputContextReactor* reactor : reactors)
        reactor->BeginQuiescentState(this);
}

void CFxUserIOImpl::FireEndQuiescentState() {
    const auto reactors = m_reactors;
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
    auto reactors = m_reactors;
    for (CFxInputContextReactor* reactor : reactors)
        reactor->BeginGetString(this);
    CFxString token;
    CFxExpressionParser* parser = GetParameterParser();
    const bool answered = parser && parser->GetToken(token);
    if (answered && token.isEmpty())
        token = CFxString(defaultValue);
    const bool refused = !answered || (token.isEmpty() && (options & kInpThrowEmpty));
    reactors = m_reactors;
    for (CFxInputContextReactor* reactor : reactors)
        reactor->EndGetString(refused ? kRTCAN : kRTNORM, this, token);
    if (refused)
        throw OdEdCancel();
    return token.toOdString();
}
