#pragma once
// The object-snap finder of the drawing views and the snap point it finds. A snap looks at the
// entities of one space that pass within the aperture of the cursor (seen through the view's
// plane), found through the boxes the pointer index keeps, and at the pieces of their curves
// that pass within it: it takes the points of the running modes on those pieces (in reach of
// the cursor, but a centre wherever it lies, and a perpendicular or tangent point wherever it lies
// on a piece the cursor rests on, typed as well as running), adds the points where two of those
// pieces cross, and keeps the point nearest the cursor, a nearest-point snap only when no other
// mode found one. The pieces of an ellipse or a spline are chords of it: its points are found on
// the curve itself; so are those of an arc that a block reference stretches into an ellipse. Insertion and node points come from the entities themselves, and so do the
// points of a line without end. Entities inside block references snap as the reference places them. What a snap looks
// at is bounded by the pieces nearest the cursor and by its budget, so that a move of the
// pointer over a curve of a million pieces costs what a move over a line does.

#include "CFxDetailedSubentPath.h"
#include "CFxOsnapPoint.h"
#include "CFxPointerBudget.h"

#include "OdGeMatrix3d.h"

class CFxOsnapPointImpl : public CFxOsnapPoint {
public:
    CFxOsnapPointImpl() = default;
    CFxOsnapPointImpl(const OdGePoint3d& point, int mode, const OdDbObjectId& id, int size = kDefaultSize)
        : m_point(point), m_mode(mode), m_id(id), m_size(size) {}

    // A point of a snap mode on the entities of the pair; the object id is the first entity's.
    CFxOsnapPointImpl(int mode, const OdGePoint3d& point, const CFxDetailedSubentPathPair& paths);

    static const int kDefaultSize = 5;
    const CFxDetailedSubentPathPair& GetPaths() const { return m_paths; }

    OdGePoint3d GetPoint() const override { return m_point; }
    int GetMode() const override { return m_mode; }
    OdDbObjectId GetObjectId() const override { return m_id; }
    int GetOsnapSize() const override { return m_size; }

    // What a snap looks for.
    struct Query {
        OdDbObjectId spaceId;         // the block table record whose entities snap
        OdGeMatrix3d toPlane;         // world to the view's plane (x, y kept)
        OdGePoint3d cursor;           // world point under the cursor
        const OdGePoint3d* lastPoint; // the point before, for perpendicular and tangent; may be null
        double aperture;              // the reach, in drawing units
        int osmode;                   // OSMODE bits
        // A one-shot override: the points of the objects under the aperture count wherever they
        // lie on them (intersections still within reach).
        bool wholeObjects = false;
        // What the snap may spend; null for a look while the pointer moves.
        CFxPointerBudget* budget = nullptr;
        // Whether hatches give snap points (OSOPTIONS without its first bit).
        bool hatches = false;
    };
    // Pieces near the cursor a snap looks at, at most, and along the objects under the aperture
    // for a one-shot override.
    static constexpr size_t kNearPieces = 256;
    // Entities under the aperture whose pieces a snap looks at, at most, the nearest first.
    static constexpr size_t kNearCandidates = 64;
    // The work the pieces of the nearest entity may take when the look was cut short before.
    static constexpr size_t kOneEntityWork = 1 << 16;
    static constexpr size_t kOverridePieces = 4096;
    // The best snap point for the query; false (result untouched) when none lies in reach.
    static bool Find(const Query& query, CFxOsnapPointImpl& result);
    // The entities of the space under the aperture, each as a path of its own id, and after a
    // block reference the entities it draws there, each as the path of ids down to it.
    static void FindUnderAperture(const Query& query, CFxSubentPaths& paths);
    // The snap mode of one OSMODE bit; 0 for bits that are not modes.
    static int ModeOfBit(int bit);

private:
    OdGePoint3d m_point;
    int m_mode = 0;
    OdDbObjectId m_id;
    int m_size = kDefaultSize;
    CFxDetailedSubentPathPair m_paths;
};
