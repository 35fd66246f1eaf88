/*
 * Builds, combines and inverts 4x4 transforms, then applies them to points, vectors, planes and
 * boxes. The set... builders write the entries in place, and the static forms run the same
 * builders on a fresh matrix. Both inverse() and isSingular() rest on one elimination,
 * invertRelative, so they agree on which matrices can be inverted. Plane frames, perpendicular
 * vectors and a plane set from its normal take their x axis from arbitraryXAxis, which keeps them
 * in step.
 */
#include "OdGeMatrix3d.h"

#include "OdGeExtents3d.h"
#include "OdGePlane.h"

#include <algorithm>
#include <cmath>
#include <utility>

const OdGeMatrix3d OdGeMatrix3d::kIdentity;
// The two axes of each plane follow the cycle x, y, z, so their cross products point along +z, +x
// and +y in turn.
const OdGePlane OdGePlane::kXYPlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
const OdGePlane OdGePlane::kYZPlane(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
const OdGePlane OdGePlane::kZXPlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);

OdGeMatrix3d::OdGeMatrix3d() {
    setToIdentity();
}

OdGeMatrix3d& OdGeMatrix3d::setToIdentity() {
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

bool OdGeMatrix3d::isIdentity(const OdGeTol& tol) const {
    return isEqualTo(kIdentity, tol);
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const {
    // The product is gathered in a separate matrix because operator*= and preMultBy assign it back
    // to one of the operands.
    OdGeMatrix3d r;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) {
            double s = 0.0;
            for (unsigned k = 0; k < 4; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

// The tolerance is an absolute one per entry, the translation included, whatever the size of the
// matrix; a difference of exactly the tolerance still counts as equal.
bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const {
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector())
                return false;
    return true;
}

double OdGeMatrix3d::det() const {
    // Laplace expansion over 2x2 minors of the top and bottom row pairs.
    const double(&m)[4][4] = entry;
    // The s minors come from rows 0 and 1, the c minors from rows 2 and 3, and each product pairs
    // opposite columns: s0 uses columns 0 and 1, c5 columns 2 and 3. For a scaling by 2, 3 and 4,
    // s0 is 6 and c5 is 4, giving 24.
    double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1], s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3], s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3], s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3], c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2], c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2], c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

namespace {

// Gauss-Jordan elimination with partial pivoting on a copy. Singularity is judged relative to the
// scale of each column, so that a view of a huge or a tiny drawing still inverts. Answers false,
// leaving `inv` unspecified, when the matrix flattens a direction.
bool invertRelative(const double (&entry)[4][4], double (&inv)[4][4]) {
    // The left half starts as the matrix and the right half as the identity; row steps that turn
    // the left into the identity turn the right into the inverse.
    double a[4][8];
    double columnScale[4] = {0.0, 0.0, 0.0, 0.0};
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? entry[r][c] : (c - 4 == r ? 1.0 : 0.0);
        for (unsigned c = 0; c < 4; ++c)
            columnScale[c] = std::max(columnScale[c], std::fabs(entry[r][c]));
    }
    // The translation of an affine matrix (last row 0 0 0 w) takes no part in whether it turns
    // round: its column is judged by w alone, so that a view far from the origin is no singular one.
    if (entry[3][0] == 0.0 && entry[3][1] == 0.0 && entry[3][2] == 0.0)
        columnScale[3] = std::fabs(entry[3][3]);
    // Judged by its whole column, a shift of 1e15 would set a bar of 1000 and refuse a w of 1.
    const double relativeTolerance = 1e-12;
    for (unsigned col = 0; col < 4; ++col) {
        unsigned pivot = col;
        for (unsigned r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        const double size = std::fabs(a[pivot][col]);
        // A uniform scale of 1e-9 passes, as its bar is only 1e-21. Written as negated
        // comparisons, the tests also refuse a pivot that is not a number.
        if (!(size > 1e-300) || !(size > relativeTolerance * columnScale[col]))
            return false;
        if (pivot != col)
            std::swap(a[pivot], a[col]);
        // The pivot is copied first, since the loop overwrites it with 1 and the later columns
        // still need the old value; the factor f below is copied for the same reason.
        double d = a[col][col];
        for (unsigned c = 0; c < 8; ++c)
            a[col][c] /= d;
        for (unsigned r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            double f = a[r][col];
            for (unsigned c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            inv[r][c] = a[r][c + 4];
    return true;
}

} // namespace

// Judged like the inverse, relative to the matrix's scale: the tolerance's absolute test on the
// determinant would call the matrix of a view of a huge or a tiny drawing singular.
bool OdGeMatrix3d::isSingular(const OdGeTol&) const {
    double inv[4][4];
    // Runs the whole elimination and drops the result, so a caller that needs the inverse anyway
    // pays for it twice by asking here first.
    return !invertRelative(entry, inv);
}

OdGeMatrix3d OdGeMatrix3d::inverse() const {
    OdGeMatrix3d inv;
    if (!invertRelative(entry, inv.entry))
        throw OdError(eInvalidInput, OdString("The matrix is singular and has no inverse"));
    return inv;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const {
    OdGeMatrix3d t;
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v) {
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

// The angle is in radians and turns counterclockwise seen from the tip of the axis: a quarter turn
// about z gives c = 0, s = 1, t = 1 and takes x onto y. The axis may have any length but zero,
// which leaves the identity.
OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center) {
    setToIdentity();
    OdGeVector3d u = axis.normal();
    if (u.isZeroLength())
        return *this;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    double r[3][3] = {{t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
                      {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
                      {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c}};
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            entry[i][j] = r[i][j];
    // Keep the centre fixed: p' = R (p - c) + c.
    OdGeVector3d cv = center.asVector();
    // Transforms a copy, because transformBy works in place and cv is needed below. For a quarter
    // turn about z with centre (1, 0, 0), rc is (0, 1, 0) and the translation (1, -1, 0), which
    // brings the centre back to itself.
    OdGeVector3d rc = OdGeVector3d(cv).transformBy(*this);
    entry[0][3] = cv.x - rc.x;
    entry[1][3] = cv.y - rc.y;
    entry[2][3] = cv.z - rc.z;
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double scale, const OdGePoint3d& center) {
    return setToScaling(OdGeVector3d(scale, scale, scale), center);
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(const OdGeVector3d& s, const OdGePoint3d& center) {
    setToIdentity();
    entry[0][0] = s.x;
    entry[1][1] = s.y;
    entry[2][2] = s.z;
    // The shift holds the centre still: doubling about x = 3 gives 3 * (1 - 2) = -3, and 2 * 3 - 3
    // is 3 again. A factor of zero is accepted but flattens that axis, so inverse() then throws.
    entry[0][3] = center.x * (1.0 - s.x);
    entry[1][3] = center.y * (1.0 - s.y);
    entry[2][3] = center.z * (1.0 - s.z);
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePlane& plane) {
    // Householder reflection about the plane: p' = p - 2 n (n . (p - o)).
    OdGeVector3d n = plane.normal();
    OdGePoint3d o = plane.pointOnPlane();
    setToIdentity();
    // The formula holds for a normal of unit length only. For the plane z = 5 the z entry becomes
    // -1 and the shift 10, so z = 5 stays and z = 7 goes to 3.
    double nv[3] = {n.x, n.y, n.z};
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            entry[i][j] -= 2.0 * nv[i] * nv[j];
    double d = 2.0 * n.dotProduct(o.asVector());
    entry[0][3] = d * n.x;
    entry[1][3] = d * n.y;
    entry[2][3] = d * n.z;
    return *this;
}

// The axes become the columns as they are, neither normalised nor checked for right angles, so
// their lengths act as scales and dependent axes give a singular matrix.
OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                           const OdGeVector3d& yAxis, const OdGeVector3d& zAxis) {
    setToIdentity();
    const OdGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    for (unsigned c = 0; c < 3; ++c) {
        entry[0][c] = axes[c]->x;
        entry[1][c] = axes[c]->y;
        entry[2][c] = axes[c]->z;
    }
    entry[0][3] = origin.x;
    entry[1][3] = origin.y;
    entry[2][3] = origin.z;
    return *this;
}

// Reads back what setCoordSystem wrote, with any scale still in the axes; the last row is ignored.
void OdGeMatrix3d::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                  OdGeVector3d& zAxis) const {
    origin.set(entry[0][3], entry[1][3], entry[2][3]);
    xAxis.set(entry[0][0], entry[1][0], entry[2][0]);
    yAxis.set(entry[0][1], entry[1][1], entry[2][1]);
    zAxis.set(entry[0][2], entry[1][2], entry[2][2]);
}

OdGeMatrix3d& OdGeMatrix3d::setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromX,
                                               const OdGeVector3d& fromY, const OdGeVector3d& fromZ,
                                               const OdGePoint3d& toOrigin, const OdGeVector3d& toX,
                                               const OdGeVector3d& toY, const OdGeVector3d& toZ) {
    OdGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    // Read from right to left: the inverse takes a point into coordinates of the source frame, and
    // the target frame places those coordinates in the world. Source axes that are dependent make
    // inverse() throw before anything is assigned.
    return *this = to * from.inverse();
}

OdGeVector3d OdGeMatrix3d::arbitraryXAxis(const OdGeVector3d& normal) {
    OdGeVector3d n = normal.normal();
    // Near the world z axis the x axis comes from the world y axis, elsewhere from the z axis.
    const double limit = 1.0 / 64.0;
    // Close to the z axis, the cross product with z shrinks towards zero and loses its direction,
    // hence the switch to y. The normal (0, 0, 1) gives x, (0, 0, -1) gives -x, and (1, 0, 0)
    // gives y. The limit belongs to the DXF arbitrary axis rule; changing it would turn the frames
    // of nearly vertical normals.
    if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
        return OdGeVector3d::kYAxis.crossProduct(n).normal();
    return OdGeVector3d::kZAxis.crossProduct(n).normal();
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGeVector3d& normal) {
    if (normal.isZeroLength())
        return setToIdentity();
    OdGeVector3d n = normal.normal();
    OdGeVector3d x = arbitraryXAxis(n);
    // Normal cross x, in this order, makes the frame right-handed.
    return setCoordSystem(OdGePoint3d::kOrigin, x, n.crossProduct(x).normal(), n);
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGeVector3d& normal) {
    // The frame is orthonormal: its inverse is its transpose.
    setToPlaneToWorld(normal);
    return *this = transpose();
}

// The frame's axes come from the normal alone, not from the plane's own in-plane axes, so
// coordinates in it may be turned against those. The origin must be written after the call, which
// resets the whole matrix.
OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGePlane& plane) {
    setToPlaneToWorld(plane.normal());
    OdGePoint3d o = plane.pointOnPlane();
    entry[0][3] = o.x;
    entry[1][3] = o.y;
    entry[2][3] = o.z;
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGePlane& plane) {
    // This frame carries a translation, so a transpose would not undo it as it does for the
    // normal-only form.
    return *this = planeToWorld(plane).inverse();
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v) {
    // The builder returns a reference to the temporary, which is copied into the result before the
    // temporary goes away; the static forms below work alike.
    return OdGeMatrix3d().setToTranslation(v);
}
OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center) {
    return OdGeMatrix3d().setToRotation(angle, axis, center);
}
OdGeMatrix3d OdGeMatrix3d::scaling(double scale, const OdGePoint3d& center) {
    return OdGeMatrix3d().setToScaling(scale, center);
}
OdGeMatrix3d OdGeMatrix3d::scaling(const OdGeVector3d& scales, const OdGePoint3d& center) {
    return OdGeMatrix3d().setToScaling(scales, center);
}
OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePlane& plane) {
    return OdGeMatrix3d().setToMirroring(plane);
}
OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal) {
    return OdGeMatrix3d().setToPlaneToWorld(normal);
}
OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal) {
    return OdGeMatrix3d().setToWorldToPlane(normal);
}
OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGePlane& plane) {
    return OdGeMatrix3d().setToPlaneToWorld(plane);
}
OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGePlane& plane) {
    return OdGeMatrix3d().setToWorldToPlane(plane);
}

// Measures the columns, so a scaling by 2, 3 and 4 gives 4 and a mirror does not show. Under
// shear, a slanted direction can stretch by more than this.
double OdGeMatrix3d::scale() const {
    double s = 0.0;
    for (unsigned c = 0; c < 3; ++c)
        s = std::max(s, OdGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length());
    return s;
}

bool OdGeMatrix3d::isUniScaledOrtho(const OdGeTol& tol) const {
    OdGeVector3d a[3];
    for (unsigned c = 0; c < 3; ++c)
        a[c].set(entry[0][c], entry[1][c], entry[2][c]);
    double len = a[0].length();
    if (len <= tol.equalVector())
        return false;
    // The tolerance argument guards only against a vanishing first axis; the rest is relative to
    // that axis's length. Dot products grow with the length squared, hence t * len: at length
    // 1000, lengths may differ by 1e-6 and dot products reach 1e-3. Handedness is not tested, so
    // mirrors pass.
    double t = 1e-9 * len;
    for (unsigned c = 1; c < 3; ++c)
        if (std::fabs(a[c].length() - len) > t)
            return false;
    return std::fabs(a[0].dotProduct(a[1])) <= t * len && std::fabs(a[1].dotProduct(a[2])) <= t * len &&
           std::fabs(a[0].dotProduct(a[2])) <= t * len;
}

bool OdGeMatrix3d::isPerspective() const {
    // Compares exactly, without a tolerance, and a last row of 0 0 0 2 also answers true.
    return entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0;
}

// ---------------------------------------------------------------------------------------------
// Points, vectors, planes and boxes under transforms

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m) {
    const auto& e = m.entry;
    // The sums are finished before set() writes, since each of them needs the old x, y and z.
    double nx = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
    double ny = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
    double nz = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
    double w = e[3][0] * x + e[3][1] * y + e[3][2] * z + e[3][3];
    // Brings the result back to w = 1. Where w is zero there is no finite point, and the undivided
    // coordinates are kept.
    if (w != 1.0 && w != 0.0) {
        nx /= w;
        ny /= w;
        nz /= w;
    }
    return set(nx, ny, nz);
}

// Leaves out the translation and the last row, so there is no division by w. Under uneven scaling,
// a surface normal passed through here does not stay perpendicular to its surface.
OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m) {
    const auto& e = m.entry;
    return set(e[0][0] * x + e[0][1] * y + e[0][2] * z, e[1][0] * x + e[1][1] * y + e[1][2] * z,
               e[2][0] * x + e[2][1] * y + e[2][2] * z);
}

OdGeVector3d OdGeVector3d::perpVector() const {
    return OdGeMatrix3d::arbitraryXAxis(*this);
}

OdGeVector3d& OdGeVector3d::rotateBy(double angle, const OdGeVector3d& axis) {
    // The rotation uses the default centre, the origin, and a zero axis leaves the vector as it
    // was.
    return transformBy(OdGeMatrix3d::rotation(angle, axis));
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& normal) {
    m_origin = origin;
    // Uses the same rule as setToPlaneToWorld, so a plane set this way has the axes of the frame
    // built from its normal.
    m_uAxis = OdGeMatrix3d::arbitraryXAxis(normal);
    m_vAxis = normal.normal().crossProduct(m_uAxis).normal();
    return *this;
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m) {
    if (!isValidExtents())
        return *this;
    OdGeExtents3d box;
    // The bits of i choose the corner: 5 takes the maximum x, minimum y and maximum z. All eight
    // are needed, as a rotation can make any of them outermost. The result can be looser than the
    // contents: a unit square turned by 45 degrees gets a box 1.414 wide, and turning that back
    // gives 2, so combine matrices first and transform once.
    for (int i = 0; i < 8; ++i) {
        OdGePoint3d p((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y, (i & 4) ? m_max.z : m_min.z);
        box.addPoint(p.transformBy(m));
    }
    return *this = box;
}
