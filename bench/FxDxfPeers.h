// Independent DXF readers (dxflib and dime, from the system's packages) reading DXF bytes: the
// baselines of the reading benchmark and the peers that check what we write.
#pragma once

#include <dime/Input.h>
#include <dime/Model.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

// Counts the entities dxflib reports, by the DXF name of the callback that reported them. dxflib
// reports polylines of both kinds the same way, counted under "POLYLINE|LWPOLYLINE".
class FxDxflibCounter : public DL_CreationAdapter {
public:
    std::map<std::string, int> counts;

    void addPoint(const DL_PointData&) override { ++counts["POINT"]; }
    void addLine(const DL_LineData&) override { ++counts["LINE"]; }
    void addArc(const DL_ArcData&) override { ++counts["ARC"]; }
    void addCircle(const DL_CircleData&) override { ++counts["CIRCLE"]; }
    void addEllipse(const DL_EllipseData&) override { ++counts["ELLIPSE"]; }
    void addPolyline(const DL_PolylineData&) override { ++counts["POLYLINE|LWPOLYLINE"]; }
    void addSpline(const DL_SplineData&) override { ++counts["SPLINE"]; }
    void addInsert(const DL_InsertData&) override { ++counts["INSERT"]; }
    void addSolid(const DL_SolidData&) override { ++counts["SOLID"]; }
    void add3dFace(const DL_3dFaceData&) override { ++counts["3DFACE"]; }
    void addMText(const DL_MTextData&) override { ++counts["MTEXT"]; }
    void addText(const DL_TextData&) override { ++counts["TEXT"]; }
    void addImage(const DL_ImageData&) override { ++counts["IMAGE"]; }
    void addHatch(const DL_HatchData&) override { ++counts["HATCH"]; }

    // The DXF names this counter can report; other kinds dxflib does not read.
    static const char* keyOf(const std::string& dxfName) {
        static const char* const names[] = {"POINT",  "LINE",   "ARC",   "CIRCLE", "ELLIPSE",
                                            "SPLINE", "INSERT", "SOLID", "3DFACE", "MTEXT",
                                            "TEXT",   "IMAGE",  "HATCH"};
        for (const char* n : names)
            if (dxfName == n)
                return n;
        if (dxfName == "POLYLINE" || dxfName == "LWPOLYLINE")
            return "POLYLINE|LWPOLYLINE";
        return nullptr;
    }
};

// Reads the bytes with dxflib; false when it refused them.
inline bool fxReadWithDxflib(const std::string& bytes, DL_CreationInterface& reader) {
    std::stringstream in(bytes);
    DL_Dxf dxf;
    return dxf.in(in, &reader);
}

// Reads the bytes into a dime model; false when dime refused them.
inline bool fxReadWithDime(const std::string& bytes) {
    FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (!file)
        return false;
    dimeInput in;
    bool ok = in.setFileHandle(file);
    dimeModel model;
    ok = ok && model.read(&in);
    std::fclose(file);
    return ok;
}
