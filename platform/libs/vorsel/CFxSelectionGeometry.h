#pragma once
// The outline of what an entity draws, flattened onto the plane that a selection looks at: its
// lines, its arcs cut into short chords and the boxes of its texts. Selections ask it whether the
// entity lies inside a window or polygon, crosses one, is cut by a fence or how far it is from a
// pick point. Block references bring the outlines of the entities they nest; a selection that
// can tell from a nested reference's box how it answers (its box lies far from the pick point,
// inside the window) has the reference left out or stand as its box, so that the work follows
// what the selection looks at rather than how many entities the references nest. What lies on a
// layer that is off or frozen (layer "0" in a block counts as its reference's) is not shown and so
// not part of the outline; a reference on a frozen layer brings nothing. What is still
// gathered is bounded: past a budget of primitives, or when Escape is pressed, the gathering
// stops.

#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGiGeometrySink.h"

#include <functional>
#include <unordered_map>
#include <vector>

class OdGiDrawable;

class CFxSelectionGeometry : public OdGiGeometrySink {
public:
    // toPlane takes world points into the plane's own coordinates; x and y are kept.
    explicit CFxSelectionGeometry(const OdGeMatrix3d& toPlane = OdGeMatrix3d()) : m_toPlane(toPlane) {}

    // What to do with a nested block reference, told by the box of what it draws in the plane:
    // gather its entities, leave it out, or take its box as its outline.
    enum class Nested { kExpand, kSkip, kBox };
    using NestedFilter = std::function<Nested(const OdGePoint2d& low, const OdGePoint2d& high)>;
    void SetNestedFilter(NestedFilter filter) { m_filter = std::move(filter); }
    // Primitives gathered at most by one Collect (another budget may be set), and how often
    // Escape is looked for.
    static constexpr size_t kBudget = 1000000;
    static constexpr size_t kPollEvery = 4096;
    void SetBudget(size_t budget) { m_budget = budget; }
    // Without the Escape poll (work done while the pointer moves, which must not let events in).
    void SetPolling(bool poll) { m_polling = poll; }

    // Forgets the outline and gathers the drawable's.
    void Collect(const OdGiDrawable* drawable);
    bool IsEmpty() const { return m_shapes.empty(); }
    // Whether the last Collect stopped at the budget or at Escape.
    bool IsCut() const { return m_cut; }
    // Primitives the last Collect gathered or passed by.
    size_t GetSpent() const { return m_spent; }

    // Every point of the outline lies in the polygon (a window is a polygon of four corners).
    bool IsInside(const std::vector<OdGePoint2d>& polygon) const;
    // Some of the outline lies in the polygon, or a filled shape (a text box) covers it.
    bool Touches(const std::vector<OdGePoint2d>& polygon) const;
    // Some segment of the outline meets the open chain.
    bool IsCutBy(const std::vector<OdGePoint2d>& chain) const;
    // The distance from the point to the nearest part of the outline; 0 inside a text box.
    double DistanceTo(const OdGePoint2d& point) const;

    // The four corners of a window in the plane, in order.
    static std::vector<OdGePoint2d> Window(const OdGePoint2d& a, const OdGePoint2d& b);
    // Whether the box lies inside the polygon, edges and all; how far a point is from a box.
    static bool BoxInside(const OdGePoint2d& low, const OdGePoint2d& high,
                          const std::vector<OdGePoint2d>& polygon);
    static double BoxDistance(const OdGePoint2d& point, const OdGePoint2d& low, const OdGePoint2d& high);
    // The filter of a look within reach of a point (a pick, a snap's aperture): a nested reference
    // whose box lies beyond reach is left out, one whose box lies wholly within reach stands as
    // its box (whatever it draws is within reach, however deep it nests), and one across the
    // edge of reach is gathered.
    static NestedFilter NearPoint(const OdGePoint2d& point, double reach);

    // CFxViewPainter paints what this measures.
    ODGI_DECLARE_SINK_CALLS
    bool reference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64 size,
                   const OdGeMatrix3d& xform, const Traits& traits) override;
    bool aborted() const override { return m_cut; }
    // A ray or construction line counts as a segment far beyond any outline a selection draws.
    void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
             const Traits& traits) override;

private:
    // Counts a primitive against the budget; false once the gathering is to stop.
    bool Spend();
    struct Shape {
        std::vector<OdGePoint2d> points;
        // A closed, filled area: its inside counts as part of it.
        bool filled = false;
    };
    OdGePoint2d Flatten(const OdGePoint3d& point) const;
    // How a layer shows, looked up once per layer.
    enum LayerState : unsigned char { kShown, kOff, kFrozen };
    LayerState StateOf(OdDbStub* layer);
    bool Shown(const Traits& traits) { return StateOf(traits.layer) == kShown; }

    OdGeMatrix3d m_toPlane;
    std::vector<Shape> m_shapes;
    NestedFilter m_filter;
    std::unordered_map<OdDbStub*, LayerState> m_layers;
    bool m_polling = true;
    size_t m_budget = kBudget;
    size_t m_spent = 0;
    bool m_cut = false;
};
