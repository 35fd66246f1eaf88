// The second stage of an area selection: from its first point to the objects given to the set.
#include "CFxBigCrossCursor.h"
#include "CFxDocument.h"
#include "CFxFrameTracker.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxKeywordArray.h"
#include "CFxSelectionSet.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSelectionSupport.h"
#include "FxRequestSupport.h"
#include "OdGeContext.h"

#include <memory>
#include <vector>

using namespace fxrequest;
using namespace fxselection;

namespace {

// The text is looked up through Tr before the markup goes round it, so callers pass the
// untranslated source string. The result starts on a new line and ends with a right-pointing
// double angle mark.
CFxString BoldPrompt(const char* text) {
    return CFxString(u"\n<b>") + CFxString(Tr(text)) + CFxString(u"</b>&raquo;");
}

// A selection set of the document for one step; deleted (after clearing) on every path.
struct TemporarySetDeleter {
    // A null set never gets here, because unique_ptr skips its deleter when it holds nothing; so a
    // failed creation needs no check.
    void operator()(CFxSelectionSet* set) const {
        set->Clear();
        delete set;
    }
};
using TemporarySet = std::unique_ptr<CFxSelectionSet, TemporarySetDeleter>;

// Keeps one tracker in a tracker vector for a scope.
class ScopedTracker {
public:
    // The vector keeps a plain pointer, so the tracker must outlive this object, and the vector
    // must too.
    ScopedTracker(std::vector<CFxTracker*>* trackers, CFxTracker* tracker)
        : m_trackers(trackers), m_tracker(tracker) {
        m_trackers->push_back(tracker);
    }
    ~ScopedTracker() {
        // Searches from the back, so that the entry removed is the latest one, even if the caller
        // had put the same tracker in earlier. The loop must stop after the erase, which
        // invalidates the iterator.
        for (auto it = m_trackers->end(); it != m_trackers->begin();) {
            if (*--it == m_tracker) {
                m_trackers->erase(it);
                break;
            }
        }
    }
    ScopedTracker(const ScopedTracker&) = delete;
    ScopedTracker& operator=(const ScopedTracker&) = delete;

private:
    std::vector<CFxTracker*>* m_trackers;
    CFxTracker* m_tracker;
};

// The points are gathered in an OdArray, which the frame tracker takes, while the polygon and
// fence selections are handed a std::vector.
std::vector<OdGePoint3d> AsVector(const OdArray<OdGePoint3d>& points) {
    return std::vector<OdGePoint3d>(points.begin(), points.end());
}

} // namespace

// The state picks the figure: 1 tries a pick at the point and falls back to a box, 12 goes
// straight to the box, 3 is a crossing window, 9 a window, 5 a crossing polygon, 10 a polygon and
// 6 a fence. The accepted points are appended to points, beginning with firstPoint, after whatever
// the caller already has there.
int CFxUserIOImpl::SelectFromFirstPoint(const OdGePoint3d& firstPoint, CFxSelectionSet* set, int state,
                                        const kvt_resbufW* filter, OdArray<OdGePoint3d>* points,
                                        std::vector<CFxTracker*>* trackers) {
    OdArray<OdGePoint3d> localPoints;
    if (!points)
        points = &localPoints;
    points->append(firstPoint);
    // Taken as copies, because the ResetKeywords and SetKeywords calls below replace the lists
    // that restoreKeywords has to put back.
    const std::vector<CFxString> callerGlobal = m_keywords.GetKeywords();
    const std::vector<CFxString> callerLocal = m_keywords.GetKeywordsLocal();
    auto restoreKeywords = [&] { SetKeywordLists(0, callerGlobal, callerLocal); };
    ResetKeywords(8);
    std::vector<CFxTracker*> ownTrackers;
    if (!trackers)
        trackers = &ownTrackers;

    // Held for the whole call, since the selection methods are only given the raw pointer.
    const OdResBufPtr chain = FilterChain(filter);
    CFxView* view = m_document ? m_document->GetActiveFxView() : nullptr;
    const bool acceptRelease = HostPickdrag() == 1;
    const CFxString invalid(Tr("\nInvalid response."));

    if (state == 1 || state == 12) {
        TemporarySet temporary(m_document ? m_document->CreateSelectionSet(0, false) : nullptr);
        if (temporary) {
            temporary->SetNestedEntSelect(set->IsNestedEntSelect());
            // The step's own set never shows: its highlight would be taken back from the view
            // when it is cleared, although the objects stay selected in the request's set.
            temporary->SetDisableRedraw(true);
        }
        // Read before the wait for the second corner, as the key may be up again by then. Shift at
        // either corner is enough to merge.
        const bool shift = CFxInputPointManagerImpl::GetHitTestInfoImpl()->IsShiftHeld();
        const bool merging = HostPickadd() == 1 || set->IsRemoveMode() || shift;
        // A trial pick into the temporary set: the request's own set stays untouched until it is
        // known whether anything lies under the point. State 12 gives 0 here and so goes on to the
        // box.
        const int picked = state == 1 && temporary
                               ? temporary->SelectByPoint(firstPoint, GetPickboxSize(), view, chain.get(),
                                                          HostQxMultisel() == 0)
                               : 0;
        if (picked == CFxSelectionSet::kPickEscaped) {
            // Escape stopped the pick: it ends the selection as it would at the prompt.
            temporary.reset();
            restoreKeywords();
            return kRTCAN;
        }
        // A hit completes the selection with one point. With 0 found, the same point becomes the
        // first corner of a box.
        if (picked > 0) {
            // Joined to the selection by the set's own pick, so that remove and toggle (Shift)
            // modes apply to what was found; otherwise in place of the selection.
            if (merging)
                set->SelectByPoint(firstPoint, GetPickboxSize(), view, chain.get(), HostQxMultisel() == 0);
            else
                set->SetIdArray_obsolete(temporary->GetIdArray(), false, true);
            temporary.reset();
            restoreKeywords();
            return kRTNORM;
        }
        CFxFrameTracker frame(firstPoint);
        const CFxString prompt = state == 12 ? BoldPrompt("Specify opposite corner") : CFxString();
        EnableOsnapCalculation(false);
        OdGePoint3d corner;
        const int status =
            PointInputLoop(acceptRelease, prompt, nullptr, &corner, &frame, CFxString(), trackers);
        // Shift may have been pressed with the second corner.
        const bool merge = merging || CFxInputPointManagerImpl::GetHitTestInfoImpl()->IsShiftHeld();
        // Without merging, the box replaces the selection, so the old objects must go before the
        // new ones are selected.
        if (!merge)
            set->Clear();
        bool escaped = false;
        if (status == kRTNORM) {
            points->append(corner);
            // Two corners equal within the tolerance span no box, for example (5,5) given twice,
            // so the point is picked instead. AnsweringStep returning false means that the
            // selection was escaped.
            if (!corner.isEqualTo(firstPoint, OdGeContext::gTol))
                escaped = !AnsweringStep([&] { set->SelectByBox(firstPoint, corner, view, chain.get()); });
            else
                set->SelectByPoint(firstPoint, GetPickboxSize(), view, chain.get(), false);
        }
        temporary.reset();
        if (escaped)
            return CancelSelection(set);
        if (status == kRTCAN)
            return kRTCAN;
        restoreKeywords();
        return status;
    }

    // Here the state alone decides between crossing and window, and there is no trial pick at the
    // first point.
    if (state == 3 || state == 9) {
        OdArray<OdGePoint3d> q;
        q.append(firstPoint);
        CFxFrameTracker frame(CFxFrameTracker::kRectangle, state == 9 ? 1 : 2, q);
        EnableOsnapCalculation(false);
        ResetKeywords(8);
        OdGePoint3d corner;
        const int status = PointInputLoop(acceptRelease, BoldPrompt("Specify opposite corner"), nullptr,
                                          &corner, &frame, invalid, trackers);
        bool escaped = false;
        if (status == kRTNORM) {
            points->append(corner);
            if (corner.isEqualTo(firstPoint, OdGeContext::gTol))
                set->SelectByPoint(firstPoint, GetPickboxSize(), view, chain.get(), false);
            else
                escaped = !AnsweringStep([&] {
                    if (state == 3)
                        set->SelectByCrossingWindow(firstPoint, corner, view, chain.get());
                    else
                        set->SelectByWindow(firstPoint, corner, view, chain.get());
                });
        }
        restoreKeywords();
        return escaped ? CancelSelection(set) : kRTNORM;
    }

    if (state == 5 || state == 6 || state == 10) {
        CFxKeywordArray undo;
        undo.push_back(CFxString(u"_Undo"),
                       CFxString(QCoreApplication::translate(
                           "CFxUserIOImpl", "Undo",
                           "[CROSSING] Command Option: Upper- and Lowercase letters are relevant.")));
        const bool fence = state == 6;
        // The values for polygons match those of the rectangles above: 1 for the window kind, 2
        // for the crossing kind. A fence passes -1.
        const int colourMode = state == 10 ? 1 : (state == 5 ? 2 : -1);
        // Only the vertices of this figure, whereas points may also hold earlier entries of the
        // caller. Both grow and shrink together in the loop.
        OdArray<OdGePoint3d> q;
        q.append(firstPoint);
        int status = kRTNORM;
        bool going = true;
        while (going) {
            // Declared before its ScopedTracker, so that it is destroyed after it: the pointer has
            // left the vector before the cursor is gone.
            CFxBigCrossCursor cross;
            ScopedTracker crossTracker(trackers, &cross);
            OdGePoint3d next;
            if (!q.isEmpty()) {
                CFxFrameTracker frame(fence ? CFxFrameTracker::kFence : CFxFrameTracker::kPolygon, colourMode,
                                      q);
                SetKeywords(8, undo);
                SetPrompt(CFxString(Tr("Enter to exit")));
                const CFxString prompt = FormatPrompt(
                    CFxString(Tr(fence ? "Specify next crossline point" : "Specify next point")));
                status = PointInputLoop(acceptRelease, prompt, nullptr, &next, &frame, invalid, trackers);
                if (status == kRTKWORD) {
                    // The comparison uses the global keyword, so it does not depend on the
                    // translated one shown to the user.
                    if (GetInputText().equalNoCase(CFxString(u"_Undo"))) {
                        if (!points->isEmpty())
                            points->removeLast();
                        // Undo may take back even the first vertex: from A, B one undo leaves A, a
                        // second leaves nothing, and the next turn asks for a start point again.
                        q.removeLast();
                    } else {
                        // Any other keyword answer closes the figure with the vertices given so
                        // far.
                        going = false;
                    }
                } else if (status == kRTCAN) {
                    going = false;
                } else if (status == kRTNORM) {
                    points->append(next);
                    q.append(next);
                }
            } else {
                // With no vertex left there is nothing to undo, so the keyword is not offered, and
                // no frame is drawn.
                ResetKeywords(8);
                const CFxString prompt = FormatPrompt(
                    CFxString(Tr(fence ? "Specify crossline start point" : "Specify polygon start point")));
                status =
                    PointInputLoop(acceptRelease, prompt, nullptr, &next, nullptr, CFxString(), trackers);
                if (status == kRTNORM) {
                    points->append(next);
                    q.append(next);
                } else if (status == kRTKWORD || status == kRTCAN) {
                    going = false;
                }
            }
        }
        bool escaped = false;
        // A cancelled figure selects nothing; otherwise the whole figure is selected in one step,
        // after its last vertex is known.
        if (status != kRTCAN)
            escaped = !AnsweringStep([&] {
                if (state == 5)
                    set->SelectByCrossingPolygon(AsVector(q), view, chain.get());
                else if (state == 10)
                    set->SelectByPolygon(AsVector(q), view, chain.get());
                else
                    set->SelectByFence(AsVector(q), view, chain.get());
            });
        restoreKeywords();
        return escaped ? CancelSelection(set) : kRTNORM;
    }

    // A state not handled above selects nothing, though firstPoint has already been added to
    // points.
    restoreKeywords();
    return kRTNORM;
}
