#include "CFxUserIOImpl.h"

#include "CFxCommandContext.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxHitTestInfo.h"
#include "CFxInputContextReactor.h"
#include "CFxModalEventLoop.h"
#include "CFxOverallWindow.h"
#include "CFxSystemServices.h"
#include "CFxView.h"
#include "OdEdCancel.h"

#include <algorithm>
#include <utility>

namespace {
const int kRTNORM = 5100;
const int kRTCAN = -5002;

// Runs its action when the scope ends, on every path, exceptions included.
template <typename Action> class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

template <typename Action> ScopeExit<Action> OnScopeExit(Action action) {
    return ScopeExit<Action>(std::move(action));
}

bool IsApplicationQuitting() {
    CFxSystemServices* services = GetFxSystemServices();
    return services && services->IsQuitting();
}

// Without a document or without the application's event filter no event could ever answer a
// wait, so it would never end.
bool CanWait(CFxDocument* document) {
    CFxEventFilter* filter = CFxEventFilter::GetInstance();
    return document && filter && filter->IsInstalled() && !IsApplicationQuitting();
}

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

// A queued token answers at once; otherwise typed text is waited for. Picks do not answer.
bool CFxUserIOImpl::TakeStringAnswer(CFxString& answer) {
    CFxExpressionParser* parser = GetParameterParser();
    if (parser && parser->GetToken(answer))
        return true;
    m_pointManager.SetPending(true);
    auto clearPending = OnScopeExit([this] { m_pointManager.SetPending(false); });
    OdResBufPtr result;
    WaitForInput(false, false, true, nullptr, result, nullptr);
    if (result.isNull() || result->restype() == OdResBuf::kRtCancel ||
        result->restype() == OdResBuf::kRtError)
        return false;
    answer = result->kind() == OdResBuf::kString ? CFxString(result->getString()) : CFxString();
    return true;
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
    const bool answered = TakeStringAnswer(token);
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

void CFxUserIOImpl::AddTrackers(const TrackerEntry& entry) {
    if (entry.extraTrackers)
        for (CFxTracker* extra : *entry.extraTrackers)
            if (extra)
                AddTracker(extra);
    if (entry.tracker)
        AddTracker(entry.tracker);
}

void CFxUserIOImpl::RemoveTrackers(const TrackerEntry& entry) {
    if (entry.tracker)
        RemoveTracker(entry.tracker);
    if (entry.extraTrackers)
        for (CFxTracker* extra : *entry.extraTrackers)
            if (extra)
                RemoveTracker(extra);
}

void CFxUserIOImpl::PushInputTrackers(CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers) {
    if (!m_trackerStack.empty())
        RemoveTrackers(m_trackerStack.back());
    m_trackerStack.push_back({extraTrackers, tracker});
    AddTrackers(m_trackerStack.back());
}

void CFxUserIOImpl::PopInputTrackers(CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers) {
    RemoveTrackers({extraTrackers, tracker});
    if (m_trackerStack.size() >= 2)
        AddTrackers(m_trackerStack[m_trackerStack.size() - 2]);
    if (!m_trackerStack.empty())
        m_trackerStack.pop_back();
}

// The begin and end of a wait reach the point manager directly, not through the event queue.
void CFxUserIOImpl::NotifyWait(int eventType) {
    QWidget* widget = m_document ? m_document->GetOverallWindowWidget() : nullptr;
    CFxOverallWindow* window = CFxOverallWindow::FromWidget(widget);
    CFxDrawContext* context = window ? window->GetDisplayContext() : nullptr;
    CFxCustomEvent event(m_document, eventType);
    m_pointManager.InitializeHitTestInfo(context, &event);
    m_pointManager.RecalculateTrackers(context);
}

void CFxUserIOImpl::WaitForInput(bool acceptPress, bool acceptRelease, bool ignoreWhiteSpace,
                                 CFxTracker* tracker, OdResBufPtr& result,
                                 const std::vector<CFxTracker*>* extraTrackers) {
    if (!CanWait(m_document)) {
        result = OdResBuf::newRb(OdResBuf::kRtCancel);
        return;
    }
    CFxExpressionParser* parser = GetParameterParser();
    const bool whiteSpaceIgnored = parser && parser->IsWhiteSpaceIgnored();
    if (parser)
        parser->SetIgnoreWhiteSpace(ignoreWhiteSpace);
    auto restoreWhiteSpace = OnScopeExit([parser, whiteSpaceIgnored] {
        if (parser)
            parser->SetIgnoreWhiteSpace(whiteSpaceIgnored);
    });
    PushInputTrackers(tracker, extraTrackers);
    auto popTrackers =
        OnScopeExit([this, tracker, extraTrackers] { PopInputTrackers(tracker, extraTrackers); });

    if (m_document && m_document->GetActiveFxView()) {
        // Each wait starts from the origin as its pointing state.
        m_pointManager.SetPrimaryPoint(OdGePoint3d::kOrigin, false);
    }
    NotifyWait(CFxCustomEvent::kInputBegins);

    CFxModalEventLoop loop;
    loop.SetDocument(m_document);
    loop.SetAcceptPress(acceptPress);
    loop.SetAcceptRelease(acceptRelease);
    loop.exec();

    NotifyWait(CFxCustomEvent::kInputEnds);
    result = loop.GetResult();
    if (!result.isNull() && result->restype() == OdResBuf::kRtCancel && m_document) {
        // A cancelled input also ends a repeating menu macro.
        if (CFxCommandContext* context = m_document->GetFxCommandContext())
            context->SetRepeatFlag(false);
    }
    if (loop.GetError())
        std::rethrow_exception(loop.GetError());
}
