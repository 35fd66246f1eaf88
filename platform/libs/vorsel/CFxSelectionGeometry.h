#pragma once
// The outline of what an entity draws, flattened onto the plane that a selection looks at: its
// lines, its arcs cut into short chords and the boxes of its texts. Selections ask it whether the
// entity lies inside a window or polygon, crosses one, is cut by a fence or how far it is from a
// pick point. Block references bring the outlines of the entities they nest.

#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGiGeometrySink.h"

#include <vector>

class OdGiDrawable;

class CFxSelectionGeometry : public OdGiGeometrySink {
public:
    // toPlane takes world points into the plane's own coordinates; x and y are kept.
    explicit CFxSelectionGeometry(const OdGeMatrix3d& toPlane = OdGeMatrix3d()) : m_toPlane(toPlane) {}

    // Forgets the outline and gathers the drawable's.
    void Collect(const OdGiDrawable* drawable);
    bool IsEmpty() const { return m_shapes.empty(); }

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

    // CFxViewPainter paints what this measures.
    ODGI_DECLARE_SINK_CALLS

private:
    struct Shape {
        std::vector<OdGePoint2d> points;
        // A closed, filled area: its inside counts as part of it.
        bool filled = false;
    };
    OdGePoint2d Flatten(const OdGePoint3d& point) const;

    OdGeMatrix3d m_toPlane;
    std::vector<Shape> m_shapes;
};
