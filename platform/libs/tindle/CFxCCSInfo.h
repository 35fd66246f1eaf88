#pragma once
// One coordinate system that was current in a drawing: its origin and axes, and the stored
// (named) coordinate system it came from, if any. Two records are equal when origin and axes
// agree within the global tolerance and they name the same stored system.

#include "CFxHistoryStack.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class CFxCCSInfo : public CFxHistoryItem {
public:
    CFxCCSInfo() = default;
    CFxCCSInfo(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
               const OdDbObjectId& namedCCS = OdDbObjectId())
        : m_origin(origin), m_xAxis(xAxis), m_yAxis(yAxis), m_namedCCS(namedCCS) {}
    CFxHistoryItem* Clone() const override { return new CFxCCSInfo(*this); }

    const OdGePoint3d& GetOrigin() const { return m_origin; }
    const OdGeVector3d& GetXAxis() const { return m_xAxis; }
    const OdGeVector3d& GetYAxis() const { return m_yAxis; }
    // The stored coordinate system the record came from; null for an unnamed one.
    const OdDbObjectId& GetNamedCCS() const { return m_namedCCS; }
    void SetNamedCCS(const OdDbObjectId& id) { m_namedCCS = id; }

    // Repairs a record whose stored coordinate system has been erased: it keeps the origin and
    // axes and no longer names it.
    virtual void Validate();

    bool operator==(const CFxCCSInfo& other) const;
    bool operator!=(const CFxCCSInfo& other) const { return !(*this == other); }

private:
    OdGePoint3d m_origin;
    OdGeVector3d m_xAxis = OdGeVector3d(1, 0, 0);
    OdGeVector3d m_yAxis = OdGeVector3d(0, 1, 0);
    OdDbObjectId m_namedCCS;
};
