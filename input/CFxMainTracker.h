#pragma once
// The idle-state tracker of a document: while no request waits it turns the mouse and the keys of
// the drawing views into actions. The wheel zooms about the cursor; a left press selects through
// "._MAINSELECT " or drags a hot grip; Escape cancels and clears the selection; the middle button
// pans; the right button runs the context menu or the customized button action; a hold on the
// selection drags the selected objects out of the view. Editing itself is left to the internal
// commands it sends through the run-command entry.

#include "CFxTracker.h"

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CFxDocument;
class CFxView;
class OdDbDatabase;
class QDrag;

class CFxMainTracker : public QObject, public CFxTracker {
public:
    explicit CFxMainTracker(CFxDocument* document);
    CFxDocument* GetDocument() const { return m_document; }

    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    // Geometry dragged over the view: the event is taken so that the view shows the preview.
    void FinalUpdate(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    // The cursor's coordinates on the status bar, as COORDS asks.
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
    // The preview of geometry dragged into the view.
    void DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
    bool CheckRegenAbort(const CFxInputPointManager* manager) const override;

    // Drags the selected objects out of the view: a drawing of them is written to a temporary file
    // and offered with their ids and the base point. Nothing is dragged when the file cannot be made.
    void StartGeometryDrag(const OdGePoint3d& basePoint);

    // The zoom factor for a wheel turn: whole notches of 120 (with what earlier turns left over)
    // each zoom by 1/(1 - t) in or (1 - t) out, t = zoomFactor / 300; the remainder is kept for
    // the next turn. reversed turns the direction round.
    static double WheelZoomFactor(int delta, int zoomFactor, bool reversed);

    // The objects of the drawing that a drag names by their addresses, found among the drawing's
    // own objects (model space and the current layout), so that no address is followed.
    static std::vector<OdDbObjectId> ObjectsByAddress(OdDbDatabase* database,
                                                      const std::vector<std::uint64_t>& addresses);

    // Runs a drag that is ready: QDrag::exec with copy, move and link offered, move the default.
    // Tests put in a runner that records the drag instead; null restores the default.
    using DragRunner = std::function<void(QDrag& drag)>;
    static void SetDragRunner(DragRunner runner);

    // The temporary drag files this process wrote; removed at exit.
    static QString MakeTemporaryDrawingName(const QString& folder);
    static void RemoveTemporaryDrawings();

private:
    void WheelZoom(CFxHitTestInfo* event);
    void LeftPress(CFxTrackerContext* context, CFxHitTestInfo* event, bool hookArmed);
    void Cancel(CFxHitTestInfo* event);
    // Whether the document's innermost request has taken its answer and not yet given it to its
    // command.
    static bool AnswerTaken(CFxDocument* document);
    static void DropTypedAhead(CFxDocument* document);
    void MiddlePress(CFxTrackerContext* context, CFxHitTestInfo* event, bool hookArmed);
    void RightPress(CFxTrackerContext* context, CFxHitTestInfo* event);
    void RightRelease(CFxTrackerContext* context, CFxHitTestInfo* event, bool hookArmed);
    void LeftDoubleClick(CFxTrackerContext* context, CFxHitTestInfo* event);
    void Hold(CFxTrackerContext* context, CFxHitTestInfo* event);
    // A LISP mouse hook wants this button's event, and no block holds.
    bool IsMouseHookArmed(CFxTrackerContext* context, const CFxHitTestInfo* event) const;
    void SendMouseHook(CFxTrackerContext* context, int button);
    CFxDocument* EventDocument(const CFxHitTestInfo* event) const;

    CFxDocument* m_document;
    // A right press with a modifier, or the time-sensitive menu, acted already: the next right
    // release does nothing.
    bool m_rightButtonHandled = false;
    // The last left press changed how many objects are selected: its hold starts no drag.
    bool m_selectionChangedByPress = false;
};
