// Point and corner requests and the answer loop they share.
#include "CFxDWGDirectTracker.h"
#include "FxRequestSupport.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxFrameTracker.h"
#include "CFxHistoryCommandStore.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "CFxUserIOTracker.h"
#include "CFxUtils.h"
#include "FxKeywords.h"
#include "FxUnansweredRequest.h"
#include "OdDxfCode.h"
#include "OdGeContext.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

using namespace fxrequest;

namespace {
void Print(const CFxString& text, CFxDocument* document) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text, document);
}

bool IsPointType(int type) {
    return type == OdResBuf::kRtPoint2d || type == OdResBuf::kRtPoint3d;
}

// A release answers a point request only when the caller's list holds this tracker, recognised by
// its name. Null lists and null entries are tolerated.
bool EnablesPickDrag(const std::vector<CFxTracker*>* trackers) {
    if (!trackers)
        return false;
    return std::any_of(trackers->begin(), trackers->end(), [](const CFxTracker* tracker) {
        return tracker && tracker->GetName().compare(CFxString("CFxPickDragEnablerTracker")) == 0;
    });
}
} // namespace

void CFxUserIOImpl::WritePrompt(const CFxString& prompt) {
    Print(prompt, m_document);
}

void CFxUserIOImpl::RecordHistoryArgument(const OdResBufPtr& answer) {
    CFxHistoryCommandStore* store = m_document ? m_document->GetHistoryCommands() : nullptr;
    if (CFxHistoryCommand* command = store ? store->GetCurrent() : nullptr)
        command->AddInput(answer);
}

// Gives the next real answer, from queued parser tokens while there are any and otherwise from the
// user. The result is neither null nor kRtNone on any path, and the callers read its type without
// checking. A null prompt prints nothing; m_requestPrompt then stands in for it in the test for an
// unanswered request.
OdResBufPtr CFxUserIOImpl::NextAnswer(const CFxString* prompt, bool acceptPress, bool acceptRelease,
                                      bool ignoreWhiteSpace, CFxTracker* tracker,
                                      const std::vector<CFxTracker*>* extraTrackers) {
    OdResBufPtr answer;
    while (answer.isNull() || answer->restype() == OdResBuf::kRtNone) {
        CFxExpressionParser* parser = GetParameterParser();
        OdResBufPtr token;
        if (parser && parser->GetToken(token)) {
            answer = OdResBufPtr();
            parser->ProcessToken(token, answer);
            // The prompt is shown for a token only once it has produced an answer, so tokens that
            // yield nothing do not repeat it.
            if (prompt && !answer.isNull() && answer->restype() != OdResBuf::kRtNone &&
                !parser->IsSystemOutputSuppressed())
                WritePrompt(*prompt);
            continue;
        }
        if (prompt)
            WritePrompt(*prompt);
        // Without a person to answer (behind a batch script) the request ends at once, cancelled.
        if (FxRequestGoesUnanswered((prompt ? *prompt : m_requestPrompt).toQString()))
            return OdResBuf::newRb(OdResBuf::kRtCancel);
        WaitForInput(acceptPress, acceptRelease, ignoreWhiteSpace, tracker, answer, extraTrackers);
        // A wait that ends without an answer would ask again for ever.
        if (answer.isNull())
            answer = OdResBuf::newRb(OdResBuf::kRtCancel);
    }
    return answer;
}

void CFxUserIOImpl::AcquireAnswer(const CFxString& prompt, bool acceptPress, bool acceptRelease,
                                  CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers,
                                  OdResBufPtr& answer, bool ignoreWhiteSpace) {
    PendingScope pending(*this);
    answer = NextAnswer(&prompt, acceptPress, acceptRelease, ignoreWhiteSpace, tracker, extraTrackers);
    pending.Restore();
    RecordHistoryArgument(answer);
}

OdGePoint3d CFxUserIOImpl::LastPoint() const {
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    return database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
}

void CFxUserIOImpl::StoreLastPoint(const OdGePoint3d& point) {
    if (CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr)
        database->StoreLastPoint(point);
}

// The caller's own message wins; next comes the text that mentions keywords, used only if the
// request has some. Printing is all this does; the calling loop asks again.
void CFxUserIOImpl::RejectPoint(const CFxString& errorMessage) {
    if (!errorMessage.isEmpty())
        PrintRefusal(errorMessage.toQString());
    else if (!m_keywords.GetKeywords().empty())
        PrintRefusal(Tr("\nPoint or option keyword required."));
    else
        PrintRefusal(Tr("\nInvalid point."));
}

// One wait for an answer, with the drag tracker wrapped for just that time. Releases are not
// accepted. m_inputText is cleared first, which CornerInputLoop relies on to see whether the
// answer filled it.
OdResBufPtr CFxUserIOImpl::AskWithDragTracker(const CFxString& prompt, bool acceptPress,
                                              CFxDWGDirectTracker* dragTracker,
                                              const std::vector<CFxTracker*>* extraTrackers,
                                              bool ignoreWhiteSpace) {
    m_inputText.empty();
    CFxUserIOTracker tracker(dragTracker);
    OdResBufPtr answer;
    AcquireAnswer(prompt, acceptPress, false, &tracker, extraTrackers, answer, ignoreWhiteSpace);
    return answer;
}

bool CFxUserIOImpl::EndsWithCancelOrError(const OdResBufPtr& answer) {
    const int type = answer->restype();
    if (type != OdResBuf::kRtCancel && type != OdResBuf::kRtError)
        return false;
    EchoInput(answer);
    return true;
}

// Splits typed input in two: the return value is the trimmed text as typed, while answer and
// m_inputText take the result of the keyword search. Callers need the typed form to parse points
// and the other to report a keyword. Empty text returns early with no matches and an empty string
// answer, which PointWordStatus then judges.
CFxString CFxUserIOImpl::TakeTypedPointText(OdResBufPtr& answer, std::vector<int>& matches) {
    EchoInput(answer);
    const CFxString text = TrimmedAnswer(CFxString(answer->getString()));
    if (text.isEmpty()) {
        answer = OdResBuf::newRb(OdResBuf::kRtString, OdString());
        return text;
    }
    m_inputText = text;
    m_keywords.FindKeyword(text, m_inputText, matches);
    answer = OdResBuf::newRb(OdResBuf::kRtString, m_inputText.toOdString());
    return text;
}

// With the local keyword Close, typing close is whole, but c is not, even if it matches; such an
// abbreviation is still tried as a point or number. The indices in matches must refer to the order
// of GetKeywordsLocal, and the size test keeps front() off an empty list.
bool CFxUserIOImpl::IsWholeKeyword(const CFxString& text, const std::vector<int>& matches) const {
    const std::vector<CFxString> local = m_keywords.GetKeywordsLocal();
    return matches.size() == 1 && text.equalNoCase(local[matches.front()]);
}

// kRTERROR makes the calling loop refuse the word. The default is copied only for kRTNORM, so
// WordAnswerStatus must give that status only when told that a default exists; defaultPoint may be
// null otherwise.
int CFxUserIOImpl::PointWordStatus(const std::vector<int>& matches, const OdGePoint3d* defaultPoint,
                                   OdGePoint3d* result) {
    const int status = WordAnswerStatus(matches, defaultPoint != nullptr);
    if (status == kRTNORM)
        *result = *defaultPoint;
    return status;
}

// True means answer is now a point. A number also replaces answer, by a kRtDouble, yet returns
// false, so callers must look at the answer's type and not at the result alone. If neither reading
// fits, answer keeps its string and goes on as a word.
bool CFxUserIOImpl::ParsePointOrDistance(const CFxString& text, const OdGePoint3d* base, bool architectural,
                                         OdResBufPtr& answer) {
    CFxUnitsFormatter* formatter = GetUnitsFormatter();
    if (!formatter)
        return false;
    OdGePoint3d point;
    if (formatter->StringToPoint(point, text, 0, base) == kRTNORM) {
        answer = OdResBuf::newRb(OdResBuf::kRtPoint3d, point);
        return true;
    }
    // A caller that passes true skips the drawing's setting; otherwise LUNITS 3 or 4 turns the
    // flag on, and 2, for instance, leaves it off.
    if (!architectural) {
        CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
        architectural = database && (database->getLUNITS() == 3 || database->getLUNITS() == 4);
    }
    double value = 0;
    if (formatter->StringToReal(value, text, false, architectural) == kRTNORM)
        answer = OdResBuf::newRb(OdResBuf::kRtDouble, value);
    return false;
}

// Sets up one point request around PointInputLoop: context, events, base point, tracker and last
// point. A given base point serves as the last point while the loop runs; success stores the
// chosen point, and other endings put back the earlier one. result may be null.
int CFxUserIOImpl::GetPoint(const CFxString& prompt, const OdGePoint3d* defaultPoint,
                            const OdGePoint3d* basePoint, OdGePoint3d* result,
                            CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, bool lineFlag,
                            const std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane) {
    OdGePoint3d scratch;
    if (!result)
        result = &scratch;
    PushInputContext();
    auto popContext = OnScopeExit([this] { PopInputContext(); });
    FireBeginGetPoint();
    CFxInputPointManagerImpl::SetBasePoint(basePoint);
    if (workingPlane)
        CFxInputPointManagerImpl::SetWorkingPlane(*workingPlane);
    if (!m_document || !m_document->GetFxDatabase()) {
        // The begin event has already fired, so this early exit must send the matching end event.
        FireEndGetPoint(kRTERROR, *result);
        return kRTERROR;
    }
    std::unique_ptr<CFxUserIOTracker> tracker;
    if (basePoint)
        tracker = std::make_unique<CFxUserIOLineTracker>(dragTracker, *basePoint,
                                                         (GetInputOptions() & 32) != 0, lineFlag);
    else
        tracker = std::make_unique<CFxUserIOTracker>(dragTracker);

    // Relative input refers to the base point while the request runs.
    const OdGePoint3d remembered = LastPoint();
    // Must outlive the guard below, which reads it by reference on leaving. With a remembered
    // point of 1,1 and a base of 5,5, a cancel goes back to 1,1.
    bool keepLastPoint = false;
    auto restoreLastPoint = OnScopeExit([&] {
        if (!keepLastPoint)
            StoreLastPoint(remembered);
    });
    if (basePoint)
        StoreLastPoint(*basePoint);

    const int status = PointInputLoop(EnablesPickDrag(extraTrackers), prompt, defaultPoint, result,
                                      tracker.get(), errorMessage, extraTrackers);
    if (status == kRTNORM) {
        if (dragTracker)
            dragTracker->SetPoint(*result);
        StoreLastPoint(*result);
        keepLastPoint = true;
    }
    // The tracker goes before the end event, so it is not alive when the request is announced as
    // finished. On failure the temporary last point is still in place at that moment, because its
    // guard runs after the event.
    tracker.reset();
    FireEndGetPoint(status, *result);
    return status;
}

// Repeats until an answer gives a point, a word status or an end. Answers other than cancel and
// error are first reduced to a point, a number or a string; the switch then decides. Needs a
// pushed input context, since the hook is read from and cleared in m_contexts.back().
int CFxUserIOImpl::PointInputLoop(bool acceptRelease, const CFxString& prompt,
                                  const OdGePoint3d* defaultPoint, OdGePoint3d* result, CFxTracker* tracker,
                                  const CFxString& errorMessage,
                                  const std::vector<CFxTracker*>* extraTrackers) {
    m_requestPrompt = prompt;
    assign_ptr<OdGePoint3d> defaultAssigner(&result, defaultPoint);
    // The hook serves one request.
    auto clearHook = OnScopeExit([this] { m_contexts.back()->inputHook = nullptr; });
    for (;;) {
        m_inputText.empty();
        CFxExpressionParser* parser = GetParameterParser();
        const bool ucs = parser && parser->IsUCS();
        OdResBufPtr answer;
        AcquireAnswer(prompt, true, acceptRelease, tracker, extraTrackers, answer);

        const int type = answer->restype();
        if (EndsWithCancelOrError(answer))
            return type;
        std::vector<int> matches;
        bool typedPoint = false;
        if (type == OdResBuf::kRtString) {
            const CFxString text = TakeTypedPointText(answer, matches);
            if (!text.isEmpty()) {
                int modifierStatus = kRTERROR;
                if (ParsePointModifier(text, result, &modifierStatus, tracker, extraTrackers,
                                       &defaultAssigner)) {
                    if (modifierStatus == OdResBuf::kRtNone || modifierStatus == kRTERROR)
                        continue;
                    return modifierStatus;
                }
                // A fully typed keyword stays a string, so it is not mistaken for a coordinate or
                // distance.
                if (!IsWholeKeyword(text, matches))
                    typedPoint = ParsePointOrDistance(text, nullptr, false, answer);
            }
        } else if (type == OdResBuf::kRtDouble) {
            EchoInput(answer);
            // The text form is kept because a caller that gets kRTKWORD for a number finds it in
            // m_inputText; no point is computed then.
            CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
        } else if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            EchoInput(answer);
            CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
            const double value = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
            // Whole numbers join the distance path: an Int16 of 5 becomes 5.0.
            answer = OdResBuf::newRb(OdResBuf::kRtDouble, value);
        } else if (!IsPointType(type)) {
            int hookStatus = kRTERROR;
            CFxInputHook hook = m_contexts.back()->inputHook;
            // The hook sees only answers that are not a string, number or point. If it accepts
            // one, its status ends the request.
            if (hook && hook(answer, &hookStatus, this))
                return hookStatus;
            CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
            if (m_inputText.isEmpty())
                return kRTERROR;
            answer = OdResBuf::newRb(OdResBuf::kRtString, m_inputText.toOdString());
        }

        const int options = GetInputOptions();
        switch (OdDxfCode::_getType(answer->restype())) {
        case OdDxfCode::Point: {
            OdGePoint3d point = answer->getPoint3d();
            CFxUnitsFormatter* formatter = GetUnitsFormatter();
            // Typed points are read as world points already.
            if (ucs && formatter && !typedPoint)
                formatter->PointFromUCS(point, point);
            *result = point;
            break;
        }
        case OdDxfCode::Double:
        case OdDxfCode::Angle: {
            // With this bit set a number is an answer in its own right: the request ends with
            // kRTKWORD before any point is worked out from it.
            if (options & 128)
                return kRTKWORD;
            OdGePoint3d base;
            // GetPoint has made a given base point the last point as well; without one the
            // distance starts at the drawing's last point.
            if (!CFxInputPointManagerImpl::GetBasePoint(base))
                base = LastPoint();
            *result =
                AlongRubberBand(base, CFxInputPointManagerImpl::GetRubberLinePoint(), answer->getDouble());
            break;
        }
        case OdDxfCode::String:
            if (const int status = PointWordStatus(matches, defaultPoint, result); status != kRTERROR)
                return status;
            RejectPoint(errorMessage);
            continue;
        default:
            RejectPoint(errorMessage);
            continue;
        }
        if (CheckDrawingLimits(*result))
            return kRTNORM;
        Print(GetValidationMessage(5), nullptr);
    }
}

// Runs CornerInputLoop with a rectangle tracker and the first corner as last point. The frame is a
// local object placed in the caller's own tracker list if one is given, so it must leave that list
// on each way out.
int CFxUserIOImpl::GetCorner(const CFxString& prompt, const OdGePoint3d* defaultPoint,
                             const OdGePoint3d& firstCorner, OdGePoint3d* result,
                             CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                             std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane) {
    OdGePoint3d scratch;
    if (!result)
        result = &scratch;
    PushInputContext();
    auto popContext = OnScopeExit([this] { PopInputContext(); });
    if (workingPlane)
        CFxInputPointManagerImpl::SetWorkingPlane(*workingPlane);
    FireBeginGetCorner();
    m_requestPrompt = prompt;
    if (!m_document || !m_document->GetFxDatabase()) {
        FireEndGetCorner(kRTERROR, *result);
        return kRTERROR;
    }
    // The rectangle follows the cursor for the whole request.
    OdArray<OdGePoint3d> corners;
    corners.append(firstCorner);
    CFxFrameTracker frame(CFxFrameTracker::kRectangle, (GetInputOptions() & 32) ? -1 : -2, corners);
    std::vector<CFxTracker*> ownTrackers;
    std::vector<CFxTracker*>* trackers = extraTrackers ? extraTrackers : &ownTrackers;
    trackers->push_back(&frame);
    // Runs before frame and ownTrackers are destroyed, as locals unwind in reverse order. Erasing
    // by address leaves the caller's other entries in place and in order.
    auto removeFrame = OnScopeExit([trackers, &frame] {
        trackers->erase(std::remove(trackers->begin(), trackers->end(), &frame), trackers->end());
    });

    const OdGePoint3d remembered = LastPoint();
    bool keepLastPoint = false;
    auto restoreLastPoint = OnScopeExit([&] {
        if (!keepLastPoint)
            StoreLastPoint(remembered);
    });
    StoreLastPoint(firstCorner);

    const int status = CornerInputLoop(prompt, defaultPoint, firstCorner, result, dragTracker, errorMessage,
                                       trackers, &frame);
    // A chosen corner leaves the first corner as the last point.
    keepLastPoint = status == kRTNORM;
    FireEndGetCorner(status, *result);
    return status;
}

// Kept apart from PointInputLoop: a corner has no UCS step or input hook, and a refused modifier is read as
// text.
int CFxUserIOImpl::CornerInputLoop(const CFxString& prompt, const OdGePoint3d* defaultPoint,
                                   const OdGePoint3d& firstCorner, OdGePoint3d* result,
                                   CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                                   const std::vector<CFxTracker*>* trackers, CFxTracker* frame) {
    assign_ptr<OdGePoint3d> defaultAssigner(&result, defaultPoint);
    for (;;) {
        // Only presses answer a corner request.
        OdResBufPtr answer = AskWithDragTracker(prompt, true, dragTracker, trackers);
        std::vector<int> matches;
        const int type = answer->restype();
        if (EndsWithCancelOrError(answer))
            return type;
        if (type == OdResBuf::kRtString) {
            const CFxString text = TakeTypedPointText(answer, matches);
            if (!text.isEmpty()) {
                int modifierStatus = kRTERROR;
                const bool modifier =
                    ParsePointModifier(text, result, &modifierStatus, frame, trackers, &defaultAssigner);
                // Three outcomes: kRtNone asks again, a failure falls through and lets the text be
                // read as point, number or keyword, and other statuses end the request.
                if (modifier && modifierStatus == OdResBuf::kRtNone)
                    continue;
                if (modifier && modifierStatus != kRTERROR)
                    return modifierStatus;
                // The first corner is passed as base for relative input. The return value is
                // ignored because the switch below goes by the type of answer; input left as a
                // string is judged as a word.
                if (!IsWholeKeyword(text, matches))
                    ParsePointOrDistance(text, &firstCorner, true, answer);
            }
        } else if (type == OdResBuf::kRtDouble) {
            EchoInput(answer);
        } else if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            EchoInput(answer);
            const double value = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
            answer = OdResBuf::newRb(OdResBuf::kRtDouble, value);
        } else if (!IsPointType(type)) {
            CFxString text;
            CFxUtils::ConvertToString(text, answer.get(), nullptr, 0);
            if (text.isEmpty())
                return kRTERROR;
            answer = OdResBuf::newRb(OdResBuf::kRtString, text.toOdString());
        }
        // Typed text has been stored already; this fills in numbers and picks. An integer has
        // become a double by now, so its text comes from the double.
        if (m_inputText.isEmpty())
            CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);

        const int options = GetInputOptions();
        switch (OdDxfCode::_getType(answer->restype())) {
        case OdDxfCode::Point:
            *result = answer->getPoint3d();
            if (CheckDrawingLimits(*result))
                return kRTNORM;
            Print(GetValidationMessage(5), nullptr);
            RejectPoint(errorMessage);
            continue;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            if (options & 128)
                return kRTKWORD;
            *result = AlongRubberBand(firstCorner, CFxInputPointManagerImpl::GetRubberLinePoint(),
                                      answer->getDouble());
            if (CheckDrawingLimits(*result))
                return kRTNORM;
            Print(GetValidationMessage(5), nullptr);
            continue;
        case OdDxfCode::String:
            // kRTERROR leaves the switch for the refusal below; other statuses, such as an
            // accepted default, end the request.
            if (const int status = PointWordStatus(matches, defaultPoint, result); status != kRTERROR)
                return status;
            break;
        default:
            break;
        }
        RejectPoint(errorMessage);
    }
}
