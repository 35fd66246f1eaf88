#pragma once
// A line type: description, total pattern length and the dash lengths (positive a dash,
// negative a gap, zero a dot).

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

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
};

typedef OdSmartPtr<OdDbLinetypeTableRecord> OdDbLinetypeTableRecordPtr;
