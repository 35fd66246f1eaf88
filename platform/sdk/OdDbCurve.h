#pragma once
// Base of the entities that are one curve: lines, arcs, circles and polylines. A curve runs over
// a parameter from its start to its end; the operations here answer for every kind from the
// lines and arcs it is made of.

#include "OdDbEntity.h"

#include <functional>

class OdDbCurve : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbCurve);

public:
    virtual bool isClosed() const;
    virtual bool isPeriodic() const { return false; }
    bool isPlanar() const;

    // Errors: eNotApplicable for a curve without extent (no or one vertex), eInvalidInput for a
    // parameter, distance or point that is not on the curve.
    OdResult getStartParam(double& param) const;
    OdResult getEndParam(double& param) const;
    OdResult getStartPoint(OdGePoint3d& point) const;
    OdResult getEndPoint(OdGePoint3d& point) const;
    OdResult getPointAtParam(double param, OdGePoint3d& point) const;
    OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const;
    OdResult getDistAtParam(double param, double& dist) const;
    OdResult getParamAtDist(double dist, double& param) const;
    OdResult getDistAtPoint(const OdGePoint3d& point, double& dist) const;
    OdResult getPointAtDist(double dist, OdGePoint3d& point) const;
    OdResult getFirstDeriv(double param, OdGeVector3d& deriv) const;
    // Zero on straight pieces; on an arc it points to the centre.
    OdResult getSecondDeriv(double param, OdGeVector3d& deriv) const;
    // The point of the curve nearest to the given one; with extend, beyond the curve's ends.
    OdResult getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve,
                               bool extend = false) const;
    // The point of the curve that looks nearest to the given one when both are seen along the
    // direction (projected onto the plane normal to it); eInvalidInput for a zero direction.
    OdResult getClosestPointTo(const OdGePoint3d& givenPoint, const OdGeVector3d& direction,
                               OdGePoint3d& pointOnCurve, bool extend = false) const;
    // The area the curve encloses (closed by a straight line when it is open).
    OdResult getArea(double& area) const;

    void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;
    // Edge n (from 1) as a line or an arc of its own.
    OdDbEntityPtr subentPtr(const OdDbFullSubentPath& path) const override;
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;

protected:
    OdDbCurve() = default;
    // The curve's pieces in world coordinates, in order, with their parameters.
    virtual void buildSegments(OdGeCurveSegments& segments) const = 0;
    // Hands the pieces from the one numbered `first` on to `visit` one at a time, in order, until
    // it answers false; a kind with many pieces makes each as it goes instead of holding the
    // chain.
    virtual void visitSegments(const std::function<bool(const OdGeCurveSegment&)>& visit,
                               size_t first = 0) const;
    // Explode for the kinds made of several pieces: a line or an arc per piece (pieces of no
    // length left out), with this curve's layer, colour and line type.
    OdResult explodeToPieces(OdRxObjectPtrArray& entitySet) const;
    // The box of the pieces as the curve draws them (its lines, and its arcs but those of no
    // size), made one piece at a time; invalid without pieces.
    OdGeExtents3d drawnBox() const;
};

typedef OdSmartPtr<OdDbCurve> OdDbCurvePtr;
