#pragma once
// What arcs and circles share: a centre (world coordinates), a radius, the normal of their plane
// and a thickness, with the groups that file them. Not a class of its own in the class tree:
// arcs and circles are registered as curves.

#include "OdDbCurve.h"

class OdDbCircularCurve : public OdDbCurve {
public:
    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    double radius() const;
    void setRadius(double radius);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);

protected:
    OdDbCircularCurve() = default;
    // Writes the circle subclass: thickness, centre in the plane's coordinates, radius, normal.
    void dxfOutCircleFields(OdDbDxfFiler* filer) const;
    // Resets what a file may leave out before the groups are read.
    void beginDxfCircleFields();
    // Takes one circle group; false when the code is not one of them.
    bool dxfInCircleGroup(int code, OdDbDxfFiler* filer);
    // Turns what was read into the unit normal and the world centre.
    void endDxfCircleFields();
    // The circle or arc segment moved by the matrix: false when the matrix does not keep it
    // circular (it scales its plane unevenly or distorts it). A uniform scaling of the plane,
    // such as the (2, 2, 1) of a flat block reference, keeps it circular. Otherwise takes the
    // centre, radius and normal of the image, and turns and scales the thickness with the
    // matrix.
    bool transformCircular(const OdGeMatrix3d& xform, const OdGeCurveSegment& segment,
                           OdGeCurveSegment& image);

    OdGePoint3d m_center;
    double m_radius = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;

private:
    OdGePoint3d m_ocsCenter; // the centre as read, until the normal is known
};
