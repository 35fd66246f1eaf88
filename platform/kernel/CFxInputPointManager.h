#pragma once
// The input point manager of a document's user input: it turns the events of the drawing views
// into hit-test information for the trackers and keeps the points a request works with (the
// cursor point, the base point, the rubber-line point) on the working plane. The defaults stand
// for a document without drawing views.

#include "OdGeMatrix3d.h"
#include "OdGePlane.h"
#include "OdGePoint3d.h"

class CFxDocument;
class CFxExpressionParser;
class CFxHitTestInfo;
class CFxTracker;
class CFxView;

class CFxInputPointManager {
public:
    virtual ~CFxInputPointManager() = default;
    virtual CFxDocument* GetHitTestDocument() const = 0;
    virtual void SetHitTestDocument(CFxDocument* document) = 0;

    // The parser from which the document's requests take their input; not owned, null for none.
    virtual CFxExpressionParser* GetParameterParser() const { return nullptr; }
    virtual void SetParameterParser(CFxExpressionParser*) {}
    // Whether a request of the document waits for input.
    virtual bool IsPending() const { return false; }
    virtual void SetPending(bool) {}

    // Trackers see every input event and draw at each repaint, in the order they were added.
    virtual void AddTracker(CFxTracker*) {}
    virtual void RemoveTracker(CFxTracker*) {}
    // The current input event; null without drawing views.
    virtual CFxHitTestInfo* GetHitTestInfo() { return nullptr; }

    // The cursor on the working plane, snapped to the grid while snapping is on. notify asks the
    // trackers to be drawn again.
    virtual OdGePoint3d GetPrimaryPoint() const { return OdGePoint3d::kOrigin; }
    virtual void SetPrimaryPoint(const OdGePoint3d&, bool /*notify*/) {}
    // The point a rubber band starts from; false while there is none. Null clears it.
    virtual bool GetBasePoint(OdGePoint3d&) const { return false; }
    virtual void SetBasePoint(const OdGePoint3d*) {}
    // The primary point, held to the working plane's axes through the base point in ortho mode.
    virtual OdGePoint3d GetRubberLinePoint() const { return GetPrimaryPoint(); }
    // The point under the cursor on the working plane before grid snap: what picks of objects take.
    virtual OdGePoint3d GetPickPoint() const { return GetPrimaryPoint(); }
    // The object-snap point found for the cursor, when there is one.
    virtual bool GetOsnapPoint(OdGePoint3d&) const { return false; }

    virtual void SetWorkingPlane(const OdGePlane&) {}
    virtual OdGePlane GetWorkingPlane() const { return OdGePlane(); }
    // Takes world points into the working plane's own coordinates (its origin at 0, its axes x, y).
    virtual OdGeMatrix3d WorldToWorkingPlaneMatrix() const { return OdGeMatrix3d(); }
    // The working plane's origin, its x axis and its normal.
    virtual void GetWorkingPlaneSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& normal) const {
        origin = OdGePoint3d::kOrigin;
        xAxis = OdGeVector3d::kXAxis;
        normal = OdGeVector3d::kZAxis;
    }

    // True when the user did something that should stop a long regeneration.
    virtual bool CheckRegenAbort() const { return false; }

    // Temporary vectors over the drawing: each belongs to a view (null: the view the cursor is
    // in), has a colour index and a highlight (non-zero: drawn dashed) and world end points. They
    // stay until ClearGrVecs, or until the drag mode is switched off.
    virtual void AddGrVecsVector(CFxView*, int /*color*/, const OdGePoint3d&, const OdGePoint3d&,
                                 int /*highlight*/) {}
    virtual void ClearGrVecs() {}
    // The rubber band drawn from the first world point: mode 1 a line to the second point (to the
    // cursor without one), mode 2 the box the two span; -1 switches it off and drops the temporary
    // vectors. 5100, or -5001 for a mode it does not know (nothing changes then).
    virtual int SetDragMode(int /*mode*/, const OdGePoint3d* /*first*/, const OdGePoint3d* /*second*/) {
        return -5001;
    }
};
