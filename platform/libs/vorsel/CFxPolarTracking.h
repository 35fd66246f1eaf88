#pragma once
// Polar tracking: while a point is asked for from a base point, a cursor that comes within the
// aperture of a ray from the base point at one of the polar angles is held on that ray, and a
// dotted tracking line along the ray shows it. The angles are the multiples of POLARANG and,
// when POLARMODE has the value 4, the angles listed in POLARADDANG; they are measured in the
// working plane from its x axis, anticlockwise. Under polar snap (SNAPMODE on with SNAPTYPE 1)
// the distance along the ray goes in steps of POLARDIST.

#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"

#include <vector>

class CFxView;
class OdDbDatabase;
class QPainter;

class CFxPolarTracking {
public:
    struct Settings {
        bool on = false;
        double increment = 90.0;        // degrees
        std::vector<double> additional; // degrees
        double snapDistance = 0.0;      // 0: no polar snap
    };
    // The settings in force for the drawing: DYNASNAP bit 8 turns tracking on, ORTHOMODE keeps
    // it off. Without host services or a drawing, tracking is off.
    static Settings Read(OdDbDatabase* database);
    // The angles of POLARADDANG, "a;b;c" in degrees; words that are no number are left out.
    static std::vector<double> ParseAngles(const OdString& text);

    struct Track {
        OdGePoint3d point;      // on the ray
        OdGeVector3d direction; // of the ray, unit length
        double angle = 0.0;     // of the ray, degrees in [0, 360)
        double distance = 0.0;  // from the base point along the ray
    };
    // The ray the cursor is held to: the polar angle whose ray passes nearest the cursor, within
    // `tolerance` (a distance in the plane), on the cursor's side of the base point. `u` and `v`
    // are the plane's unit axes. False when no ray is that near.
    static bool Find(const Settings& settings, const OdGePoint3d& base, const OdGePoint3d& cursor,
                     const OdGeVector3d& u, const OdGeVector3d& v, double tolerance, Track& track);

    // The dotted tracking line from the base point through the tracked point to the view's edge,
    // and the distance and angle beside the point.
    static void Draw(QPainter& painter, const CFxView& view, const OdGePoint3d& base, const Track& track);
};
