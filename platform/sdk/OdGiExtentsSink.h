#pragma once
// A geometry sink that collects the box of everything drawn into it.

#include "OdGeExtents3d.h"
#include "OdGiGeometrySink.h"

class OdGiExtentsSink : public OdGiGeometrySink {
public:
    // A block reference drawing more primitives than this is measured by its block's box
    // through its transform: a turned one comes out somewhat larger than what it draws, but
    // nested references cost what their blocks hold. Smaller ones are measured as they draw.
    static constexpr OdUInt64 kExactSize = 256;

    const OdGeExtents3d& extents() const { return m_box; }

    ODGI_DECLARE_SINK_CALLS
    void ray(const OdGePoint3d&, const OdGePoint3d&, bool, const Traits&) override {}
    bool reference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64 size,
                   const OdGeMatrix3d& xform, const Traits& traits) override;
    bool measuresOnly() const override { return true; }

private:
    OdGeExtents3d m_box;
};
