// Clipping a screen line to a view's rectangle.
#include "CFxClip.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// When inside is false, clipped is not compared; the line must then be unchanged.
struct ClipCase {
    const char* name;
    QLineF line;
    bool inside;
    QLineF clipped;
};

} // namespace

TEST(CFxClipTest, ClipsLinesToTheRectangle) {
    const QRectF rect(0, 0, 100, 50);
    // The corner diagonal has slope 0.5, so from (-10, -5) it enters at (0, 0) and leaves at (100,
    // 50). The line that misses a corner has slope 1: it is at y = -10 when x = 100 and at x = 110
    // when y = 0. Its bounding box overlaps the rectangle, so a test of the box alone would not
    // reject it.
    const ClipCase cases[] = {
        {"inside stays", QLineF(10, 10, 90, 40), true, QLineF(10, 10, 90, 40)},
        {"through both sides", QLineF(-50, 20, 150, 20), true, QLineF(0, 20, 100, 20)},
        {"direction kept", QLineF(150, 20, -50, 20), true, QLineF(100, 20, 0, 20)},
        {"diagonal through corners", QLineF(-10, -5, 110, 55), true, QLineF(0, 0, 100, 50)},
        {"one end outside", QLineF(50, 25, 50, 80), true, QLineF(50, 25, 50, 50)},
        {"on the edge", QLineF(-10, 0, 10, 0), true, QLineF(0, 0, 10, 0)},
        {"wholly left", QLineF(-30, 10, -5, 40), false, QLineF()},
        {"misses a corner", QLineF(90, -20, 120, 10), false, QLineF()},
        {"outside point", QLineF(200, 200, 200, 200), false, QLineF()},
    };
    for (const ClipCase& c : cases) {
        // GetClippedLine changes its argument in place, so it works on a copy and c.line stays
        // available for comparison.
        QLineF line = c.line;
        ASSERT_EQ(CFxClip::GetClippedLine(rect, line), c.inside) << c.name;
        if (!c.inside) {
            EXPECT_EQ(line, c.line) << c.name;
            continue;
        }
        EXPECT_NEAR(line.x1(), c.clipped.x1(), 1e-9) << c.name;
        EXPECT_NEAR(line.y1(), c.clipped.y1(), 1e-9) << c.name;
        EXPECT_NEAR(line.x2(), c.clipped.x2(), 1e-9) << c.name;
        EXPECT_NEAR(line.y2(), c.clipped.y2(), 1e-9) << c.name;
    }
    // An empty rectangle and a NaN coordinate must both be refused instead of giving a line.
    QLineF any(1, 1, 2, 2);
    EXPECT_FALSE(CFxClip::GetClippedLine(QRectF(), any));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QLineF broken(nan, 10, 20, 10);
    EXPECT_FALSE(CFxClip::GetClippedLine(rect, broken));
}
