// The extension API's own input requests: a prompted free entry (ReadInputString) and the read
// of one raw input event (GrRead). Both answer in the API's result buffers and set the drawing's
// ERRNO: 0 at the start, 52 when no result can be handed back.
#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxKVTGrReadTracker.h"
#include "CFxKVTInputTracker.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIOImpl.h"
#include "CFxUtils.h"
#include "FxKeywords.h"
#include "FxRequestSupport.h"
#include "kvt_resbufW.h"

using namespace fxrequest;

namespace {

const short kNoResult = 52;
const short kUnexpectedStatus = 73;

void Print(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text, nullptr);
}

bool IsPointAnswer(int type) {
    return type == OdResBuf::kRtPoint3d || type == OdResBuf::kRtPoint2d;
}

// What one pass of the string request made of its answer.
struct InputOutcome {
    // Passed to BuildInputChain as a plain int, because this struct is local to the file. kNone
    // remains when the answer itself was a cancel or an error, where the status alone picks the
    // chain.
    enum Kind { kNone, kPoint, kNumber, kKeyword, kText };
    Kind kind = kNone;
    OdGePoint3d point;
    double number = 0.0;
    // The trimmed text of the answer. It stays empty for a picked point, so the chain for a pick
    // carries an empty string.
    CFxString text;
    CFxString keyword;
};

} // namespace

void CFxUserIOImpl::SetErrno(short value) {
    if (CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr)
        database->setERRNO(value);
}

CFxAPI* CFxUserIOImpl::GetExtensionAPI() const {
    return m_document ? m_document->GetFxAPI() : nullptr;
}

// A typed point, in the coordinates of the typed text or else of the current UCS.
bool CFxUserIOImpl::TypedPoint(const CFxString& text, int flags, OdGePoint3d& point) const {
    const CFxUnitsFormatter* formatter = GetUnitsFormatterConst();
    return formatter && !text.isEmpty() && formatter->StringToPoint(point, text, flags) == kRTNORM;
}

// Falls back to the world point when there is no formatter or the conversion fails, so the result
// is usable but may still be in world coordinates.
OdGePoint3d CFxUserIOImpl::ToUCS(const OdGePoint3d& world) const {
    OdGePoint3d ucs = world;
    if (const CFxUnitsFormatter* formatter = GetUnitsFormatterConst())
        if (formatter->PointToUCS(ucs, world) != kRTNORM)
            ucs = world;
    return ucs;
}

// Asks until an answer fits, then turns it into a result chain. Text is tried in a fixed order:
// point, empty, single keyword, ambiguous keyword, point read with kPointFromUCS, number, free
// text. Changing the order changes what callers receive: a keyword that could also be read as a
// number is a keyword only because keywords are tried first.
kvt_resbufW* CFxUserIOImpl::ReadInputString(const char16_t* prompt, int trackerValue) {
    PushInputContext();
    auto pop = OnScopeExit([this] { PopInputContext(); });
    SetErrno(0);
    const CFxString promptText(prompt ? prompt : u"");
    int status = kRTERROR;
    InputOutcome outcome;
    for (;;) {
        m_requestPrompt = promptText;
        m_inputText.empty();
        // A refused pass must leave nothing behind. If a typed 500,500 falls outside the limits
        // and the user then picks a point, the chain would otherwise report the old text with the
        // new point.
        outcome = InputOutcome();
        OdResBufPtr answer;
        {
            PendingScope pending(*this);
            CFxKVTInputTracker tracker(static_cast<std::uint32_t>(trackerValue));
            answer = NextAnswer(&promptText, true, false, false, &tracker, nullptr);
        }
        RecordHistoryArgument(answer);
        const int type = answer->restype();
        if (type == OdResBuf::kRtCancel || type == OdResBuf::kRtError) {
            EchoInput(answer);
            status = type;
            break;
        }
        bool isPoint = IsPointAnswer(type);
        if (isPoint) {
            outcome.point = answer->getPoint3d();
        } else {
            CFxString text;
            if (type == OdResBuf::kRtString) {
                EchoInput(answer);
                text = CFxString(answer->getString());
            } else {
                CFxUtils::ConvertToString(text, answer.get(), nullptr, 0);
            }
            text = TrimmedAnswer(text);
            m_inputText = text;
            outcome.text = text;
            if (TypedPoint(text, 0, outcome.point)) {
                isPoint = true;
            } else if (text.isEmpty()) {
                status = kRTKWORD;
                outcome.kind = InputOutcome::kText;
                break;
            } else {
                std::vector<int> matches;
                m_keywords.FindKeyword(text, m_inputText, matches);
                if (matches.size() == 1) {
                    status = kRTKWORD;
                    outcome.kind = InputOutcome::kKeyword;
                    outcome.keyword = m_inputText;
                    break;
                }
                if (matches.size() > 1) {
                    // The clarification's status: a keyword, a cancel, or an error for a text
                    // that chose none.
                    status = MatchKeyword(this, m_keywords, matches, m_inputText);
                    // The kind counts only together with kRTKWORD. If the clarification was
                    // cancelled, BuildInputChain answers by the status before it looks at the
                    // kind.
                    outcome.kind = InputOutcome::kKeyword;
                    outcome.keyword = m_inputText;
                    break;
                }
                if (TypedPoint(text, CFxUnitsFormatter::kPointFromUCS, outcome.point)) {
                    isPoint = true;
                } else {
                    const CFxUnitsFormatter* formatter = GetUnitsFormatterConst();
                    // Typing 12 where it is neither point nor keyword ends here as kNumber with
                    // 12.0 and gives the chain 2, 12.0, "12", 2. Text that is no number either
                    // becomes kText under kRTKWORD.
                    if (formatter && formatter->StringToReal(outcome.number, text, false, true) == kRTNORM) {
                        status = kRTNORM;
                        outcome.kind = InputOutcome::kNumber;
                    } else {
                        status = kRTKWORD;
                        outcome.kind = InputOutcome::kText;
                    }
                    break;
                }
            }
        }
        if (isPoint) {
            // Picked and typed points both pass this test. A point outside is refused with a
            // message and the request starts again, prompt included.
            if (!CheckDrawingLimits(outcome.point)) {
                Print(GetValidationMessage(5));
                continue;
            }
            status = kRTNORM;
            outcome.kind = InputOutcome::kPoint;
            break;
        }
    }
    // The request ends only with these; anything else is no answer the chain can tell.
    if (status != kRTNORM && status != kRTKWORD && status != kRTCAN && status != kRTERROR) {
        SetErrno(kUnexpectedStatus);
        return nullptr;
    }
    kvt_resbufW* chain =
        BuildInputChain(status, outcome.kind, outcome.point, outcome.number, outcome.text, outcome.keyword);
    if (!chain)
        SetErrno(kNoResult);
    return chain;
}

// Picks the list by status first and by kind second, so the order of the tests matters: a number
// and a point share kRTNORM, and the point is what is left at the end. The leading short tells the
// caller which form follows: 1 cancel, 0 error, 512 keyword, 8 other text, 2 number, 4 point. Null
// comes back without an API.
kvt_resbufW* CFxUserIOImpl::BuildInputChain(int status, int kind, const OdGePoint3d& point, double number,
                                            const CFxString& text, const CFxString& keyword) {
    CFxAPI* api = GetExtensionAPI();
    if (!api)
        return nullptr;
    const int kShort = 5003, kReal = 5001, kString = 5005, kPoint = 5009;
    if (status == kRTCAN)
        return api->BuildListW(kShort, 1, 0);
    // The first 0 is the value of the short, the second ends the argument list. Each value in
    // these calls must match the type code before it, since variadic arguments are not converted
    // to it.
    if (status == kRTERROR)
        return api->BuildListW(kShort, 0, 0);
    if (status == kRTKWORD && kind == InputOutcome::kKeyword)
        return api->BuildListW(kShort, 512, kString, text.c_str(), kString, keyword.c_str(), kShort, 1,
                               kShort, 2, 0);
    if (status == kRTKWORD)
        return api->BuildListW(kShort, 8, kString, text.c_str(), kShort, 2, 0);
    if (kind == InputOutcome::kNumber)
        return api->BuildListW(kShort, 2, kReal, number, kString, text.c_str(), kShort, 2, 0);
    double world[3];
    double ucs[3];
    CFxAPI::GetPointKVT(point, world);
    CFxAPI::GetPointKVT(ToUCS(point), ucs);
    return api->BuildListW(kShort, 4, kPoint, world, kPoint, ucs, kString, text.c_str(), kShort, 3, 0);
}

// Reads one event and fills result by kind: type 2 with a short for a key or a string for other
// text, 3 for a picked or typed point, 5 for a cursor move. type may be null, result may not. A
// point outside the limits makes it wait again.
int CFxUserIOImpl::GrRead(int trackFlags, int* type, kvt_resbufW* result, bool allKeys) {
    PushInputContext();
    auto pop = OnScopeExit([this] { PopInputContext(); });
    SetErrno(0);
    if (!result) {
        SetErrno(kNoResult);
        return kRTERROR;
    }
    // A missing API fails only an answer returned as a string; keys and points need no allocated
    // memory.
    CFxAPI* api = GetExtensionAPI();
    for (;;) {
        m_inputText.empty();
        OdResBufPtr answer;
        bool moved = false;
        bool key = false;
        {
            PendingScope pending(*this);
            CFxKVTGrReadTracker tracker(static_cast<std::uint32_t>(trackFlags), allKeys ? 1u : 0u, result);
            answer = NextAnswer(nullptr, true, false, false, &tracker, nullptr);
            // The tracker's findings replace the answer while the tracker is still alive. Should
            // both flags be set, the key wins, because its answer is written last.
            moved = tracker.IsMoved();
            key = tracker.IsKeyReceived();
            if (moved)
                answer = OdResBuf::newRb(OdResBuf::kRtPoint3d, GetRubberLinePoint());
            if (key)
                answer = OdResBuf::newRb(OdResBuf::kRtString, tracker.GetKeyText().toOdString());
        }
        RecordHistoryArgument(answer);
        const int answerType = answer->restype();
        if (answerType == OdResBuf::kRtCancel)
            return kRTCAN;
        if (answerType == OdResBuf::kRtError) {
            EchoInput(answer);
            return kRTERROR;
        }
        OdGePoint3d point;
        bool isPoint = IsPointAnswer(answerType);
        CFxString text;
        if (isPoint) {
            point = answer->getPoint3d();
        } else {
            if (answerType == OdResBuf::kRtString)
                text = CFxString(answer->getString());
            else
                CFxUtils::ConvertToString(text, answer.get(), nullptr, 0);
            // A key is not tried as a point, so pressing a digit comes back as a character code.
            isPoint = !key && TypedPoint(text, 0, point);
        }
        text = TrimmedAnswer(text);
        m_inputText = text;
        if (!isPoint && !key && TypedPoint(text, CFxUnitsFormatter::kPointFromUCS, point))
            isPoint = true;
        if (!isPoint) {
            if (type)
                *type = 2;
            if (key) {
                // An empty key text gives 0: nothing is read past the text.
                result->restype = 5003;
                // Only the first UTF-16 unit counts: the key text A gives 65.
                result->value.shortValue = text.isEmpty() ? 0 : static_cast<short>(text[0]);
                return kRTNORM;
            }
            const int length = static_cast<int>(text.length());
            char16_t* copy = api ? api->StrMallocW(length) : nullptr;
            if (copy)
                std::char_traits<char16_t>::copy(copy, text.c_str(), static_cast<std::size_t>(length) + 1);
            if (!copy) {
                SetErrno(kNoResult);
                return kRTERROR;
            }
            result->restype = 5005;
            // The allocated copy passes to the caller inside result; nothing here frees it.
            result->value.string = copy;
            return kRTNORM;
        }
        if (!CheckDrawingLimits(point)) {
            Print(GetValidationMessage(5));
            continue;
        }
        if (type)
            *type = moved ? 5 : 3;
        result->restype = 5009;
        return CFxAPI::GetPointKVT(ToUCS(point), result->value.point);
    }
}
