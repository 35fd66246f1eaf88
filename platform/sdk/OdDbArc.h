#pragma once
// A circular arc: centre (world coordinates), radius, normal, and the start and end angles
// (radians, counter-clockwise from the x axis of the normal's plane).

#include "OdDbCircularCurve.h"

class OdDbArc : public OdDbCircularCurve {
    ODRX_DECLARE_MEMBERS(OdDbArc);

public:
    double startAngle() const;
    void setStartAngle(double angle);
    double endAngle() const;
    void setEndAngle(double angle);
    // The included angle, in (0, 2 pi]; equal angles make a full turn.
    double sweep() const;

    // An arc along the curve piece.
    static OdSmartPtr<OdDbArc> fromSegment(const OdGeCurveSegment& segment);

    OdString dxfName() const override { return OdString("ARC"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    // Grips: the centre, the start, the end and the middle.
    ODDB_DECLARE_EDITING

protected:
    OdDbArc() = default;
    void buildSegments(OdGeCurveSegments& segments) const override;

private:
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};

typedef OdSmartPtr<OdDbArc> OdDbArcPtr;
