#pragma once
// A geometry sink that collects the box of everything drawn into it.

#include "OdGeExtents3d.h"
#include "OdGiGeometrySink.h"

class OdGiExtentsSink : public OdGiGeometrySink {
public:
    const OdGeExtents3d& extents() const { return m_box; }

    ODGI_DECLARE_SINK_CALLS

private:
    OdGeExtents3d m_box;
};
