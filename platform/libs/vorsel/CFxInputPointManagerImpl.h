#pragma once
// The input point manager of a document: it turns the events of the document's drawing views
// into hit-test information, hands it to the registered trackers in order (Update, then
// FinalUpdate) and has them draw at every repaint (DrawTracker, then DrawDDTracker). It keeps the
// points a request works with on the working plane: the cursor point (snapped to the grid under
// SNAPMODE), the base point and the rubber-line point (held to the axes under ORTHOMODE). A
// button held still produces one continuous event through the hold timer. It also keeps the
// request's parameter parser, whether a request waits, and the input-context reactors.

#include "CFxDeviceReactor.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxHoldTimer.h"
#include "CFxInputPointManager.h"
#include "CFxGripPointsImpl.h"
#include "CFxOsnapPointImpl.h"
#include "CFxPolarTracking.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>
#include <vector>

class CFxDrawContext;
class CFxInputContextReactor;
class CFxLayoutViews;
class CFxOverallWindow;
class CFxSelectionSet;
class CFxView;
class QEvent;
class QColor;
class QPainter;
class QRect;
class QWidget;

class CFxInputPointManagerImpl : public QObject, public CFxInputPointManager, public CFxDeviceReactor {
public:
    // How long a button must be held still before the continuous event.
    static constexpr int kHoldMilliseconds = 600;

    explicit CFxInputPointManagerImpl(CFxDocument* document = nullptr);
    ~CFxInputPointManagerImpl() override;

    CFxDocument* GetHitTestDocument() const override { return m_hitTest.GetDocument(); }
    void SetHitTestDocument(CFxDocument* document) override { m_hitTest.SetDocument(document); }
    // Forgets the document: its events are dropped from now on.
    void Uninit();

    // The parser that feeds the document's requests; not owned, null when none is set.
    CFxExpressionParser* GetParameterParser() const override { return m_parameterParser; }
    void SetParameterParser(CFxExpressionParser* parser) override { m_parameterParser = parser; }
    bool IsPending() const override { return m_pending; }
    void SetPending(bool pending) override {
        m_pending = pending;
        if (!pending)
            m_hasPolar = false;
    }

    // A tracker is added once; removing one during a walk leaves the rest of the walk intact.
    void AddTracker(CFxTracker* tracker) override;
    void RemoveTracker(CFxTracker* tracker) override;
    const std::vector<CFxTracker*>& GetTrackers() const { return m_trackers; }

    void AddInputContextReactor(CFxInputContextReactor* reactor);
    void RemoveInputContextReactor(CFxInputContextReactor* reactor);
    const std::vector<CFxInputContextReactor*>& GetInputContextReactors() const { return m_reactors; }

    CFxHitTestInfo* GetHitTestInfo() override { return &m_hitTest; }
    CFxHitTestInfoImpl* GetHitTestInfoImpl() { return &m_hitTest; }

    // An event of a view widget of the document's overall window: recorded, the cursor point
    // computed, the trackers told, a repaint asked for. True when a tracker acknowledged it.
    // Events arriving while no document is set, or after the document closed, are dropped.
    bool ProcessViewEvent(CFxOverallWindow* window, QEvent* event);
    // While the pointer is over the view, the pointing state is taken afresh at the pointer's
    // place in the views as they are now: after a zoom or pan moved the drawing under a pointer
    // that stayed, and when a request starts, so that its rubber line or window starts at the
    // cursor. False, and nothing changed, while the pointer is elsewhere.
    bool FollowPointer(const CFxLayoutViews& views);
    bool FollowPointer();
    // Around a wait for input (the begin and end events of a request, handed over directly): a
    // program event of this document starts a fresh record; an input event is processed.
    void InitializeHitTestInfo(CFxDrawContext* displayContext, QEvent* event);
    // The trackers are drawn again in the context's view.
    void RecalculateTrackers(CFxDrawContext* displayContext);
    // The trackers' pass of a repaint, after the drawing.
    void DrawTrackers(CFxOverallWindow* window, QPainter& painter);

    OdGePoint3d GetPrimaryPoint() const override { return m_primaryPoint; }
    void SetPrimaryPoint(const OdGePoint3d& point, bool notify) override;
    bool GetBasePoint(OdGePoint3d& point) const override;
    void SetBasePoint(const OdGePoint3d* point) override;
    OdGePoint3d GetRubberLinePoint() const override;

    void SetWorkingPlane(const OdGePlane& plane) override;
    OdGePlane GetWorkingPlane() const override { return m_workingPlane; }
    OdGeMatrix3d WorldToWorkingPlaneMatrix() const override;
    void GetWorkingPlaneSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& normal) const override;
    OdGePoint3d GetPickPoint() const override { return m_pickPoint; }
    // The cursor at a window position of a view, on the working plane and snapped under SNAPMODE.
    OdGePoint3d CursorPoint(const CFxView& view, int x, int y) const;
    // The same before grid snap.
    OdGePoint3d PlanePoint(const CFxView& view, int x, int y) const;

    // Running object snaps. While a request waits (IsPending) and calculation is on, each cursor
    // move looks for the snap point of the current OSMODE within APERTURE pixels of the cursor;
    // GetFinalPoint then takes it. An input modifier of type 1 forces its own snap mode (1 end
    // point to 14 parallel) until it is reset with type 0; other types are only recorded.
    void EnableOsnapCalculation(bool enable);
    bool IsOsnapCalculationEnabled() const { return m_osnapEnabled; }
    void EnableOtrackCalculation(bool enable);
    bool IsOtrackCalculationEnabled() const { return m_otrackEnabled; }
    void SetInputModifier(int type, int mode);
    int GetInputModifierType() const { return m_modifierType; }
    int GetInputModifierMode() const { return m_modifierMode; }
    // The OSMODE in force: the one set here, else the host's.
    int GetCurrentOSMODE() const;
    void SetCurrentOSMODE(int osmode) { m_osmode = osmode; }
    // Whether the rubber-line point is held to the axes (ortho), as the drawing aids ask.
    void EnableOrthoCalculation(bool enable) { m_ortho = enable; }
    bool IsOrthoCalculationEnabled() const { return m_ortho; }
    // Polar tracking (CFxPolarTracking) of the cursor from the base point while a request waits;
    // the rubber-line point, and so the picked point, is then held on the tracked ray. Null when
    // the cursor is near no polar angle.
    const CFxPolarTracking::Track* GetPolarTrack() const { return m_hasPolar ? &m_polar : nullptr; }
    void UpdatePolarTrack(const CFxView& view);
    // The aperture in pixels: the one set here, else the host's APERTURE (10 without one).
    int GetAperture() const;
    void SetAperture(int pixels) { m_aperture = pixels; }
    // Whether snaps take points on hatches: as set here, else the host's OSOPTIONS without its
    // first bit (none without a host, as OSOPTIONS is by default).
    bool SnapsToHatches() const;
    void SetSnapsToHatches(bool snaps) { m_snapsToHatches = snaps ? 1 : 0; }
    bool GetOsnapPoint(OdGePoint3d& point) const override;
    // The snap found for the cursor; null when there is none.
    const CFxOsnapPoint* GetOsnap() const { return m_hasOsnap ? &m_osnap : nullptr; }
    // A tracker's own snap point (an OdDb::OsnapMode; intersection by default), or none for null.
    void SetOsnapPoint(const OdGePoint3d* point, int mode = 6);
    void SetOsnapPoint(int mode, const OdGePoint3d& point, const CFxDetailedSubentPathPair& paths);
    // Tracking points: the cursor is aligned horizontally or vertically (in the view) through them
    // when no snap is found. The newest kOtrackPoints are kept.
    static const int kOtrackPoints = 7;
    void AddOtrackBasePoint(const OdGePoint3d& point);
    void AddOtrackBasePoint(const CFxOsnapPointImpl& point) { AddOtrackBasePoint(point.GetPoint()); }
    void ClearOtrackBasePoints() { m_otrackPoints.clear(); }
    const std::vector<OdGePoint3d>& GetOtrackBasePoints() const { return m_otrackPoints; }
    // Mode 1: the entities under the aperture at the primary point in the view, each as a path of
    // its own id (in a sheet's paper view, those of the sheet). Other modes select nothing.
    CFxSubentPaths GetSelectionSet(int mode, const CFxView& view) const;
    // Mode 1 at a window position of a layout: in a sheet, the entities of the paper view and
    // then those seen through each viewport under the position, each path flagged with the
    // number of the view it was seen in.
    CFxSubentPaths GetSelectionSet(int mode, const CFxLayoutViews& views, int x, int y) const;
    // The same at the cursor in the document's views.
    CFxSubentPaths GetSelectionSet(int mode) const;
    // Looks for the snap at the primary point in what the view shows: within a move's budget,
    // or, for a click or a typed point, as long as it needs (Escape stops it). A move's look that
    // leaves the first-time work of a curve near the pointer unfinished (its shape, its pieces)
    // looks again from the event loop while the pointer rests, each look going on with the work,
    // until the snap is found: the window answers between two.
    void UpdateOsnap(const CFxView& view, bool complete = false);
    // The view that answers stand in: the document's active view, else the main view of the
    // window that sent the last event; null without drawing views.
    CFxView* GetAnswerView() const;
    // A point typed or queued instead of picked: the snap is looked for as if the cursor stood
    // at that world point in the answer view (the primary point moves there). False without a
    // view or a snap.
    bool UpdateOsnapAt(const OdGePoint3d& point);
    // Draws the snap marker, a square around the point, in the view.
    void DrawOsnapMarker(QPainter& painter, const CFxView& view) const;
    bool FollowCursorInView(CFxOverallWindow* window, const QEvent* event);
    // The cursor, pick and snap points and the hot grip for the pointer at a pixel of the view;
    // a click's snap is looked for in full.
    void PointAt(const CFxView& view, int x, int y, bool click = false);
    void DrawCursor(QPainter& painter, const QRect& area, const QColor& colour) const;

    // Grips of the main selection set, drawn as squares; the hot grip is the one under the cursor
    // (within the grip size) or the one set here.
    static const int kGripSize = 5;
    CFxGripPointsImpl* GetGripPointsImpl() { return &m_grips; }
    // The grips follow the set; null takes the document's main selection set.
    void UpdateOnMainSelectionChanged(CFxSelectionSet* set = nullptr);
    bool GetGripPoint(OdGePoint3d& point) const;
    void SetGripPoint(const OdGePoint3d* point);
    // Makes the grip under the primary point hot, or none.
    void UpdateHotGrip(const CFxView& view);
    // The grips of the view's own space, within its frame.
    void DrawGrips(QPainter& painter, const CFxView& view) const;
    // The temporary vectors and the rubber band in the views of the window.
    void DrawTemporaryGraphics(QPainter& painter, const CFxLayoutViews& views,
                               const QColor& foreground) const;

    // True when a tracker reports user activity.
    bool CheckRegenAbort() const override;

    // Temporary vectors and the rubber band, drawn over the drawing at each repaint.
    struct GrVector {
        CFxView* view = nullptr;
        int color = 7;
        OdGePoint3d from;
        OdGePoint3d to;
        int highlight = 0;
    };
    // At most this many vectors are kept; the oldest go first.
    static constexpr std::size_t kMaxGrVecs = 100000;
    void AddGrVecsVector(CFxView* view, int color, const OdGePoint3d& from, const OdGePoint3d& to,
                         int highlight) override;
    void ClearGrVecs() override;
    const std::vector<GrVector>& GetGrVecs() const { return m_grVecs; }
    int SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second) override;
    int GetDragMode() const { return m_dragMode; }

    // The hold timer; tests put in one they fire themselves.
    void SetHoldTimer(std::unique_ptr<CFxHoldTimer> timer);
    void StopContinuousEventTimer();
    bool IsContinuousEventTimerActive() const { return m_holdTimer && m_holdTimer->IsActive(); }

private:
    struct DrawingModes;
    void CollectUnderAperture(const CFxView& view, const OdGePoint3d& cursor, CFxSubentPaths& paths) const;
    DrawingModes ReadDrawingModes() const;
    bool AcceptsEvents() const;
    bool IsRegistered(const CFxTracker* tracker) const;
    CFxOverallWindow* Window() const;
    // The host services of the document's drawing; null without one.
    class CFxHostAppServices* HostServices() const;
    void Dispatch(const CFxLayoutViews* views);
    void OnHold();
    void FollowButtons();
    CFxView* CurrentView(const CFxLayoutViews& views) const;

    CFxDocument* m_document;
    CFxHitTestInfoImpl m_hitTest;
    CFxExpressionParser* m_parameterParser = nullptr;
    bool m_pending = false;
    std::vector<CFxTracker*> m_trackers;
    std::vector<CFxInputContextReactor*> m_reactors;
    OdGePoint3d m_primaryPoint;
    OdGePoint3d m_pickPoint;
    bool m_cursorInView = false;
    QPointF m_cursorPixel;
    bool m_hasBasePoint = false;
    OdGePoint3d m_basePoint;
    OdGePlane m_workingPlane;
    bool m_osnapEnabled = true;
    bool m_otrackEnabled = true;
    bool m_ortho = false;
    int m_modifierType = 0;
    int m_modifierMode = 0;
    int m_osmode = -1;
    int m_aperture = -1;
    int m_snapsToHatches = -1; // -1: as OSOPTIONS says
    bool m_hasOsnap = false;
    CFxOsnapPointImpl m_osnap;
    bool m_hasPolar = false;
    CFxPolarTracking::Track m_polar;
    std::vector<OdGePoint3d> m_otrackPoints;
    CFxGripPointsImpl m_grips;
    bool m_hasHotGrip = false;
    OdGePoint3d m_hotGrip;
    std::unique_ptr<CFxHoldTimer> m_holdTimer;
    std::vector<GrVector> m_grVecs;
    int m_dragMode = -1;
    bool m_hasDragFirst = false;
    bool m_hasDragSecond = false;
    OdGePoint3d m_dragFirst;
    OdGePoint3d m_dragSecond;
    // The widget of the overall window that sent the last event; followed safely.
    QPointer<QWidget> m_viewWidget;
    // A look again at the pointer is asked for from the event loop (UpdateOsnap), and how many
    // more may follow the one that ends the first-time work.
    void LookAgainLater(const CFxView& view, const CFxPointerBudget& budget);
    bool m_lookAgain = false;
    static constexpr int kLooksAfterWork = 3;
    int m_looksAfterWork = 0;
};
