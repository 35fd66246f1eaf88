/*
 * Handles words typed at a point prompt that change how the point is obtained: snaps, coordinate
 * filters, an offset from a base, a midpoint and tracking. ParsePointModifier at the end matches
 * the text against keyword tables and runs the fitting method of a CFxGetPointModifier on the
 * stack. Such a method calls BeginModifier to save the request's state and push a frame, asks its
 * own points through PointInputLoop, and calls EndModifier, which restores that state and settles
 * the status. Frames are shared by the whole process, which is how a nested modifier sees the one
 * around it.
 */
#include "CFxGetPointModifier.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxKeywordArray.h"
#include "CFxKeywordsResolver.h"
#include "CFxOsnapPointImpl.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIOExtendedIntersectionTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "CFxUtils.h"
#include "FxRequestSupport.h"
#include "assign_ptr.h"

#include "OdResBuf.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>

namespace {

using fxrequest::kRTCAN;
using fxrequest::kRTERROR;
using fxrequest::kRTKWORD;
using fxrequest::kRTNORM;
using fxrequest::OnScopeExit;
const int kRTNONE = OdResBuf::kRtNone;

const int kNoEmptyInput = 0x01;
const int kAnyText = 0x80;

const char* const kKeywordContext =
    "[PROCESS MODIFIER] Command Option: Upper- and Lowercase letters are relevant.";

CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CFxGetPointModifier", text));
}

// The running modifiers of the process, innermost at the back.
std::deque<CFxGetPointModifier::Frame>& Frames() {
    // A deque keeps references to its other elements valid when one is pushed or popped at the
    // back, so a pointer from TopFrame survives a nested modifier.
    static std::deque<CFxGetPointModifier::Frame> frames;
    return frames;
}

// The global name decides the match in SnapModeFromKeyword, where a prefix is enough; the last
// member is the text shown to the user, translated when it is needed.
struct SnapRow {
    const char* local;
    const char* global;
    int mode;
    const char* name;
};

// The snap keywords in the order they are offered and matched.
const SnapRow kSnaps[] = {
    {"ENDpoint", "_ENDpoint", 1, QT_TRANSLATE_NOOP("CFxGetPointModifier", "End point")},
    {"MIDpoint", "_MIDpoint", 2, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Midpoint")},
    {"INTersection", "_INTersection", 6, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Intersection")},
    {"EXTension", "_EXTension", 13, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Extension")},
    {"APPint", "_APPint", 12, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Virtual intersection")},
    {"CENter", "_CENter", 3, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Center point")},
    {"NODe", "_NODe", 4, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Node")},
    {"QUAdrant", "_QUAdrant", 5, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Quadrant point")},
    {"INSert", "_INSert", 7, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Insert")},
    {"PERpend", "_PERpend", 8, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Perpendicular")},
    {"TANgent", "_TANgent", 9, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Tangent")},
    {"NEArest", "_NEArest", 10, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Nearest")},
    {"PARallel", "_PARallel", 14, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Parallel")},
    {"NONe", "_NONe", 0, QT_TRANSLATE_NOOP("CFxGetPointModifier", "None")},
};

struct ModifierRow {
    int minimumLength; // offered for typed texts of at least this many characters
    const char* local;
    const char* global;
};

// The other modifier keywords, offered before the snap keywords; a name with a comma is matched
// only as a whole.
const ModifierRow kModifiers[] = {
    {2, ".X,.X", "_.X,.X"},     {2, ".Y,.Y", "_.Y,.Y"},     {2, ".Z,.Z", "_.Z,.Z"},
    {2, "TT", "_TT"},           {2, "TK", "_TK"},           {3, ".XY,.XY", "_.XY,.XY"},
    {3, ".XZ,.XZ", "_.XZ,.XZ"}, {3, ".YZ,.YZ", "_.YZ,.YZ"}, {3, "FROm", "_FROm"},
    {3, "MTP", "_MTP"},         {3, "M2P,M2P", "_M2P,M2P"}, {3, "TRAcking", "_TRAcking"},
};
// Offered after the snap keywords.
const ModifierRow kLongModifiers[] = {
    {4, ".XYZ,.XYZ", "_.XYZ,.XYZ"},
};
const int kSnapKeywordLength = 3;

// Ties a filter keyword to the input-modifier type announced while it asks, and to the coordinates
// its first pick supplies.
struct FilterRow {
    const char* global;
    int type;
    int bits;
};

const FilterRow kFilters[] = {
    {"_.X", 2, CFxGetPointModifier::kX},
    {"_.Y", 3, CFxGetPointModifier::kY},
    {"_.Z", 4, CFxGetPointModifier::kZ},
    {"_.XY", 5, CFxGetPointModifier::kX | CFxGetPointModifier::kY},
    {"_.XZ", 6, CFxGetPointModifier::kX | CFxGetPointModifier::kZ},
    {"_.YZ", 7, CFxGetPointModifier::kY | CFxGetPointModifier::kZ},
    {"_.XYZ", 8, CFxGetPointModifier::kXYZ},
};

// Snap modes as the OSMODE bits number them (mode n is bit n - 1).
enum {
    kModeNone = 0,
    kModeIntersection = 6,
    kModePerpendicular = 8,
    kModeTangent = 9,
    kModeNearest = 10,
    kModeApparent = 12,
    kModeParallel = 14
};

// Input-modifier types handed to the point manager.
enum { kTypeSnap = 1, kTypeFrom = 9, kTypeMidBetween = 10, kTypeTracking = 11, kTypeTemporaryTracking = 12 };

// The keyword is looked up in the context "CFxUserIOImpl" with the disambiguation text above, so
// both must stay as they are for a translation to be found. Without one, Qt returns the name
// itself.
CFxString LocalKeyword(const char* name) {
    return CFxString(QCoreApplication::translate("CFxUserIOImpl", name, kKeywordContext));
}

// The letters of the coordinates still to be asked, in the order X, Y, Z.
CFxString CoordinateLetters(int bits) {
    QString letters;
    if (bits & CFxGetPointModifier::kX)
        letters += 'X';
    if (bits & CFxGetPointModifier::kY)
        letters += 'Y';
    if (bits & CFxGetPointModifier::kZ)
        letters += 'Z';
    return CFxString(letters);
}

// Coordinates outside the mask keep their value in the target, which lets a filter build its
// result from several picks.
void CopyCoordinates(const OdGePoint3d& from, int bits, OdGePoint3d& to) {
    if (bits & CFxGetPointModifier::kX)
        to.x = from.x;
    if (bits & CFxGetPointModifier::kY)
        to.y = from.y;
    if (bits & CFxGetPointModifier::kZ)
        to.z = from.z;
}

// Clearing the lowest set bit leaves zero when it was the sole one: 4 & 3 is 0, but 6 & 5 is 4.
// Zero is ruled out first, as it would pass that test.
bool IsSingleBit(int bits) {
    return bits && !(bits & (bits - 1));
}

} // namespace

CFxGetPointModifier::CFxGetPointModifier(CFxUserIOImpl* io, CFxTracker* tracker,
                                         const std::vector<CFxTracker*>* extraTrackers,
                                         assign* defaultAssigner)
    : m_io(io), m_tracker(tracker), m_defaultAssigner(defaultAssigner) {
    if (extraTrackers)
        m_trackers = *extraTrackers;
}

// Covers a method left by an exception. After EndModifier this does nothing, since m_begun is
// already false.
CFxGetPointModifier::~CFxGetPointModifier() {
    RestoreOuterState();
}

CFxGetPointModifier::Frame* CFxGetPointModifier::TopFrame() {
    return Frames().empty() ? nullptr : &Frames().back();
}

int CFxGetPointModifier::FrameCount() {
    return static_cast<int>(Frames().size());
}

// Fills both lists in parallel, so an index means the same keyword in each. With n = 2 there are 5
// entries, with n = 3 the other short modifiers and the snaps bring them to 26, and from n = 4 on
// there are 27.
void CFxGetPointModifier::GetModifierKeywords(int n, std::vector<CFxString>& global,
                                              std::vector<CFxString>& local) {
    global.clear();
    local.clear();
    auto add = [&](const char* globalName, const char* localName) {
        global.emplace_back(globalName);
        local.push_back(LocalKeyword(localName));
    };
    for (const ModifierRow& row : kModifiers)
        if (n >= row.minimumLength)
            add(row.global, row.local);
    if (n >= kSnapKeywordLength)
        for (const SnapRow& row : kSnaps)
            add(row.global, row.local);
    for (const ModifierRow& row : kLongModifiers)
        if (n >= row.minimumLength)
            add(row.global, row.local);
}

// Has to run before a method changes keywords, prompt, input modifier or object tracking, because
// the values read here are the ones RestoreOuterState puts back. A second call on the same object
// would replace them with the modifier's own.
void CFxGetPointModifier::BeginModifier(int, int kind, int value, int extra) {
    Frames().push_back({kind, value, extra});
    m_begun = true;
    m_savedOptions = m_io->GetInputOptions();
    m_savedGlobal = m_io->GetKeywordsResolverConst().GetKeywords();
    m_savedLocal = m_io->GetKeywordsResolverConst().GetKeywordsLocal();
    m_savedPrompt = m_io->GetPrompt();
    m_savedModifierType = m_io->GetInputModifierType();
    m_savedModifierMode = m_io->GetInputModifierMode();
    m_savedOtrack = m_io->IsOtrackCalculationEnabled();
}

// Runs once for each BeginModifier, whether EndModifier or the destructor comes first. It pops the
// back frame without checking whose it is, so modifiers must end in the reverse order of their
// start.
void CFxGetPointModifier::RestoreOuterState() {
    if (!m_begun)
        return;
    m_begun = false;
    if (!Frames().empty())
        Frames().pop_back();
    m_io->SetKeywordLists(m_savedOptions, m_savedGlobal, m_savedLocal);
    m_io->RestorePrompt(m_savedPrompt);
    m_io->SetInputModifier(m_savedModifierType, m_savedModifierMode);
    m_io->EnableOtrackCalculation(m_savedOtrack);
}

// The outer state returns first, so the text below is judged by the keywords and options of the
// request the modifier interrupted. A status other than kRTKWORD passes through unchanged.
void CFxGetPointModifier::EndModifier(int* status) {
    RestoreOuterState();
    if (*status != kRTKWORD)
        return;
    const CFxString text = m_io->GetInputText();
    if (text.isEmpty()) {
        // For empty input a default that passes its check wins and counts as a normal answer.
        // Failing that, the result is kRTNONE if the outer options have bit 0x01 without 0x80;
        // with other options the status stays kRTKWORD.
        if (m_defaultAssigner && m_defaultAssigner->check()) {
            (*m_defaultAssigner)();
            *status = kRTNORM;
        } else if (!(m_savedOptions & kAnyText) && (m_savedOptions & kNoEmptyInput)) {
            *status = kRTNONE;
        }
        return;
    }
    CFxString keyword;
    std::vector<int> matches;
    // A text that matches no outer keyword survives as kRTKWORD if the outer request takes any
    // text, and is an error otherwise.
    if (!m_io->GetKeywordsResolverConst().FindKeyword(text, keyword, matches) && !(m_savedOptions & kAnyText))
        *status = kRTERROR;
}

// Asks one point for the modifiers that force no snap; -1 stands where the snap requests pass
// their mode.
int CFxGetPointModifier::AskPoint(int type, const CFxString& prompt, OdGePoint3d* result,
                                  CFxTracker* tracker) {
    m_io->SetInputModifier(type, -1);
    return m_io->PointInputLoop(false, prompt, nullptr, result, tracker, CFxString(), &m_trackers);
}

// Accepts a prefix of a global name if it fits one row alone: "_END" gives 1, while "_IN" fits
// both "_INTersection" and "_INSert" and is an error. The underscore is part of the name, so "END"
// finds nothing here. On error the mode is left untouched, and it may be null when just the test
// matters.
int CFxGetPointModifier::SnapModeFromKeyword(const CFxString& keyword, int* mode) {
    const QString wanted = keyword.toQString().toUpper();
    int hits = 0;
    int found = 0;
    for (const SnapRow& row : kSnaps) {
        if (!wanted.isEmpty() && QString(row.global).toUpper().startsWith(wanted)) {
            ++hits;
            found = row.mode;
        }
    }
    if (hits != 1)
        return kRTERROR;
    if (mode)
        *mode = found;
    return kRTNORM;
}

bool CFxGetPointModifier::IsSnapKeyword(const CFxString& keyword, int* mode) {
    return SnapModeFromKeyword(keyword, mode) == kRTNORM;
}

CFxString CFxGetPointModifier::GetSnapModeName(int mode) {
    for (const SnapRow& row : kSnaps)
        if (row.mode == mode)
            return Tr(row.name);
    return Tr("ESnaps");
}

void CFxGetPointModifier::ReportNotFound(int mode) const {
    const QString message =
        Tr("No %1 found for specified point.").toQString().arg(GetSnapModeName(mode).toQString(), 0, ' ');
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString("\n" + message), m_io->GetDocument());
}

// A snap cannot be started directly inside another snap, though it can inside a filter or another
// kind of modifier. Both early returns come before BeginModifier, so they leave no frame behind
// and have nothing to restore.
int CFxGetPointModifier::GetSnapPoint(const CFxString& keyword, OdGePoint3d* result) {
    if (const Frame* top = TopFrame(); top && top->kind == kSnap)
        return kRTERROR;
    int mode = 0;
    const int modeStatus = SnapModeFromKeyword(keyword, &mode);
    if (modeStatus != kRTNORM)
        return modeStatus;
    BeginModifier(kTypeSnap, kSnap, 0, mode);
    // The outer keywords stay valid, and any text comes back to be settled by EndModifier.
    m_io->SetKeywordLists(kAnyText, m_savedGlobal, m_savedLocal);
    *result = OdGePoint3d::kOrigin;
    // These two modes may need a second pick, on another curve, which the plain snap request
    // cannot ask for.
    int status = mode == kModeIntersection || mode == kModeApparent ? GetIntersectionPoint(mode, result)
                                                                    : GetOsnapPoint(mode, result);
    EndModifier(&status);
    return status;
}

// Forces one snap mode for a single pick and answers with the snapped point instead of the picked
// one. Expects BeginModifier to have run, as it leaves restoring the tracking switch and the input
// modifier to EndModifier.
int CFxGetPointModifier::GetOsnapPoint(int mode, OdGePoint3d* result) {
    m_io->EnableOtrackCalculation(false);
    const bool to =
        mode == kModePerpendicular || mode == kModeTangent || mode == kModeNearest || mode == kModeParallel;
    const CFxString prompt = CFxString("\n") + (mode == kModeNone ? CFxString() : to ? Tr("to ") : Tr("of "));
    const int oldOsmode = m_io->GetCurrentOSMODE();
    // The snap setting is not among the values BeginModifier saves, so this guard puts it back on
    // each way out, exceptions included.
    auto restoreOsmode = OnScopeExit([&] { m_io->SetCurrentOSMODE(oldOsmode); });
    // Replaces the running snaps rather than adding to them, so no other mode can answer the pick.
    // By the numbering above, mode 3 is bit 2, the value 4.
    m_io->SetCurrentOSMODE(CFxUtils::ConvertToOSMODE(mode));
    m_io->SetInputModifier(kTypeSnap, mode);
    // A snap left from an earlier cursor position must not answer this request.
    m_io->SetOsnapPoint(nullptr);
    OdGePoint3d picked;
    const int status =
        m_io->PointInputLoop(false, prompt, nullptr, &picked, m_tracker, CFxString(), &m_trackers);
    if (status != kRTNORM)
        return status;
    OdGePoint3d snapped;
    // A typed or queued point snaps as a pick there would have.
    if (m_io->GetOsnapPoint(snapped) || (m_io->UpdateOsnapAt(picked) && m_io->GetOsnapPoint(snapped))) {
        *result = snapped;
        return kRTNORM;
    }
    // With no snap asked for, the picked point itself is the answer. In the other modes a pick
    // that snaps to nothing is reported and fails, and the result keeps what the caller put there.
    if (mode == kModeNone) {
        *result = picked;
        return kRTNORM;
    }
    ReportNotFound(mode);
    return kRTERROR;
}

// The first pick either hits an intersection, which ends the request, or yields a curve, and then
// a second pick supplies the curve to intersect with it. The tracker collects both while the
// cursor moves and holds the computed point.
int CFxGetPointModifier::GetIntersectionPoint(int mode, OdGePoint3d* result) {
    m_io->EnableOtrackCalculation(false);
    const int oldOsmode = m_io->GetCurrentOSMODE();
    auto restoreOsmode = OnScopeExit([&] { m_io->SetCurrentOSMODE(oldOsmode); });
    CFxUserIOExtendedIntersectionTracker tracker(m_tracker, mode);
    // A typed or queued point is taken as if the cursor had picked there.
    auto replay = [&](const OdGePoint3d& picked) {
        // Leaves the tracker alone if the cursor already did the work: the point is found, or the
        // first phase has its curve. In the second phase a held first curve is expected and does
        // not stop the replay.
        if (tracker.IsPointFound() || (!tracker.IsSecondPhase() && !tracker.GetFirstCurve().isEmpty()))
            return;
        // The tracker can be updated only in a view; without one it keeps its state and the checks
        // after the pick decide.
        if (CFxView* view = m_io->GetAnswerView()) {
            m_io->UpdateOsnapAt(picked);
            tracker.UpdateInView(*m_io, *view);
        }
    };

    // Both modes are on for the first pick, whichever was asked for: bits 11 and 5, or 2048 + 32 =
    // 2080. The second pick is narrowed to the requested mode.
    m_io->SetCurrentOSMODE(CFxUtils::ConvertToOSMODE(kModeApparent) |
                           CFxUtils::ConvertToOSMODE(kModeIntersection));
    m_io->SetInputModifier(kTypeSnap, mode);
    m_io->SetOsnapPoint(nullptr);
    OdGePoint3d picked;
    int status = m_io->PointInputLoop(false, CFxString("\n") + Tr("of "), nullptr, &picked, &tracker,
                                      CFxString(), &m_trackers);
    if (status != kRTNORM)
        return status;
    replay(picked);
    if (tracker.IsPointFound()) {
        *result = tracker.GetResultPoint();
        return kRTNORM;
    }
    if (!tracker.GetFirstCurve().isEmpty()) {
        m_io->SetCurrentOSMODE(CFxUtils::ConvertToOSMODE(mode));
        m_io->SetInputModifier(kTypeSnap, mode);
        // The first pick's snap must not answer for the second.
        m_io->SetOsnapPoint(nullptr);
        // Must be set before the second request and its replay: with the first curve held and the
        // phase unchanged, replay would return without looking at the new point.
        tracker.SetSecondPhase(true);
        status =
            m_io->PointInputLoop(false, Tr("and "), nullptr, &picked, &tracker, CFxString(), &m_trackers);
        if (status != kRTNORM)
            return status;
        replay(picked);
        if (tracker.IsPointFound()) {
            *result = tracker.GetResultPoint();
            return kRTNORM;
        }
    }
    // Reached when the first pick gave neither point nor curve, or when the second gave no
    // intersection with the first curve.
    ReportNotFound(mode);
    return kRTERROR;
}

// Builds the result from several picks. For ".XY" the first pick gives X and Y, the prompt becomes
// "(need Z)", and the second pick or a typed number gives Z. Coordinates already taken stay in the
// result while the loop asks for the rest.
int CFxGetPointModifier::GetPointFilter(int type, int bits, OdGePoint3d* result) {
    // The nested call pushes no frame and writes no point; it changes the running filter's frame
    // and returns at once. The loop below, still waiting in its request, finds the new value
    // there.
    if (Frame* top = TopFrame(); top && top->kind == kFilter) {
        // A filter typed at a filter's prompt changes what its next pick supplies.
        top->value = bits;
        return kRTNORM;
    }
    BeginModifier(type, kFilter, bits, -1);
    int remaining = kXYZ;
    bool first = true;
    for (;;) {
        // Read before the request, because a filter typed during it overwrites the frame's value
        // and the comparison afterwards needs the old one.
        const int asked = TopFrame()->value;
        const CFxString prompt =
            first || remaining == kXYZ
                ? CFxString("\n") + Tr("of ")
                : CFxString(
                      Tr("(need %1) ").toQString().arg(CoordinateLetters(remaining).toQString(), 0, ' '));
        m_io->SetKeywordLists(0, m_savedGlobal, m_savedLocal);
        OdGePoint3d picked;
        int status = AskPoint(type, prompt, &picked, m_tracker);
        if (status != kRTNORM) {
            EndModifier(&status);
            return status;
        }
        // The picked variable holds no answer in this case, so it is dropped. Typing ".Y" at
        // "(need YZ)" leaves X as taken, asks again with "of ", takes Y from that pick and then
        // needs Z.
        if (TopFrame()->value != asked) {
            // A nested filter chose other coordinates: they are asked afresh.
            first = true;
            continue;
        }
        // The first pick supplies the coordinates the filter names, a later one all that are still
        // missing.
        int take = asked;
        if (!first) {
            // A plain number supplies the last missing coordinate.
            double value = 0;
            CFxUnitsFormatter* formatter = m_io->GetUnitsFormatter();
            // With Z missing, a typed "5" becomes (5, 5, 5), and the mask then lets Z alone
            // through. Setting all three saves finding out which coordinate is meant. With two
            // missing a single number would be ambiguous, so the pick is used.
            if (IsSingleBit(remaining) && formatter &&
                formatter->StringToReal(value, m_io->GetInputText(), false, true) == kRTNORM)
                picked = OdGePoint3d(value, value, value);
            take = remaining;
        }
        CopyCoordinates(picked, take, *result);
        remaining &= ~take;
        // For ".XYZ" this is already true after the first pick, so no second prompt appears.
        if (remaining == 0) {
            EndModifier(&status);
            return status;
        }
        first = false;
    }
}

// Asks a base point and then the result as an offset from it. The outer keywords are not offered
// at either prompt, as the keyword list is emptied until EndModifier.
int CFxGetPointModifier::GetFromPoint(OdGePoint3d* result) {
    BeginModifier(kTypeFrom, kFrom, 0, -1);
    m_io->SetKeywords(0, CFxKeywordArray());
    *result = OdGePoint3d::kOrigin;
    OdGePoint3d base;
    int status = AskPoint(kTypeFrom, CFxString("\n") + Tr("Base point"), &base, m_tracker);
    if (status == kRTNORM) {
        // The offset is typed relative to the base point, or shown by the rubber band from it.
        OdGePoint3d outerBase;
        const bool hadBase = m_io->GetBasePoint(outerBase);
        // Puts back the outer request's base point, or null if it had none, when this block ends
        // and so before EndModifier settles the status.
        auto restoreBase = OnScopeExit([&] { m_io->SetBasePoint(hadBase ? &outerBase : nullptr); });
        m_io->SetBasePoint(&base);
        // Typed relative coordinates refer to the last point, so the base must be stored before
        // the offset is asked. Without a document or database this step is skipped.
        if (CFxDatabase* database = m_io->GetDocument() ? m_io->GetDocument()->GetFxDatabase() : nullptr)
            database->StoreLastPoint(base);
        status = AskPoint(kTypeFrom, Tr("(Offset)"), result, m_tracker);
    }
    EndModifier(&status);
    return status;
}

// The second point is asked only after a valid first one, and the result is averaged only when
// both are there: (0, 0, 0) and (4, 2, 0) give (2, 1, 0). Otherwise it stays at the origin.
int CFxGetPointModifier::GetMidBetweenPoints(OdGePoint3d* result) {
    BeginModifier(kTypeMidBetween, kMidBetween, 0, -1);
    m_io->SetKeywords(kAnyText, CFxKeywordArray());
    *result = OdGePoint3d::kOrigin;
    OdGePoint3d p1, p2;
    int status = AskPoint(kTypeMidBetween, CFxString("\n") + Tr("First point of mid"), &p1, m_tracker);
    if (status == kRTNORM)
        status = AskPoint(kTypeMidBetween, CFxString("\n") + Tr("Second point of mid"), &p2, m_tracker);
    if (status == kRTNORM)
        *result = OdGePoint3d((p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5, (p1.z + p2.z) * 0.5);
    EndModifier(&status);
    return status;
}

// Chains any number of points, each the base for the next, until Enter or another status ends the
// loop. The last accepted point is the result.
int CFxGetPointModifier::GetTrackingPoints(OdGePoint3d* result) {
    BeginModifier(kTypeTracking, kTracking, 0, -1);
    // Any text is accepted so that Enter comes back as kRTKWORD with empty text, the sign that
    // ends the chain below.
    m_io->SetKeywords(kAnyText, CFxKeywordArray());
    m_io->EnableOtrackCalculation(false);
    OdGePoint3d outerBase;
    const bool hadBase = m_io->GetBasePoint(outerBase);
    auto restoreBase = OnScopeExit([&] { m_io->SetBasePoint(hadBase ? &outerBase : nullptr); });
    OdGePoint3d p;
    int status = AskPoint(kTypeTracking, CFxString("\n") + Tr("First temporary point"), &p, nullptr);
    // Tells Enter after at least one point from Enter at the first prompt. The latter has no point
    // to return and is left to EndModifier, which treats it as empty input to the outer request.
    bool tracked = false;
    while (status == kRTNORM) {
        tracked = true;
        // The next point is typed relative to the last one or shown along the band from it.
        m_io->SetBasePoint(&p);
        if (CFxDatabase* database = m_io->GetDocument() ? m_io->GetDocument()->GetFxDatabase() : nullptr)
            database->StoreLastPoint(p);
        // Made anew on each pass because the band starts at the latest point.
        CFxUserIOLineTracker band(nullptr, p, false, false);
        // Kept apart from p, so a request that ends without a point cannot disturb the one the
        // chain may end with.
        OdGePoint3d next;
        status = AskPoint(kTypeTracking, CFxString("\n") + Tr("Next point (Press ENTER to end inferencing) "),
                          &next, &band);
        if (status == kRTNORM)
            p = next;
    }
    // Enter ends the chain at its last point.
    if (tracked && status == kRTKWORD && m_io->GetInputText().isEmpty()) {
        *result = p;
        // Set before EndModifier, which would otherwise treat the empty text as an answer to the
        // outer request and might apply its default.
        status = kRTNORM;
    }
    EndModifier(&status);
    return status;
}

int CFxGetPointModifier::GetTemporaryTrackingPoint(int type, OdGePoint3d* result) {
    // Refused directly inside another temporary tracking request, and before BeginModifier, so the
    // outer frame is not touched.
    if (const Frame* top = TopFrame(); top && top->kind == kTemporaryTracking)
        return kRTERROR;
    BeginModifier(type, kTemporaryTracking, 0, -1);
    m_io->SetKeywordLists(kAnyText, m_savedGlobal, m_savedLocal);
    *result = OdGePoint3d::kOrigin;
    OdGePoint3d p;
    int status =
        AskPoint(type, CFxString("\n") + Tr("Specify temporary point") + CFxString(": "), &p, m_tracker);
    if (status == kRTNORM) {
        m_io->AddOtrackBasePoint(CFxOsnapPointImpl(0, p, CFxDetailedSubentPathPair()));
        *result = p;
        // The point becomes a base for object tracking and does not answer the outer request, so
        // the status is kRTNONE although the result holds the point. EndModifier lets this status
        // pass.
        status = kRTNONE;
    }
    EndModifier(&status);
    return status;
}

namespace {

// The longest typed text that still adds modifier keywords: longer texts are offered the same.
constexpr int LongestKeywordThreshold() {
    int longest = kSnapKeywordLength;
    for (const ModifierRow& row : kModifiers)
        longest = std::max(longest, row.minimumLength);
    for (const ModifierRow& row : kLongModifiers)
        longest = std::max(longest, row.minimumLength);
    return longest;
}

// The modifier keywords a typed text of n characters is matched against. Every typed point is
// checked for a modifier, so the few tables are built once, on first use.
const CFxKeywordsResolver& ModifierKeywords(int n) {
    // Known at compile time because it sizes the array below; a row with a greater minimum length
    // enlarges the array by itself. With the present rows it is 4.
    constexpr int kLongest = LongestKeywordThreshold();
    static std::array<std::unique_ptr<CFxKeywordsResolver>, kLongest + 1> resolvers;
    // Longer texts share the last slot: n = 9 uses the table for 4. The local names are translated
    // when a slot is first filled and stay so afterwards.
    std::unique_ptr<CFxKeywordsResolver>& resolver = resolvers[std::min(n, kLongest)];
    if (!resolver) {
        std::vector<CFxString> global, local;
        CFxGetPointModifier::GetModifierKeywords(std::min(n, kLongest), global, local);
        resolver = std::make_unique<CFxKeywordsResolver>();
        resolver->SetKeywords(global, local);
    }
    return *resolver;
}

} // namespace

// Returns whether the text was a modifier, not whether it succeeded: true can come with an error
// in the status. On false the status has not been written, and the caller may read the text as
// something else.
bool CFxUserIOImpl::ParsePointModifier(const CFxString& text, OdGePoint3d* result, int* status,
                                       CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers,
                                       assign* defaultAssigner) {
    // Underscores do not count towards the length, so "_END" has 3 characters and is offered the
    // snaps just as "END" is. A single remaining character is not a modifier.
    const int n = text.length() - int(std::count(text.str().begin(), text.str().end(), u'_'));
    if (n <= 1 || !result || !status)
        return false;
    CFxString keyword;
    std::vector<int> matches;
    if (!ModifierKeywords(n).FindKeyword(text, keyword, matches))
        return false;
    // The point filter's own tracker does not follow a modifier's requests.
    std::vector<CFxTracker*> trackers;
    // Null entries are kept in the list; the test for null also guards the call to GetName.
    if (extraTrackers)
        for (CFxTracker* extra : *extraTrackers)
            if (!extra || extra->GetName().toQString().compare("CFxFilterTracker", Qt::CaseInsensitive) != 0)
                trackers.push_back(extra);

    // Lives to the end of this function, so its destructor restores the request's state even if
    // one of the methods below throws.
    CFxGetPointModifier modifier(this, tracker, &trackers, defaultAssigner);
    if (CFxGetPointModifier::IsSnapKeyword(keyword)) {
        *status = modifier.GetSnapPoint(keyword, result);
        return true;
    }
    // From here on the found keyword is compared exactly, including case, so the names used must
    // match the spelling in the keyword tables.
    for (const FilterRow& row : kFilters)
        if (keyword.toQString() == row.global) {
            *status = modifier.GetPointFilter(row.type, row.bits, result);
            return true;
        }
    const QString g = keyword.toQString();
    if (g == "_FROm")
        *status = modifier.GetFromPoint(result);
    else if (g == "_MTP" || g == "_M2P")
        *status = modifier.GetMidBetweenPoints(result);
    else if (g == "_TRAcking" || g == "_TK")
        *status = modifier.GetTrackingPoints(result);
    else if (g == "_TT")
        *status = modifier.GetTemporaryTrackingPoint(kTypeTemporaryTracking, result);
    else
        return false;
    return true;
}
