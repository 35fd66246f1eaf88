// What the kernel keeps about one registered drawing object: a flags word that names the
// records the context holds, and those records.
#pragma once

#include "OdGeExtents3d.h"

#include <cstdint>

// The box of an object kept between calls: the plain and the extended box (each minimum x, y, z,
// then maximum x, y, z) and which of them are stored.
struct CFxExtentsCacheRecord {
    enum Flags : uint32_t { kPlainStored = 1, kExtendedStored = 2 };

    double plain[6] = {0, 0, 0, 0, 0, 0};
    double extended[6] = {0, 0, 0, 0, 0, 0};
    uint32_t flags = 0;

    static OdGeExtents3d toExtents(const double (&box)[6]) {
        OdGeExtents3d e;
        e.set(OdGePoint3d(box[0], box[1], box[2]), OdGePoint3d(box[3], box[4], box[5]));
        return e;
    }
    static void fromExtents(const OdGeExtents3d& e, double (&box)[6]) {
        const OdGePoint3d &lo = e.minPoint(), &hi = e.maxPoint();
        box[0] = lo.x, box[1] = lo.y, box[2] = lo.z, box[3] = hi.x, box[4] = hi.y, box[5] = hi.z;
    }
};

class CFxObjectCtx {
public:
    // Bits of the flags word.
    enum Flags : uint32_t { kHasExtentsCache = 1 };

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // The extents record; meaningful while the flags word has kHasExtentsCache.
    CFxExtentsCacheRecord* GetExtentsCache() { return &m_extents; }

private:
    uint32_t m_flags = 0;
    CFxExtentsCacheRecord m_extents;
};
