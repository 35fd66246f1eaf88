/*
 * Keeps copies of the two end points in the order given, with no check that they differ.
 */
#pragma once
// A bounded straight segment in space.

#include "OdGePoint3d.h"

class OdGeLineSeg3d {
public:
    OdGeLineSeg3d() = default;
    OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end) : m_start(start), m_end(end) {}

    const OdGePoint3d& startPoint() const { return m_start; }
    const OdGePoint3d& endPoint() const { return m_end; }

private:
    OdGePoint3d m_start;
    OdGePoint3d m_end;
};
