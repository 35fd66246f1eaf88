#pragma once
// The object-snap finder of the drawing views and the snap point it finds. A snap looks at the
// entities of one space that pass within the aperture of the cursor (seen through the view's
// plane), asks each for the points of the running modes (in reach of the cursor, but a centre
// wherever it lies), adds the intersections of every pair
// of them, and keeps the point nearest the cursor, a nearest-point snap only when no other mode
// found one. Entities inside block references snap as the reference places them.

#include "CFxDetailedSubentPath.h"
#include "CFxOsnapPoint.h"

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
    };
    // The best snap point for the query; false (result untouched) when none lies in reach.
    static bool Find(const Query& query, CFxOsnapPointImpl& result);
    // The entities of the space under the aperture, each as a path of its own id.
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
