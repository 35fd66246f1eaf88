#pragma once
// A line type: description, total pattern length and the dash lengths (positive a dash,
// negative a gap, zero a dot). What a file gives after a dash's length (its element flags, and
// the text or shape a complex line type draws there) stays with that dash.

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"
#include "OdResBuf.h"

#include <vector>

#define ODDB_LTYPE_FIELDS(X)                                                                                 \
    X(OdString, comments, setComments, 3, OdString())                                                        \
    X(double, patternLength, setPatternLength, 40, 0.0)

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_LTYPE_FIELDS)

    int numDashes() const;
    void setNumDashes(int count);
    double dashLengthAt(int index) const;
    void setDashLengthAt(int index, double length);

    OdString dxfName() const override { return OdString("LTYPE"); }

protected:
    OdDbLinetypeTableRecord() = default;

private:
    std::vector<double> m_dashes;
    // Per dash, the groups that followed its length (74, 75, 340, 46, 50, 44, 45, 9), as they came.
    std::vector<std::vector<OdResBufPtr>> m_dashShapes;
};

typedef OdSmartPtr<OdDbLinetypeTableRecord> OdDbLinetypeTableRecordPtr;
