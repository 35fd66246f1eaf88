// Distance, angle and orientation requests: a typed value, or two points shown with a rubber band.
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "CFxUserIOTracker.h"
#include "CFxUtils.h"
#include "FxKeywords.h"
#include "FxRequestSupport.h"
#include "OdGeContext.h"
#include "OdGePlane.h"

using namespace fxrequest;

namespace {

// Both wordings of one refusal. TrPair gets the pair with the request's keyword state, so a prompt
// that accepts keywords can mention them.
struct MessagePair {
    const char* plain;
    const char* withKeywords;
};
// For the stage that has no first point yet. A request with the caller's base point starts in the
// second stage, so it uses the Second pair from its first prompt on.
const MessagePair kDistanceFirst{"\nRequires valid numeric distance or two points.",
                                 "\nRequires valid numeric distance or two points, or option keyword."};
const MessagePair kDistanceSecond{"\nRequires valid numeric distance or second point.",
                                  "\nRequires valid numeric distance or second point, or option keyword."};
const MessagePair kAngleFirst{"\nRequires valid numeric angle or two points.",
                              "\nRequires valid numeric angle or two points, or option keyword."};
const MessagePair kAngleSecond{"\nRequires valid numeric angle or second point.",
                               "\nRequires valid numeric angle or second point, or option keyword."};

// The caller's message for a refused answer, else the stage's own.
QString Refusal(const CFxString& errorMessage, bool keywords, const MessagePair& pair) {
    // Replaces both wordings in both stages. The zero, negative and range refusals in
    // DistanceStages print their own text whatever the caller passed.
    return !errorMessage.isEmpty() ? QString(errorMessage) : TrPair(keywords, pair.plain, pair.withKeywords);
}

} // namespace

// What one prompt brought back, sorted so that AskStage can end the request, ask again or hand the
// answer to the request's arithmetic. The default kind is kText: input that reads as neither point
// nor number stays text and is judged as a keyword or an empty answer.
struct CFxUserIOImpl::StageAnswer {
    // kStatus ends the request with status; kAgain asks again silently; kRefused asks again with
    // the stage's message.
    enum Kind { kStatus, kAgain, kRefused, kPoint, kValue, kText } kind = kText;
    // Read only with kStatus; a text answer gets its status later from TextAnswerStatus.
    int status = kRTERROR;
    OdGePoint3d point;
    double value = 0;
    // Keyword hits. They count only while kind stays kText; AskStage does not look at them for a
    // point or a value.
    std::vector<int> matches;
    // The typed text as it came, blanks included.
    CFxString raw;
};

// Asks once and sorts the answer by its result type. Typed text is looked up as a keyword, then
// tried as a point modifier, a point and a number, in that order; numbers selects the number
// parser. The branches set only the fields they need, so out must come in freshly constructed.
void CFxUserIOImpl::ReadStageAnswer(const CFxString& prompt, CFxTracker* tracker,
                                    const std::vector<CFxTracker*>* extraTrackers,
                                    const OdGePoint3d* pointBase, NumberKind numbers, StageAnswer& out) {
    m_inputText.empty();
    CFxExpressionParser* parser = GetParameterParser();
    const bool ucs = parser && parser->IsUCS();
    OdResBufPtr answer;
    AcquireAnswer(prompt, true, false, tracker, extraTrackers, answer);
    CFxUnitsFormatter* formatter = GetUnitsFormatter();
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    const int angleUnits = database ? database->getAUNITS() : 0;
    const int type = answer->restype();
    switch (type) {
    case OdResBuf::kRtCancel:
    case OdResBuf::kRtError:
        EchoInput(answer);
        // Cancel and error pass through as the request's final status; AskStage returns them
        // without printing a refusal.
        out.kind = StageAnswer::kStatus;
        out.status = type;
        return;
    case OdResBuf::kRtString: {
        EchoInput(answer);
        out.raw = CFxString(answer->getString());
        const CFxString text = TrimmedAnswer(out.raw);
        out.kind = StageAnswer::kText;
        // Blank input returns before m_inputText is filled, and WordAnswerStatus takes an empty
        // m_inputText for Enter.
        if (text.isEmpty())
            return;
        m_inputText = text;
        // The lookup comes first but does not win over the parsers below. If 2 is a keyword and
        // the user types 2, the match is stored, yet the parsed number turns the kind into kValue
        // and the match goes unused.
        m_keywords.FindKeyword(text, m_inputText, out.matches);
        int modifierStatus = kRTERROR;
        // Once the text is taken as a modifier, its outcome settles this answer: a point is handed
        // on, a modifier without a result asks again silently, and a status such as a cancel ends
        // the request.
        if (ParsePointModifier(text, &out.point, &modifierStatus, tracker, extraTrackers, nullptr)) {
            if (modifierStatus == OdResBuf::kRtNone || modifierStatus == kRTERROR)
                out.kind = StageAnswer::kAgain;
            else if (modifierStatus == kRTKWORD && m_inputText.isEmpty())
                out.kind = StageAnswer::kText; // Enter in the modifier: the request's default applies
            else if (modifierStatus == kRTNORM)
                out.kind = StageAnswer::kPoint;
            else {
                out.kind = StageAnswer::kStatus;
                out.status = modifierStatus;
            }
            return;
        }
        // Without a formatter neither points nor numbers can be read, but the text can still count
        // as a keyword.
        if (!formatter)
            return;
        // Tried before the number, so text that parses as a point is a point. pointBase is null in
        // the first stage, where there is no earlier point to refer to.
        if (formatter->StringToPoint(out.point, text, 0, pointBase) == kRTNORM) {
            out.kind = StageAnswer::kPoint;
            return;
        }
        double value = 0;
        bool parsed = false;
        if (numbers == NumberKind::kDistance) {
            parsed = formatter->StringToReal(value, text, false, true) == kRTNORM;
        } else if (numbers == NumberKind::kOrientation) {
            // The drawing's own angle units get the first try and the any-unit reading steps in
            // only when that fails, so a bare 90 is read by AUNITS first.
            parsed = formatter->StringToOrient(value, text, angleUnits) == kRTNORM ||
                     formatter->StringToOrient(value, text, CFxUnitsFormatter::kAnyAngleUnits) == kRTNORM;
        } else {
            bool bearing = false;
            parsed = formatter->StringToAngle(value, text, angleUnits, &bearing, false) == kRTNORM ||
                     formatter->StringToAngle(value, text, CFxUnitsFormatter::kAnyAngleUnits, &bearing,
                                              false) == kRTNORM;
        }
        // If nothing parsed, kind is still kText and the keyword matches decide.
        if (parsed) {
            out.kind = StageAnswer::kValue;
            out.value = value;
        }
        return;
    }
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtInt16:
    case OdResBuf::kRtInt32: {
        EchoInput(answer);
        CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
        double value = type == OdResBuf::kRtDouble  ? answer->getDouble()
                       : type == OdResBuf::kRtInt16 ? answer->getInt16()
                                                    : answer->getInt32();
        // Numbers handed to an angle are in the drawing's angle units.
        if (numbers != NumberKind::kDistance && CFxUtils::ConvertAngle(value, angleUnits) != kRTNORM) {
            // A number that cannot be converted asks again with the stage's message instead of
            // ending the request.
            out.kind = StageAnswer::kRefused;
            return;
        }
        out.kind = StageAnswer::kValue;
        out.value = value;
        return;
    }
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
        EchoInput(answer);
        CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
        out.kind = StageAnswer::kValue;
        // The value already comes as an angle, so it skips the conversion from drawing units that
        // plain numbers need.
        out.value = answer->getDouble();
        return;
    case OdResBuf::kRtPoint2d:
    case OdResBuf::kRtPoint3d: {
        OdGePoint3d point = answer->getPoint3d();
        // In UCS mode the coordinates of a handed-over point count as UCS ones and are converted
        // in place before the stage uses them. Typed points do not pass here; StringToPoint reads
        // them.
        if (ucs && formatter)
            formatter->PointFromUCS(point, point);
        CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
        out.kind = StageAnswer::kPoint;
        out.point = point;
        return;
    }
    // Other result types are turned into text and tried as keywords. One without a text form ends
    // the request, as there is nothing to match.
    default: {
        CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
        if (m_inputText.isEmpty()) {
            out.kind = StageAnswer::kStatus;
            out.status = kRTERROR;
            return;
        }
        out.kind = StageAnswer::kText;
        const CFxString text = m_inputText;
        m_keywords.FindKeyword(text, m_inputText, out.matches);
        return;
    }
    }
}

// Judges an answer that is neither point nor number. Empty text gives kRTNORM when there is a
// default, even if bit 1 forbids Enter. Without a default, options 1 give kRTERROR, while options
// 0 or 129 give kRTKWORD with empty text. Unmatched text passes as kRTKWORD only under bit 128.
int CFxUserIOImpl::WordAnswerStatus(const std::vector<int>& matches, bool hasDefault) {
    const int options = GetInputOptions();
    if (m_inputText.isEmpty()) {
        if (hasDefault)
            return kRTNORM;
        return (options & 128) || !(options & 1) ? kRTKWORD : kRTERROR;
    }
    if (matches.size() == 1)
        return kRTKWORD;
    // Several keywords fit the text, so MatchKeyword settles it and its status is returned as it
    // is.
    if (matches.size() > 1)
        return MatchKeyword(this, m_keywords, matches, m_inputText);
    return (options & 128) ? kRTKWORD : kRTERROR;
}

int CFxUserIOImpl::TextAnswerStatus(const StageAnswer& answer, const double* defaultValue, double* result) {
    const int status = WordAnswerStatus(answer.matches, defaultValue != nullptr);
    if (status == kRTNORM)
        *result = *defaultValue;
    return status;
}

// Repeats one prompt until the answer is usable. True means answer holds a point or value that the
// caller still has to check; false means the request is over and status is final, with a default
// taken on Enter already in request.result. kRTERROR from a text answer stays inside and asks
// again, while kRTERROR from a kStatus answer ends the request.
bool CFxUserIOImpl::AskStage(const StageRequest& request, const CFxString& prompt, CFxTracker* tracker,
                             const OdGePoint3d* pointBase, NumberKind numbers, const QString& refusal,
                             StageAnswer& answer, int& status) {
    for (;;) {
        // Reset for each round, so that matches or text of a refused answer do not reach the next
        // one.
        answer = StageAnswer();
        if (tracker) {
            ReadStageAnswer(prompt, tracker, request.extraTrackers, pointBase, numbers, answer);
        } else {
            // A stage without a rubber band gets a new tracker for each round, destroyed before
            // the answer is judged.
            CFxUserIOTracker own(request.dragTracker);
            ReadStageAnswer(prompt, &own, request.extraTrackers, pointBase, numbers, answer);
        }
        // Tested untrimmed, so blanks count as text. Handed-over points and numbers leave raw
        // empty and keep what an earlier round stored.
        if (request.rawText && !answer.raw.isEmpty())
            *request.rawText = answer.raw;
        switch (answer.kind) {
        case StageAnswer::kStatus:
            status = answer.status;
            return false;
        case StageAnswer::kAgain:
            continue;
        case StageAnswer::kPoint:
        case StageAnswer::kValue:
            return true;
        case StageAnswer::kText:
            status = TextAnswerStatus(answer, request.defaultValue, request.result);
            if (status != kRTERROR)
                return false;
            break;
        case StageAnswer::kRefused:
            break;
        }
        PrintRefusal(refusal);
    }
}

CFxUserIOImpl::RequestFrame::RequestFrame(CFxUserIOImpl& io, const CFxString& prompt,
                                          const OdGePlane* workingPlane)
    : m_io(io) {
    m_io.PushInputContext();
    if (workingPlane)
        m_io.CFxInputPointManagerImpl::SetWorkingPlane(*workingPlane);
    m_io.m_requestPrompt = prompt;
}

// Runs the stages between the begin and end events. *result is written only with kRTNORM; after a
// keyword or a cancel it keeps the value the caller passed in, and the end event carries that
// value.
int CFxUserIOImpl::GetDistance(const CFxString& prompt, const double* defaultValue,
                               const OdGePoint3d* basePoint, double* result, const double* range,
                               CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, bool lineFlag,
                               std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane) {
    if (!result)
        return kRTERROR;
    RequestFrame frame(*this, prompt, workingPlane);
    FireBeginGetDistance();
    if (!m_document || !m_document->GetFxDatabase()) {
        FireEndGetDistance(kRTERROR, *result);
        return kRTERROR;
    }
    const double fallback = defaultValue ? *defaultValue : 0;
    const OdGePoint3d remembered = LastPoint();
    int status = kRTERROR;
    {
        // DistanceStages makes a caller's base point the last point. This block closes before the
        // end event fires, so its listeners already see the earlier last point again.
        auto restoreLastPoint = OnScopeExit([&] { StoreLastPoint(remembered); });
        status = DistanceStages(prompt, defaultValue ? &fallback : nullptr, basePoint, result, range,
                                dragTracker, errorMessage, lineFlag, extraTrackers);
    }
    FireEndGetDistance(status, *result);
    return status;
}

// In the first stage a typed distance ends the request, while a point becomes the start of the
// rubber band. In the second stage the result is a typed distance or the distance between the
// points. A caller's base point skips the first stage.
int CFxUserIOImpl::DistanceStages(const CFxString& prompt, const double* defaultValue,
                                  const OdGePoint3d* basePoint, double* result, const double* range,
                                  CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                                  bool lineFlag, const std::vector<CFxTracker*>* extraTrackers) {
    const bool keywords = HasKeywords();
    const StageRequest request{dragTracker, extraTrackers, defaultValue, result, nullptr};
    auto refusedByOptions = [this](double value) {
        const int options = GetInputOptions();
        // Bit 2 refuses 0 and bit 4 refuses negatives: with options 6, both 0 and -3 ask again and
        // 3 passes. A default taken on Enter does not come through here, so a default of 0 is
        // accepted even under bit 2.
        if ((value == 0 && (options & 2)) || (value < 0 && (options & 4))) {
            PrintRefusal(GetValidationMessage(2));
            return true;
        }
        return false;
    };
    StageAnswer answer;
    int status = kRTERROR;
    OdGePoint3d first;
    if (basePoint) {
        first = *basePoint;
        StoreLastPoint(first);
    } else {
        const QString refusal = Refusal(errorMessage, keywords, kDistanceFirst);
        for (;;) {
            if (!AskStage(request, prompt, nullptr, nullptr, NumberKind::kDistance, refusal, answer, status))
                return status;
            if (answer.kind == StageAnswer::kPoint) {
                first = answer.point;
                break;
            }
            if (refusedByOptions(answer.value))
                continue;
            // Both limits belong to the range: with 1 and 10, 10 is taken and 10.5 asks again.
            if (range && !(range[0] <= answer.value && answer.value <= range[1])) {
                PrintRefusal(TrPair(keywords, "\nRequires an number between %1 and %2.",
                                    "\nRequires an number between %1 and %2, or option keyword.")
                                 .arg(range[0], 0, 'g', -1, QChar(' '))
                                 .arg(range[1], 0, 'g', -1, QChar(' ')));
                continue;
            }
            *result = answer.value;
            return kRTNORM;
        }
    }

    const CFxString secondPrompt = basePoint ? prompt : CFxString(Tr("Specify second point: "));
    CFxInputPointManagerImpl::SetBasePoint(&first);
    // Clears the manager's base point on each return below, before first goes out of scope.
    auto noBase = OnScopeExit([this] { CFxInputPointManagerImpl::SetBasePoint(nullptr); });
    CFxUserIOLineTracker line(dragTracker, first, (GetInputOptions() & 32) != 0, lineFlag);
    const QString refusal = Refusal(errorMessage, keywords, kDistanceSecond);
    for (;;) {
        if (!AskStage(request, secondPrompt, &line, &first, NumberKind::kDistance, refusal, answer, status))
            return status;
        if (answer.kind == StageAnswer::kValue) {
            // With bit 4 set, -5 after a picked first point becomes 5 and passes; after a caller's
            // base point it stays -5 and is refused.
            double value = answer.value;
            // After a picked first point a negative distance only says which way: its size counts.
            if (value < 0 && (GetInputOptions() & 4) && !basePoint)
                value = -value;
            if (refusedByOptions(value))
                continue;
            *result = value;
            return kRTNORM;
        }
        OdGePoint3d from = first;
        OdGePoint3d second = answer.point;
        // Bit 64 asks for the flat distance: (0,0,0) to (3,4,12) gives 5 instead of 13. It must
        // come before the test for equal points, so that under bit 2 points differing only in z
        // are refused as zero.
        if (GetInputOptions() & 64)
            from.z = second.z = 0;
        // isEqualTo works with a tolerance, so nearly coincident points are refused too. Without
        // bit 2 a distance of 0 is a valid result.
        if ((GetInputOptions() & 2) && from.isEqualTo(second)) {
            PrintRefusal(GetValidationMessage(2));
            continue;
        }
        *result = from.distanceTo(second);
        return kRTNORM;
    }
}

int CFxUserIOImpl::GetOrientation(const CFxString& prompt, const double* defaultValue,
                                  const OdGePoint3d* basePoint, double* result, const double*,
                                  CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                                  bool lineFlag, std::vector<CFxTracker*>* extraTrackers,
                                  const OdGePlane* workingPlane) {
    return AngleRequest(false, prompt, defaultValue, basePoint, result, dragTracker, errorMessage, lineFlag,
                        extraTrackers, workingPlane);
}

// Takes the same path as GetOrientation, but typed and picked angles are finally expressed from
// the drawing's ANGBASE and ANGDIR.
int CFxUserIOImpl::GetAngle(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                            double* result, const double*, CFxDWGDirectTracker* dragTracker,
                            const CFxString& errorMessage, bool lineFlag,
                            std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane) {
    return AngleRequest(true, prompt, defaultValue, basePoint, result, dragTracker, errorMessage, lineFlag,
                        extraTrackers, workingPlane);
}

// Unlike GetDistance, this overwrites *result on each path after the null check. value starts at 0
// and only an accepted answer or default fills it, so a keyword or a cancel leaves 0 in *result.
int CFxUserIOImpl::AngleRequest(bool relativeToBase, const CFxString& prompt, const double* defaultValue,
                                const OdGePoint3d* basePoint, double* result,
                                CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                                bool lineFlag, std::vector<CFxTracker*>* extraTrackers,
                                const OdGePlane* workingPlane) {
    if (!result)
        return kRTERROR;
    RequestFrame frame(*this, prompt, workingPlane);
    if (relativeToBase)
        FireBeginGetAngle();
    else
        FireBeginGetOrientation();
    double value = 0;
    int status = kRTERROR;
    if (m_document && m_document->GetFxDatabase()) {
        const OdGePoint3d remembered = LastPoint();
        // The loop restores the last point it finds on entry, which is then this base point. After
        // success the base point therefore stays the last point; with another status the earlier
        // one is put back below.
        if (basePoint)
            StoreLastPoint(*basePoint);
        CFxString rawText;
        status = relativeToBase ? AngleInputLoop(prompt, defaultValue, basePoint, &value, dragTracker,
                                                 errorMessage, lineFlag, extraTrackers, &rawText)
                                : OrientationInputLoop(prompt, defaultValue, basePoint, &value, dragTracker,
                                                       errorMessage, lineFlag, extraTrackers, &rawText);
        if (basePoint && status != kRTNORM)
            StoreLastPoint(remembered);
    }
    *result = value;
    if (relativeToBase)
        FireEndGetAngle(status, value);
    else
        FireEndGetOrientation(status, value);
    return status;
}

int CFxUserIOImpl::OrientationInputLoop(const CFxString& prompt, const double* defaultValue,
                                        const OdGePoint3d* basePoint, double* result,
                                        CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, bool,
                                        const std::vector<CFxTracker*>* extraTrackers, CFxString* rawText) {
    return TwoPointAngleLoop(false, prompt, defaultValue, basePoint, result, dragTracker, errorMessage,
                             extraTrackers, rawText);
}

int CFxUserIOImpl::AngleInputLoop(const CFxString& prompt, const double* defaultValue,
                                  const OdGePoint3d* basePoint, double* result,
                                  CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, bool,
                                  const std::vector<CFxTracker*>* extraTrackers, CFxString* rawText) {
    return TwoPointAngleLoop(true, prompt, defaultValue, basePoint, result, dragTracker, errorMessage,
                             extraTrackers, rawText);
}

// Shared by angles and orientations: relativeToBase selects both the number parser and the final
// conversion. The result is a typed angle or the direction from the first point to the second,
// seen in the working plane.
int CFxUserIOImpl::TwoPointAngleLoop(bool relativeToBase, const CFxString& prompt, const double* defaultValue,
                                     const OdGePoint3d* basePoint, double* result,
                                     CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                                     const std::vector<CFxTracker*>* extraTrackers, CFxString* rawText) {
    if (!result)
        return kRTERROR;
    if (rawText)
        rawText->empty();
    m_inputText.empty();
    const OdGePoint3d remembered = LastPoint();
    auto restoreLastPoint = OnScopeExit([&] { StoreLastPoint(remembered); });
    const bool keywords = HasKeywords();
    const StageRequest request{dragTracker, extraTrackers, defaultValue, result, rawText};
    // Angles measured from the base angle use the base angle and direction of the request's own
    // drawing, for typed angles and two points alike.
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    // Without a database the base angle is 0 and angles run counterclockwise.
    const double angleBase = database ? database->getANGBASE() : 0.0;
    const bool clockwise = database && database->getANGDIR();
    // Typed and picked angles both leave through here and get the same conversion. A default taken
    // on Enter bypasses it and goes out as the caller gave it.
    auto answerAngle = [&](double angle) {
        *result = relativeToBase ? CFxUtils::getRemAngleOf(angle, clockwise, angleBase) : angle;
        return kRTNORM;
    };
    const NumberKind angles = relativeToBase ? NumberKind::kAngle : NumberKind::kOrientation;

    StageAnswer answer;
    int status = kRTERROR;
    OdGePoint3d first;
    if (basePoint) {
        first = *basePoint;
    } else {
        if (!AskStage(request, prompt, nullptr, nullptr, angles, Refusal(errorMessage, keywords, kAngleFirst),
                      answer, status))
            return status;
        if (answer.kind == StageAnswer::kValue)
            return answerAngle(answer.value);
        first = answer.point;
    }

    const CFxString secondPrompt =
        basePoint ? prompt : CFxString(QString("<b>") + Tr("Specify second point") + QString("</b>&raquo;"));
    CFxInputPointManagerImpl::SetBasePoint(&first);
    auto noBase = OnScopeExit([this] { CFxInputPointManagerImpl::SetBasePoint(nullptr); });
    CFxUserIOLineTracker line(dragTracker, first, (GetInputOptions() & 32) != 0, false);
    // After a caller's base point a number is an angle; after a picked first point a distance
    // along the rubber band.
    const NumberKind numbers = basePoint ? angles : NumberKind::kDistance;
    const QString refusal = Refusal(errorMessage, keywords, kAngleSecond);
    for (;;) {
        if (!AskStage(request, secondPrompt, &line, &first, numbers, refusal, answer, status))
            return status;
        OdGePoint3d second = answer.point;
        if (answer.kind == StageAnswer::kValue) {
            if (basePoint)
                return answerAngle(answer.value);
            // The number is a distance here, so it first becomes a second point along the band and
            // is then measured like a picked one.
            OdGePoint3d from;
            if (!CFxInputPointManagerImpl::GetBasePoint(from))
                from = LastPoint();
            second = AlongRubberBand(from, CFxInputPointManagerImpl::GetRubberLinePoint(), answer.value);
        }
        // Both points go into the working plane's coordinates and lose their z, so the angle is
        // that of their projections and a height difference cannot tilt it.
        const OdGeMatrix3d toPlane = CFxInputPointManagerImpl::WorldToWorkingPlaneMatrix();
        OdGePoint3d from = toPlane * first;
        OdGePoint3d to = toPlane * second;
        from.z = to.z = 0;
        const OdGeVector3d direction = to - from;
        // Two points on one spot show no direction.
        if (direction.isZeroLength()) {
            // Points that differ only in height above the working plane end up here as well, since
            // their z was dropped.
            PrintRefusal(refusal);
            continue;
        }
        // Counterclockwise from the plane's X axis: (1,1) to (1,3) gives direction (0,2), a
        // quarter turn. Direction (0,-2) gives three quarters of a turn, not minus one quarter.
        return answerAngle(OdGeVector3d::kXAxis.angleTo(direction, OdGeVector3d::kZAxis));
    }
}
