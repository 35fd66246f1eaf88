#pragma once
// A geometry sink that collects the box of everything drawn into it.

#include "OdGeExtents3d.h"
#include "OdGiGeometrySink.h"

class OdGiExtentsSink : public OdGiGeometrySink {
public:
    const OdGeExtents3d& extents() const { return m_box; }

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) override;
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
             const OdGeVector3d& startVector, double sweep, const Traits&) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
              double height, double widthFactor, double oblique, const OdString& msg, const Traits&) override;

private:
    OdGeExtents3d m_box;
};
