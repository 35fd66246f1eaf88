/*
 * Runs the input requests of one document: it keeps their nested state, waits for an answer and
 * tells reactors when each request begins and ends. A request pushes an input context, waits in
 * WaitForInput, and pops the context again; contexts and trackers are both stacks, so pushes and
 * pops must pair in reverse order. WaitForInput swaps in the request's trackers, runs a modal
 * event loop and hands back its result. Apart from this, IsUserBreak lets long operations poll for
 * a break at limited intervals, on a clock shared by all documents. The remaining code echoes
 * answers, checks them against the input options and drawing limits, and picks messages for
 * refused values.
 */
#include "CFxUserIOImpl.h"

#include "CFxCommandContext.h"
#include "FxRequestSupport.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxHitTestInfo.h"
#include "CFxInputContextReactor.h"
#include "CFxModalEventLoop.h"
#include "CFxOverallWindow.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxUtils.h"
#include "CFxView.h"
#include "CFxDatabase.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxSelectionSetImplPrivate.h"
#include "OdDbSelectionSet.h"
#include "FxSysVarByName.h"
#include "FxCommandLineOwner.h"
#include "FxPersonEscape.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include "OdEdCancel.h"

#include <algorithm>
#include <utility>

namespace {
const int kRTNORM = 5100;
const int kRTCAN = -5002;
const int kRTERROR = -5001;

using fxrequest::OnScopeExit;

// Without system services the answer is no, so their absence alone does not stop a wait.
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

CFxUserIOImpl::CFxUserIOImpl(CFxDocument* document)
    : CFxInputPointManagerImpl(document), m_document(document) {
    // DEVOPTIONS bit 64 keeps long operations from ever polling for a user break.
    m_breakCheckDisabled = (FxSysVarInteger(OdString("DEVOPTIONS"), 0) & 64) != 0;
    // This bottom context stays for the object's whole life: PopInputContext refuses to remove the
    // last one.
    PushInputContext();
}

CFxUserIOImpl::~CFxUserIOImpl() {
    // Done in the body, so the contexts go while the other members and the point manager base
    // still exist.
    m_contexts.clear();
}

void CFxUserIOImpl::PushInputContext() {
    const CFxUserIOContext* parent = m_contexts.empty() ? nullptr : m_contexts.back().get();
    auto context = std::make_unique<CFxUserIOContext>();
    // A nested request starts with the options of the one around it; its own later changes are
    // lost with its context.
    if (parent)
        context->inputOptions = parent->inputOptions;
    m_contexts.push_back(std::move(context));
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    if (database) {
        // The running snap modes and the last point are read from the drawing for each new
        // context, so a change made between two requests takes effect in the next.
        CFxInputPointManagerImpl::SetCurrentOSMODE(
            static_cast<int>(FxSysVarInteger(OdString("OSMODE"), 0, database)));
        OdResBufPtr last = FxGetSysVarByName(OdString("LASTPOINT"), database);
        // The type is checked first, since LASTPOINT may come back as null or as something other
        // than a point.
        if (!last.isNull() && last->kind() == OdResBuf::kPoint)
            CFxInputPointManagerImpl::SetPrimaryPoint(last->getPoint3d(), false);
    }
}

void CFxUserIOImpl::PopInputContext() {
    // Read before the pop and written back after it; otherwise the outer context's point would
    // replace the one just entered.
    const OdGePoint3d primary = CFxInputPointManagerImpl::GetPrimaryPoint();
    // Keywords last for one request.
    m_keywords.SetKeywords(CFxKeywordArray());
    // The bottom context is kept, but its keywords have been cleared by now like those of a nested
    // request.
    if (m_contexts.size() <= 1)
        return;
    m_contexts.pop_back();
    // The point the request set survives its context.
    CFxInputPointManagerImpl::SetPrimaryPoint(primary, false);
}

// Lets go of what the contexts hold without removing them, so the stack keeps its depth and later
// pops still match their pushes.
void CFxUserIOImpl::ReleaseInputContexts() {
    for (auto& context : m_contexts) {
        context->selectionSet = nullptr;
        context->selectionInput = CFxSelectionInput();
        context->inputHook = nullptr;
    }
    CFxInputPointManagerImpl::GetHitTestInfoImpl()->Uninit();
}

void CFxUserIOImpl::SetInputObjectIds(const OdArray<OdDbObjectId>& ids) {
    // An empty array is ignored and the ids set before remain; this call cannot clear them.
    if (!ids.isEmpty())
        m_inputObjectIds = ids;
}

template <typename Event, typename... Args> void CFxUserIOImpl::Fire(Event event, const Args&... args) {
    // The list is copied, so a reactor that adds or removes itself during the event does not
    // disturb the walk.
    const auto reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        (reactor->*event)(args...);
}

// Defines both notifiers of one kind of request. The name is pasted into the method and into the
// reactor's Begin and End members, so it must match them exactly; the type is that of the value
// handed over at the end.
#define FX_FIRE_PAIR(Name, ValueType)                                                                        \
    void CFxUserIOImpl::FireBegin##Name() {                                                                  \
        Fire(&CFxInputContextReactor::Begin##Name, static_cast<CFxUserIO*>(this));                           \
    }                                                                                                        \
    void CFxUserIOImpl::FireEnd##Name(int status, ValueType value) {                                         \
        Fire(&CFxInputContextReactor::End##Name, status, static_cast<CFxUserIO*>(this), value);              \
    }
FX_FIRE_PAIR(GetPoint, const OdGePoint3d&)
FX_FIRE_PAIR(GetAngle, double)
FX_FIRE_PAIR(GetDistance, double)
FX_FIRE_PAIR(GetOrientation, double)
FX_FIRE_PAIR(GetCorner, const OdGePoint3d&)
FX_FIRE_PAIR(GetScaleFactor, double)
FX_FIRE_PAIR(GetString, const CFxString&)
FX_FIRE_PAIR(GetKeyword, const CFxString&)
FX_FIRE_PAIR(GetInteger, int)
FX_FIRE_PAIR(GetFileName, const CFxString&)
FX_FIRE_PAIR(GetColor, int)
FX_FIRE_PAIR(GetReal, double)
FX_FIRE_PAIR(Entsel, const OdDbObjectIdArray&)
FX_FIRE_PAIR(Nentsel, const OdDbObjectId&)
FX_FIRE_PAIR(SSGet, const OdDbObjectIdArray&)
#undef FX_FIRE_PAIR

namespace {
std::uint32_t SteadyMilliseconds() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    // Counts from the first call and wraps after 2^32 milliseconds, about 49.7 days. Callers
    // should therefore compare differences of ticks, not the ticks themselves.
    return static_cast<std::uint32_t>(timer.elapsed());
}

// Returned by reference so that SetMonotonicClock can replace it; as a local static it is ready
// whenever the first caller needs it.
std::function<std::uint32_t()>& MonotonicClock() {
    static std::function<std::uint32_t()> clock = SteadyMilliseconds;
    return clock;
}

// One last poll for all documents: a long operation in one drawing does not poll more often
// because several are open.
std::uint32_t g_lastPollTick = 0;
} // namespace

void CFxUserIOImpl::SetMonotonicClock(std::function<std::uint32_t()> clock) {
    MonotonicClock() = clock ? std::move(clock) : std::function<std::uint32_t()>(SteadyMilliseconds);
    // Ticks of two clocks cannot be compared, so the last poll is restated in the new clock's
    // time. An empty function brings the default clock back.
    g_lastPollTick = MonotonicClock()();
}

void CFxUserIOImpl::EnableBreakCheck(bool enable) {
    // Pinned at -1, the level no longer follows the calls, and IsUserBreak does not poll however
    // often checks are enabled.
    if (m_breakCheckDisabled) {
        m_breakCheckLevel = -1;
        return;
    }
    // Calls nest by counting: from level 0, one disable gives -1 and stops the polling, and a
    // second needs two enables to return to 0.
    m_breakCheckLevel += enable ? 1 : -1;
    // A break noted earlier is dropped with the checks, so it does not surface when they are
    // enabled again.
    if (m_breakCheckLevel < 0)
        m_userBreak = false;
}

bool CFxUserIOImpl::IsUserBreak() {
    // A noted break is reported on each call without polling again, until SetUserBreak(false) or
    // the disabling of checks clears it.
    if (m_userBreak)
        return true;
    if (m_breakCheckLevel < 0)
        return false;
    // The sign of the interval is a flag: a negative one means that this call polls without asking
    // the clock.
    if (m_pollInterval >= 0) {
        const std::uint32_t now = MonotonicClock()();
        // The unsigned difference stays right across the wrap: from 4294967290 to 10 it gives 16.
        // With an interval of 100, a call 100 ms after the last poll still waits and one at 101 ms
        // polls.
        if (now - g_lastPollTick <= static_cast<std::uint32_t>(m_pollInterval))
            return m_userBreak;
        g_lastPollTick = now;
    }
    if (CFxInputPointManagerImpl::CheckRegenAbort())
        SetUserBreak(true, 0);
    // The immediate poll is used up, so the interval turns positive again, -100 to 100. This has
    // to follow the check above, because SetUserBreak makes it negative once more when a break is
    // found.
    if (m_pollInterval < 0)
        m_pollInterval = -m_pollInterval;
    return m_userBreak;
}

void CFxUserIOImpl::SetUserBreak(bool on, int interval) {
    // Zero means that the interval in use stays as it is.
    if (interval != 0)
        m_pollInterval = interval;
    // The next check polls at once.
    if (m_pollInterval > 0)
        m_pollInterval = -m_pollInterval;
    m_userBreak = on;
    // Clearing a break starts a new period: the activity recorded by the interface is reset and
    // the time to the next timed poll runs from now.
    if (!on) {
        CFxSystemServices* services = GetFxSystemServices();
        if (CFxUI* ui = services ? services->GetUI() : nullptr)
            ui->ResetUserActivity();
        g_lastPollTick = MonotonicClock()();
    }
}

void CFxUserIOImpl::EchoInput(const OdResBufPtr& answer) {
    CFxExpressionParser* parser = GetParameterParser();
    // Nothing is printed while the parser suppresses output, nor when there is no answer to show.
    if ((parser && parser->IsSystemOutputSuppressed()) || answer.isNull())
        return;
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    const int type = answer->restype();
    // These two carry no value to convert, so a translated word is printed in its place.
    if (type == OdResBuf::kRtCancel || type == OdResBuf::kRtError) {
        const char* text = type == OdResBuf::kRtCancel ? "Cancel" : "Error";
        const QString translated = QCoreApplication::translate("CFxMainTracker", text);
        services->Print(CFxUtils::quoteString(CFxString(translated), true), m_document);
        EndEchoedLine(m_document);
        return;
    }
    CFxString text;
    CFxUtils::ConvertToString(text, answer.get(), nullptr, 0);
    // Encoded because the text may hold markup characters: an answer such as a<b is printed as
    // a&lt;b. The line end after it goes to the same target as the echo.
    services->Print(text.EncodeHTML(), nullptr);
    EndEchoedLine(nullptr);
}

// An echoed answer ends its line, so that what the command writes next starts a line of its own.
// The line end goes separately: the echo itself replaces the entry on the command line.
void CFxUserIOImpl::EndEchoedLine(CFxDocument* document) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(u"\n"), document);
}

void CFxUserIOImpl::AddTracker(CFxTracker* tracker) {
    CFxInputPointManagerImpl::AddTracker(tracker);
}

void CFxUserIOImpl::RemoveTracker(CFxTracker* tracker) {
    CFxInputPointManagerImpl::RemoveTracker(tracker);
}

void CFxUserIOImpl::AddInputContextReactor(CFxInputContextReactor* reactor) {
    CFxInputPointManagerImpl::AddInputContextReactor(reactor);
}

void CFxUserIOImpl::RemoveInputContextReactor(CFxInputContextReactor* reactor) {
    CFxInputPointManagerImpl::RemoveInputContextReactor(reactor);
}

// A copy is walked, so that a reactor may remove itself.
void CFxUserIOImpl::FireBeginQuiescentState() {
    // The command ended: an Escape kept for it that it never took goes with it.
    FxDropEscapeForCommand();
    const auto reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        reactor->BeginQuiescentState(this);
}

void CFxUserIOImpl::FireEndQuiescentState() {
    const auto reactors = GetInputContextReactors();
    for (CFxInputContextReactor* reactor : reactors)
        reactor->EndQuiescentState(this);
}

// Without a parser nothing can have switched the history off, so the answer is false.
bool CFxUserIOImpl::IsHistoryDisabled() const {
    const CFxExpressionParser* parser = GetParameterParser();
    return parser && parser->IsHistoryDisabled();
}

// The request's own tracker is added last, after the extras; RemoveTrackers goes the other way
// round. Null entries are skipped in both.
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
    // Of the stacked entries just the top one is registered, so an outer request's trackers rest
    // while a nested one waits.
    if (!m_trackerStack.empty())
        RemoveTrackers(m_trackerStack.back());
    // The entry keeps the pointer to the extra trackers, not a copy of the list, so the list must
    // live until the matching pop.
    m_trackerStack.push_back({extraTrackers, tracker});
    AddTrackers(m_trackerStack.back());
}

void CFxUserIOImpl::PopInputTrackers(CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers) {
    // Removes what the caller names, not what the stack top holds, so the arguments must be those
    // given to the push.
    RemoveTrackers({extraTrackers, tracker});
    // The entry below is registered again before the top is dropped. With A and B stacked, popping
    // B removes its trackers, adds those of index 0, A, and leaves A alone on the stack.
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
    // The hit test record is set up from the event before the trackers are recalculated, so they
    // work with this event and not the previous one.
    CFxInputPointManagerImpl::InitializeHitTestInfo(context, &event);
    CFxInputPointManagerImpl::RecalculateTrackers(context);
}

// Blocks in a nested event loop until an answer, a cancel or an error arrives. The early exits
// come before anything is changed, so they have nothing to restore; after them, scope guards undo
// each change on every way out, including an exception.
void CFxUserIOImpl::WaitForInput(bool acceptPress, bool acceptRelease, bool ignoreWhiteSpace,
                                 CFxTracker* tracker, OdResBufPtr& result,
                                 const std::vector<CFxTracker*>* extraTrackers) {
    // A client may wait only where no other party's request waits: its request ends at once, and
    // its call answers with the refusal.
    if (!CanWait(m_document) || !FxCommandLineOwner::Claim()) {
        // A refused wait gives a cancel and not a null result, so callers handle it like a request
        // the user cancelled.
        result = OdResBuf::newRb(OdResBuf::kRtCancel);
        return;
    }
    // Escape pressed as the last request took its answer is this request's.
    if (FxTakeEscapeForCommand()) {
        result = OdResBuf::newRb(OdResBuf::kRtCancel);
        return;
    }
    CFxExpressionParser* parser = GetParameterParser();
    const bool whiteSpaceIgnored = parser && parser->IsWhiteSpaceIgnored();
    if (parser)
        parser->SetIgnoreWhiteSpace(ignoreWhiteSpace);
    // The setting found on entry is put back, not a fixed default, since a wait may run inside
    // another that chose differently.
    auto restoreWhiteSpace = OnScopeExit([parser, whiteSpaceIgnored] {
        if (parser)
            parser->SetIgnoreWhiteSpace(whiteSpaceIgnored);
    });
    // The guard below is made right after the push, and runs before the one for white space as
    // guards unwind in reverse. The same two pointers are used for push and pop, as
    // PopInputTrackers needs.
    PushInputTrackers(tracker, extraTrackers);
    auto popTrackers =
        OnScopeExit([this, tracker, extraTrackers] { PopInputTrackers(tracker, extraTrackers); });

    if (m_document && m_document->GetActiveFxView()) {
        // Each wait starts from where the pointer is over the view; with the pointer elsewhere,
        // from its base point where it has one, else from the origin. Its rubber line or window
        // then starts at the cursor (or as a point at the base), never as a line from the origin
        // drawn until the mouse first moves.
        OdGePoint3d start = OdGePoint3d::kOrigin;
        CFxInputPointManagerImpl::GetBasePoint(start);
        CFxInputPointManagerImpl::SetPrimaryPoint(start, false);
    }
    NotifyWait(CFxCustomEvent::kInputBegins);
    // Taken after the begin event, which starts a fresh record: the coordinates shown follow too.
    if (m_document && m_document->GetActiveFxView())
        CFxInputPointManagerImpl::FollowPointer();

    CFxModalEventLoop loop;
    loop.SetDocument(m_document);
    loop.SetAcceptPress(acceptPress);
    loop.SetAcceptRelease(acceptRelease);
    loop.exec();

    // Sent before the result or an error is looked at, so each begin event is followed by its end
    // even when the loop failed.
    NotifyWait(CFxCustomEvent::kInputEnds);
    result = loop.GetResult();
    if (!result.isNull() && result->restype() == OdResBuf::kRtCancel && m_document) {
        // A cancelled input also ends a repeating menu macro.
        if (CFxCommandContext* context = m_document->GetFxCommandContext())
            context->SetRepeatFlag(false);
    }
    // Exceptions must not travel through the Qt event loop, so the loop keeps the error and it
    // continues from here. By now the end event is sent and the result is set.
    if (loop.GetError())
        std::rethrow_exception(loop.GetError());
}

// Sorts an answer to a selection request into the current context's record. Both outcomes leave
// the same status, so the return value tells whether the whole chain was understood, and the
// record's flags what it held.
bool CFxUserIOImpl::SelectionInputHook(const OdResBufPtr& chain, int* status, CFxUserIOImpl* io) {
    CFxSelectionInput& record = io->GetCurrentInputContext().selectionInput;
    // Just the flags are reset: the old point stays in the record and counts only when
    // receivedPoint is true.
    record.receivedSet = false;
    record.receivedPoint = false;
    for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
        switch (item->restype()) {
        // List marks are passed over, so an entity and its pick point wrapped in a list are read
        // like the same two items without one.
        case OdResBuf::kRtListBeg:
        case OdResBuf::kRtListEnd:
            break;
        case OdResBuf::kRtPoint3d:
            record.receivedPoint = true;
            record.point = item->getPoint3d();
            break;
        case OdResBuf::kRtPickSet: {
            // Set before the cast, so a pick set that turns out to be null still counts as
            // received; the record's set then keeps its contents.
            record.receivedSet = true;
            OdDbSelectionSetPtr handed = OdDbSelectionSet::cast(item->getPickSet());
            if (record.set && !handed.isNull()) {
                const OdDbObjectIdArray& ids = handed->objectIdArray();
                record.set->SetIdArrayImpl(std::vector<OdDbObjectId>(ids.begin(), ids.end()), false, true);
            }
            break;
        }
        case OdResBuf::kRtEntName: {
            record.receivedSet = true;
            if (record.set)
                record.set->SetIdArray_obsolete({item->getObjectId(record.set->GetDatabase())}, false, true);
            break;
        }
        default:
            *status = kRTERROR;
            // The walk ends at the first item of another type, but what was taken from the items
            // before it stays in the record.
            return false;
        }
    }
    *status = kRTERROR;
    return true;
}

// Chooses the message by kind of request and by the option bits in force, 2 against zero and 4
// against negative values. With options 6, kind 0 gets the text for positive and nonzero, while
// kind 3 tests bit 2 alone and gets the one for nonzero.
CFxString CFxUserIOImpl::GetValidationMessage(int kind) const {
    const int options = GetInputOptions();
    const bool noZero = (options & 2) != 0;
    const bool noNegative = (options & 4) != 0;
    auto tr = [](const char* text) { return CFxString(QCoreApplication::translate("CFxUserIOImpl", text)); };
    switch (kind) {
    case 0:
    case 1:
    case 2:
        if (noZero && noNegative)
            return tr("\nValue must be positive and nonzero.");
        if (noZero)
            return tr("\nValue must be nonzero.");
        if (noNegative)
            return tr("\nValue must be positive.");
        break;
    case 3:
    case 4:
        if (noZero)
            return tr("\nValue must be nonzero.");
        break;
    case 5:
    case 6: {
        CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
        // The limits can be the reason for a refusal only while their check is on; otherwise the
        // general text below is used.
        if (database && database->getLIMCHECK() == 1)
            return tr("\nOutside drawing boundaries") + CFxString("\n");
        break;
    }
    default:
        break;
    }
    // Reached when no rule of the given kind is in force, so the caller still has something to
    // print.
    return CFxString("\nERROR!");
}

bool CFxUserIOImpl::IsWithinLimits(const OdGePoint3d& point, bool limitsChecked, const OdGePoint2d& lower,
                                   const OdGePoint2d& upper, int inputOptions, bool paperSpaceView) {
    // Option bit 8 lifts the limits for a single request, whatever the drawing's setting.
    if (paperSpaceView || !limitsChecked || (inputOptions & 8))
        return true;
    // The borders belong to the inside and Z is not looked at: with limits (0, 0) to (12, 9), the
    // point (12, 9, 50) passes and (12.1, 4, 0) does not.
    return lower.x <= point.x && point.x <= upper.x && lower.y <= point.y && point.y <= upper.y;
}

bool CFxUserIOImpl::CheckDrawingLimits(const OdGePoint3d& point) const {
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    // Without a database there are no limits to break, so the point passes.
    if (!database)
        return true;
    const bool checked = database->getLIMCHECK() == 1;
    if (!checked)
        return true; // without the check no view needs to be looked up (it costs a rebuild of the views)
    CFxView* view = m_document->GetActiveFxView();
    // The view may be null, and then counts as model space, where the limits apply.
    return IsWithinLimits(point, checked, database->getLIMMIN(), database->getLIMMAX(), GetInputOptions(),
                          view && view->IsPaperSpace());
}

CFxSelectionSet* CFxUserIOImpl::GetInputSelectionSet() {
    // What GetInputView returns goes before the document's own set; the result is null when there
    // is neither.
    if (CFxSelectionSet* set = GetInputView())
        return set;
    return m_document ? m_document->GetFxSelectionSet() : nullptr;
}

// Null without a document or a database, so callers must check; it is looked up on each call and
// thus follows the document's current database.
CFxUnitsFormatter* CFxUserIOImpl::GetUnitsFormatter() {
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    return database ? database->GetUnitsFormatter() : nullptr;
}

// The same lookup for const callers, who get a formatter they cannot change.
const CFxUnitsFormatter* CFxUserIOImpl::GetUnitsFormatterConst() const {
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    return database ? database->GetUnitsFormatter() : nullptr;
}
