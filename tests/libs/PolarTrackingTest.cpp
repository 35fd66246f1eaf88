// Which polar ray a cursor is held to from a base point, and where on it.
#include "CFxPolarTracking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Multiplying by this turns degrees into the radians that std::cos and std::sin take.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Gives an offset from the origin in the XY plane, with the angle counted from the X axis towards
// Y. Tests with another base point add it as a vector.
OdGePoint3d AtAngle(double degrees, double distance) {
    return OdGePoint3d(distance * std::cos(degrees * kDegree), distance * std::sin(degrees * kDegree), 0.0);
}

struct PolarCase {
    const char* name;
    double increment;
    std::vector<double> additional;
    double snapDistance;
    double cursorAngle, cursorDistance;
    bool found;
    double angle, distance; // of the track when found
};

} // namespace

TEST(PolarTracking, TheNearestPolarRayWithinTheToleranceHoldsTheCursor) {
    // The track's distance is the cursor's projection on the ray, not its own distance: 10 units
    // out and 2 degrees off gives 10 * cos(2°), about 9.994.
    const double along32 = 10.0 * std::cos(2 * kDegree);
    const PolarCase cases[] = {
        {"near a multiple", 30, {}, 0, 32, 10, true, 30, along32},
        {"below zero wraps round", 30, {}, 0, -1, 10, true, 0, 10 * std::cos(kDegree)},
        {"between two multiples, too far from both", 30, {}, 0, 45, 10, false, 0, 0},
        {"behind the base point is the opposite ray",
         90,
         {},
         0,
         178,
         10,
         true,
         180,
         10 * std::cos(2 * kDegree)},
        {"an additional angle", 90, {45}, 0, 46, 10, true, 45, 10 * std::cos(kDegree)},
        {"the nearer of a multiple and an additional angle",
         30,
         {31.5},
         0,
         32,
         10,
         true,
         31.5,
         10 * std::cos(0.5 * kDegree)},
        {"no increment leaves the additional angles",
         0,
         {200},
         0,
         199,
         10,
         true,
         200,
         10 * std::cos(kDegree)},
        {"polar snap steps along the ray", 30, {}, 2.5, 32, 10, true, 30, 10},
        {"polar snap keeps at least one step", 30, {}, 2.5, 31, 0.5, true, 30, 2.5},
        {"at the base point there is no direction", 30, {}, 0, 30, 0, false, 0, 0},
    };
    for (const PolarCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFxPolarTracking::Settings settings;
        settings.on = true;
        settings.increment = c.increment;
        settings.additional = c.additional;
        // Zero leaves the distance unrounded. With 2.5, a projection of 9.994 is nearest to four
        // steps and gives 10, while 0.5 would round to no step at all and is raised to one, 2.5.
        settings.snapDistance = c.snapDistance;
        const OdGePoint3d base(5.0, -2.0, 0.0);
        const OdGePoint3d cursor = base + AtAngle(c.cursorAngle, c.cursorDistance).asVector();
        CFxPolarTracking::Track track;
        // The tolerance of 0.4 acts as a distance from the ray. At 10 units, 2 degrees off is 0.35
        // away and is held, but 45 degrees lies 2.59 from both the 30 and the 60 degree rays and
        // is not.
        ASSERT_EQ(CFxPolarTracking::Find(settings, base, cursor, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         0.4, track),
                  c.found);
        if (!c.found)
            continue;
        EXPECT_NEAR(track.angle, c.angle, 1e-9);
        EXPECT_NEAR(track.distance, c.distance, 1e-9);
        EXPECT_TRUE(track.point.isEqualTo(base + AtAngle(c.angle, c.distance).asVector(), OdGeTol(1e-9)));
    }
}

TEST(PolarTracking, OffHoldsNothingAndTheAnglesListIsRead) {
    CFxPolarTracking::Settings off;
    CFxPolarTracking::Track track;
    EXPECT_FALSE(CFxPolarTracking::Find(off, OdGePoint3d::kOrigin, AtAngle(90, 5), OdGeVector3d::kXAxis,
                                        OdGeVector3d::kYAxis, 1.0, track));
    // Blanks are skipped, entries that are no number or are empty are dropped, and the rest are
    // brought into the range from 0 up to 360 in the order written: -45 becomes 315 and 720
    // becomes 0.
    EXPECT_EQ(CFxPolarTracking::ParseAngles(OdString(u"15; 22.5;x;;-45;720")),
              (std::vector<double>{15, 22.5, 315, 0}));
    EXPECT_TRUE(CFxPolarTracking::ParseAngles(OdString()).empty());
}
