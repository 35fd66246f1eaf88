// Geometry of the extension API: angles, distances, polar points and line intersections, which
// need no document, and the conversion of points and displacements between the world, the user
// coordinate system, the display and the coordinate systems of entities and extrusion vectors.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxUnitsFormatter.h"
#include "CFxView.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbArc.h"
#include "OdDbCircle.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"
#include "OdGeContext.h"
#include "kvt_resbufW.h"

#include <cmath>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr short kErrnoBadName = 2;
constexpr int kRtShort = 5003;
constexpr int kRtEntityName = 5006;
constexpr int kRt3dPoint = 5009;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Read from the library's global setting at each call, so a change of that tolerance takes effect
// at once. It is a length in drawing units.
double Tol() {
    return OdGeContext::gTol.equalPoint();
}

OdGePoint3d PointOf(const double* p) {
    return OdGePoint3d(p[0], p[1], p[2]);
}

// Whether p lies on the bounded segment a-b within tolerance.
bool OnSegment(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
    // Projects p on the segment and clamps the parameter to its ends. For a = (0,0,0), b =
    // (10,0,0) and p = (12,0,0), u is 120 / 100 = 1.2, clamped to 1; the nearest point is b, 2
    // away, so p is off the segment. A segment of zero length uses u = 0, which avoids the
    // division and measures from a.
    const OdGeVector3d d = b - a;
    const double len2 = d.lengthSqrd();
    const double u = len2 == 0.0 ? 0.0 : std::clamp(d.dotProduct(p - a) / len2, 0.0, 1.0);
    return (a + d * u).distanceTo(p) <= Tol();
}

// The point q of a degenerate segment against the other segment a-b.
int PointAgainstSegment(const OdGePoint3d& q, const OdGePoint3d& a, const OdGePoint3d& b, bool segments,
                        double* result) {
    if (!OnSegment(q, a, b))
        return kRtError;
    if (segments && std::fabs(a.distanceTo(b) - (q.distanceTo(a) + q.distanceTo(b))) > Tol())
        return kRtError;
    CFxAPI::GetPointKVT(q, result);
    return kRtNorm;
}

// The meeting point of the lines p1 + s d1 and p3 + t d2: false when parallel or skew, or, with
// segments, when it lies off either segment.
bool MeetLines(const OdGePoint3d& p1, const OdGeVector3d& d1, const OdGePoint3d& p3, const OdGeVector3d& d2,
               bool segments, OdGePoint3d& meet) {
    // The length of n is the product of both lengths and the sine of the angle between them.
    // Scaling the tolerance by the lengths makes this a test of the angle, whatever the size of
    // the segments. The test for zero guards the divisions by n2 below.
    const OdGeVector3d n = d1.crossProduct(d2);
    const double n2 = n.lengthSqrd();
    if (n.length() <= Tol() * d1.length() * d2.length() || n2 == 0.0)
        return false;
    const OdGeVector3d w = p3 - p1;
    // For p1 = (0,0,0), d1 = (10,0,0), p3 = (5,-5,0) and d2 = (0,10,0), n is (0,0,100) and n2 is
    // 10000. Both numerators are 5000, so s = t = 0.5 and both lines reach (5,0,0).
    const double s = w.crossProduct(d2).dotProduct(n) / n2;
    const double t = w.crossProduct(d1).dotProduct(n) / n2;
    const OdGePoint3d a = p1 + d1 * s, b = p3 + d2 * t;
    // For skew lines a and b are the closest points of the two lines, and the gap between them
    // shows that they do not meet.
    if (a.distanceTo(b) > Tol())
        return false;
    if (segments) {
        // The parameters run from 0 to 1 along a segment, so the tolerance must be divided by its
        // length: 0.001 on a segment of length 10 allows 0.0001. The directions are not zero here,
        // since the parallel test has already returned for those.
        const double slackS = Tol() / d1.length(), slackT = Tol() / d2.length();
        if (s < -slackS || s > 1.0 + slackS || t < -slackT || t > 1.0 + slackT)
            return false;
    }
    meet = a;
    return true;
}

// The rotation of a matrix, its translation dropped.
OdGeMatrix3d RotationOf(const OdGeMatrix3d& m) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    OdGeMatrix3d r;
    r.setCoordSystem(OdGePoint3d(), x, y, z);
    return r;
}

bool IsCode(const kvt_resbufW* rb) {
    return rb->restype == kRtShort;
}

// The normal of an entity that keeps one for its own coordinate system; false for the others.
bool OcsNormalOf(const OdDbObject* object, OdGeVector3d& normal) {
    if (const OdDbCircle* circle = OdDbCircle::cast(object).get())
        normal = circle->normal();
    else if (const OdDbArc* arc = OdDbArc::cast(object).get())
        normal = arc->normal();
    else if (const OdDbText* text = OdDbText::cast(object).get())
        normal = text->normal();
    else if (const OdDb2dPolyline* polyline = OdDb2dPolyline::cast(object).get())
        normal = polyline->normal();
    else if (const OdDbPolyline* light = OdDbPolyline::cast(object).get())
        normal = light->normal();
    else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get())
        normal = reference->normal();
    else
        return false;
    // A zero normal counts as none, so callers may normalize the vector whenever this returns
    // true.
    return !normal.isZeroLength();
}

} // namespace

// Measures in the XY plane, ignoring Z, and answers from 0 up to a full turn. Differences below
// 1e-10 snap to an axis, so coincident points give 0. From (0,0) to (1,-1) atan2 gives -0.785,
// which becomes 5.498 after adding a turn. A null point gives 0.
double CFxAPIImpl::Angle(const double* from, const double* to) {
    if (!from || !to)
        return 0.0;
    const double dx = to[0] - from[0], dy = to[1] - from[1];
    if (std::fabs(dy) < 1e-10)
        return dx >= 0.0 ? 0.0 : kPi;
    if (std::fabs(dx) < 1e-10)
        return dy >= 0.0 ? 1.5707963267948966 : 4.71238898038469;
    double a = std::fmod(std::atan2(dy, dx), kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// The full 3D distance, unlike Angle, which ignores Z. A null point gives 0, the same answer as
// for coincident points.
double CFxAPIImpl::Distance(const double* a, const double* b) {
    if (!a || !b)
        return 0.0;
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Moves in the XY plane and keeps the base's Z: (1,2,3) with angle 0 and distance 5 gives (6,2,3).
// Base and result may be the same array, since no coordinate is overwritten before it is read.
// With a null pointer the result stays as it was.
void CFxAPIImpl::Polar(const double* base, double angle, double distance, double* result) {
    if (!base || !result)
        return;
    const double z = base[2];
    result[0] = base[0] + distance * std::cos(angle);
    result[1] = base[1] + distance * std::sin(angle);
    result[2] = z;
}

int CFxAPIImpl::Inters(const double* p1, const double* p2, const double* p3, const double* p4,
                       int segmentsOnly, double* result) {
    if (!p1 || !p2 || !p3 || !p4 || !result)
        return kRtError;
    const OdGePoint3d a = PointOf(p1), b = PointOf(p2), c = PointOf(p3), d = PointOf(p4);
    const bool segments = segmentsOnly != 0;
    // A line whose ends coincide has no direction, and MeetLines would reject it as parallel. Such
    // input is therefore sorted out first: two points must coincide, and a single point is tested
    // against the other line's segment.
    const bool firstPoint = a.distanceTo(b) <= Tol(), secondPoint = c.distanceTo(d) <= Tol();
    if (firstPoint && secondPoint) {
        if (a.distanceTo(c) > Tol())
            return kRtError;
        GetPointKVT(a, result);
        return kRtNorm;
    }
    if (firstPoint)
        return PointAgainstSegment(a, c, d, segments, result);
    if (secondPoint)
        return PointAgainstSegment(c, a, b, segments, result);
    OdGePoint3d meet;
    // The result is written only on success; parallel, skew or, with segmentsOnly, out-of-reach
    // lines give -5001 and leave it alone.
    if (!MeetLines(a, b - a, c, d - c, segments, meet))
        return kRtError;
    GetPointKVT(meet, result);
    return kRtNorm;
}

int CFxAPIImpl::TransA(const double* point, const kvt_resbufA* from, const kvt_resbufA* to, int displacement,
                       double* result) {
    // Only the two system descriptions depend on the character width; the point and the result are
    // passed straight on. The converted chains belong to this function and are freed whatever the
    // status.
    kvt_resbufW* wideFrom = ConvertToW(from);
    kvt_resbufW* wideTo = ConvertToW(to);
    const int status = TransW(point, wideFrom, wideTo, displacement, result);
    FreeResbufChainW(wideFrom);
    FreeResbufChainW(wideTo);
    return status;
}

int CFxAPIImpl::TransW(const double* point, const kvt_resbufW* from, const kvt_resbufW* to, int displacement,
                       double* result) {
    if (!result)
        return RefuseNull();
    ClearError();
    OdGePoint3d p;
    // The point is copied into p before the result is zeroed below, so the caller may pass one
    // array for both.
    const int read = GetPoint3D(point, p);
    if (read != kRtNorm)
        return read;
    if (!result || !from || !to)
        return kRtError;
    // From here on a failure leaves (0,0,0) in the result, while the earlier returns leave it
    // untouched.
    result[0] = result[1] = result[2] = 0.0;
    const auto known = [](const kvt_resbufW* rb) {
        return rb->restype == kRtShort || rb->restype == kRtEntityName || rb->restype == kRt3dPoint;
    };
    if (!known(from) || !known(to))
        return kRtError;
    const bool disp = displacement != 0;
    int status;
    // Picks the conversion by whether each side is a code or an entity name or vector. The entity
    // to entity case takes no displacement flag: its matrices only turn about the origin, so
    // points and displacements convert alike.
    if (IsCode(from) && IsCode(to))
        status = TransformCodeToCode(from->value.shortValue, to->value.shortValue, disp, p);
    else if (IsCode(from))
        status = TransformCodeToEntity(from->value.shortValue, to, disp, p);
    else if (IsCode(to))
        status = TransformEntityToCode(from, to->value.shortValue, disp, p);
    else
        status = TransformEntityToEntity(from, to, p);
    // The steps may have changed p before failing, so it is dropped here instead of being copied
    // out.
    if (status != kRtNorm)
        return status;
    GetPointKVT(p, result);
    return kRtNorm;
}

// The right factor applies first: the target moves to the origin, then the view's axes are
// applied. A target of (10,0,0) therefore maps to (0,0,0). The view's own translation is left out
// because the target takes its place. Without a view or drawing the matrix is the identity.
OdGeMatrix3d CFxAPIImpl::DisplayMatrix() {
    CFxView* view = GetActiveView();
    CFxDatabase* db = GetDatabaseIfAny();
    if (!view || !db)
        return OdGeMatrix3d();
    const OdGeMatrix3d rotation = RotationOf(view->worldToEye());
    return rotation * OdGeMatrix3d::translation(-db->getTARGET().asVector());
}

// Unlike DisplayMatrix this keeps the view's translation and does not use the target. The
// conversions between codes and entities use it for code 2.
OdGeMatrix3d CFxAPIImpl::ViewingMatrix() {
    CFxView* view = GetActiveView();
    return view ? view->worldToEye() : OdGeMatrix3d();
}

int CFxAPIImpl::WorldToUser(bool displacement, OdGePoint3d& point) {
    CFxDatabase* db = GetDatabaseIfAny();
    CFxUnitsFormatter* units = db ? db->GetUnitsFormatter() : nullptr;
    if (!units)
        return kRtError;
    // A displacement is taken as the point it reaches from the origin of the user system, so
    // that the origin's offset cancels out.
    if (displacement)
        point = db->getUCSORG() - point.asVector();
    OdGePoint3d converted;
    if (units->PointToUCS(converted, point) != kRtNorm)
        return kRtError;
    point = displacement ? OdGePoint3d() - converted.asVector() : converted;
    return kRtNorm;
}

int CFxAPIImpl::UserToWorld(bool displacement, OdGePoint3d& point) {
    CFxDatabase* db = GetDatabaseIfAny();
    CFxUnitsFormatter* units = db ? db->GetUnitsFormatter() : nullptr;
    if (!units)
        return kRtError;
    OdGePoint3d converted;
    if (units->PointFromUCS(converted, point) != kRtNorm)
        return kRtError;
    // The conversion adds the user origin, which a displacement must not carry. With the origin at
    // (5,0,0) and parallel axes, (1,2,0) converts to (6,2,0), and the subtraction restores
    // (1,2,0).
    point = displacement ? converted - db->getUCSORG().asVector() : converted;
    return kRtNorm;
}

int CFxAPIImpl::TransformCodeToCode(int from, int to, bool displacement, OdGePoint3d& point) {
    if (!GetDatabaseIfAny())
        return kRtError;
    // The range is checked before the codes are compared, so equal but unknown codes such as 7 and
    // 7 fail instead of passing as no change.
    if (from < 0 || from > 2 || to < 0 || to > 2)
        return kRtError;
    // Codes 0, 1 and 2 are the world, the user system and the display; equal ones need no
    // conversion.
    if (from == to)
        return kRtNorm;
    const OdGeMatrix3d display = DisplayMatrix();
    // Into the world first, then out of it.
    if (from == 1) {
        if (UserToWorld(displacement, point) != kRtNorm)
            return kRtError;
    } else if (from == 2) {
        point = display.inverse() * point;
    }
    if (to == 1)
        return WorldToUser(displacement, point);
    if (to == 2)
        point = display * point;
    return kRtNorm;
}

int CFxAPIImpl::TransformCodeToEntity(int from, const kvt_resbufW* to, bool displacement,
                                      OdGePoint3d& point) {
    if (!GetDatabaseIfAny())
        return kRtError;
    if (from == 1) {
        if (UserToWorld(displacement, point) != kRtNorm)
            return kRtError;
    } else if (from == 2) {
        point = ViewingMatrix().inverse() * point;
    }
    // The point is in world coordinates by now, as the plane matrix below requires.
    OdGeVector3d axis;
    const int status = SystemAxis(to, axis);
    if (status != kRtNorm)
        return status;
    point = OdGeMatrix3d().setToWorldToPlane(axis) * point;
    return kRtNorm;
}

int CFxAPIImpl::TransformEntityToCode(const kvt_resbufW* from, int to, bool displacement,
                                      OdGePoint3d& point) {
    if (!GetDatabaseIfAny())
        return kRtError;
    OdGeVector3d axis;
    const int status = SystemAxis(from, axis);
    if (status != kRtNorm)
        return status;
    // The reverse order of TransformCodeToEntity: out of the entity's plane into the world first,
    // then on to the user system or the view. Code 0 stops at the world.
    point = OdGeMatrix3d().setToPlaneToWorld(axis) * point;
    if (to == 1)
        return WorldToUser(displacement, point);
    if (to == 2)
        point = ViewingMatrix() * point;
    return kRtNorm;
}

int CFxAPIImpl::TransformEntityToEntity(const kvt_resbufW* from, const kvt_resbufW* to, OdGePoint3d& point) {
    if (!GetDatabaseIfAny())
        return kRtError;
    // Both axes are resolved before the point is touched. The inner product then takes it to the
    // world and the outer one into the target plane.
    OdGeVector3d fromAxis, toAxis;
    int status = SystemAxis(from, fromAxis);
    if (status == kRtNorm)
        status = SystemAxis(to, toAxis);
    if (status != kRtNorm)
        return status;
    point = OdGeMatrix3d().setToWorldToPlane(toAxis) * (OdGeMatrix3d().setToPlaneToWorld(fromAxis) * point);
    return kRtNorm;
}

// Reduces an entity name or an extrusion vector to a unit Z axis, from which the callers build
// their plane matrices.
int CFxAPIImpl::SystemAxis(const kvt_resbufW* system, OdGeVector3d& axis) {
    if (system->restype == kRt3dPoint)
        return ReadExtrusionVector(system->value.point, axis);
    if (system->restype == kRtEntityName)
        return EntityCoordSystem(system->value.name, axis);
    return kRtError;
}

int CFxAPIImpl::ReadExtrusionVector(const double* vector, OdGeVector3d& axis) {
    OdGeVector3d v;
    if (GetPoint3D(vector, v) != kRtNorm)
        return kRtError;
    // So short a vector gives no direction. The same limit is handed to normal(), which would
    // otherwise use the global tolerance. For example, (0,0,5) becomes (0,0,1).
    if (v.length() <= 1e-10)
        return kRtError;
    axis = v.normal(OdGeTol(1e-10, 1e-10));
    return kRtNorm;
}

int CFxAPIImpl::EntityCoordSystem(const int64_t* name, OdGeVector3d& axis) {
    // The world's Z axis is the answer for accepted objects without a normal of their own, such as
    // block table records. Failures below set error number 2.
    axis = OdGeVector3d::kZAxis;
    OdDbObjectId id;
    const int converted = GetObjectId(name, id);
    if (converted != kRtNorm) {
        SetErrno(kErrnoBadName);
        return converted;
    }
    OdDbObjectPtr object = id.openObject();
    const bool accepted =
        object && (object->isKindOf(OdDbEntity::desc()) || object->isKindOf(OdDbBlockTableRecord::desc()));
    if (!accepted) {
        SetErrno(kErrnoBadName);
        return kRtError;
    }
    // Vertices are not among the types OcsNormalOf knows, so the owner is asked instead. An owner
    // without a usable normal leaves the Z axis, and the call still succeeds.
    if (object->isKindOf(OdDbVertex::desc())) {
        OdDbObjectPtr owner = object->ownerId().openObject();
        if (!owner) {
            SetErrno(kErrnoBadName);
            return kRtError;
        }
        // A vertex lies in its polyline's plane.
        OdGeVector3d normal;
        if (OcsNormalOf(owner.get(), normal))
            axis = normal.normal();
        return kRtNorm;
    }
    OdGeVector3d normal;
    if (OcsNormalOf(object.get(), normal))
        axis = normal.normal();
    return kRtNorm;
}
