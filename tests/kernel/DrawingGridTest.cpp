// How densely the drawing grid is shown for the pixels its lines would lie apart, by GRIDDISPLAY:
// as set, thinned by GRIDMAJOR, divided where sparse, or not at all; and when it is too dense.
#include "FxDrawingGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MultipleCase {
    const char* name;
    int display;
    int major;
    double pixels; // between two lines at the grid's spacing
    double multiple;
};

const MultipleCase kMultiples[] = {
    {"AsSetWhereRoomy", 3, 3, 38.0, 1.0},
    {"ThinnedByTheMajorSpacing", 3, 3, 4.0, 3.0},
    {"ThinnedAsOftenAsNeeded", 3, 5, 0.01, 3125.0},
    {"AMajorSpacingOfOneThinsByTwo", 3, 1, 4.0, 4.0},
    {"NotThinnedButShown", 0, 3, 4.0, 1.0},
    {"NotThinnedAndTooDense", 0, 3, 2.9, 0.0},
    {"DividedWhereSparse", 7, 3, 300.0, 1.0 / 9.0},
    {"NotDividedBelowTheMajorSpacing", 7, 3, 60.0, 1.0},
    {"NothingForNoPixels", 3, 3, 0.0, 0.0},
    {"NothingForAnUnknownDistance", 3, 3, NAN, 0.0},
    {"ThinnedForTheSmallestSpacing", 3, 2, 1e-300, std::pow(2.0, 1000)},
};

class DrawingGridMultiple : public ::testing::TestWithParam<MultipleCase> {};

TEST_P(DrawingGridMultiple, ShowsTheLinesThatFarApart) {
    const MultipleCase& row = GetParam();
    FxDrawingGrid grid;
    grid.display = row.display;
    grid.major = row.major;
    const double multiple = grid.ShownMultiple(row.pixels);
    EXPECT_NEAR(multiple, row.multiple, row.multiple * 1e-12);
    if (multiple > 0.0) {
        EXPECT_GE(row.pixels * multiple, row.display & FxDrawingGrid::kAdaptive
                                             ? FxDrawingGrid::kThinnedPixels
                                             : FxDrawingGrid::kMinSpacingPixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawingGridMultiple, ::testing::ValuesIn(kMultiples),
                         [](const ::testing::TestParamInfo<MultipleCase>& info) { return info.param.name; });

// Only a grid that is not thinned is too dense, by its finer spacing.
TEST(DrawingGrid, TooDenseOnlyUnthinnedAndByTheFinerSpacing) {
    FxDrawingGrid grid;
    grid.spacing = OdGePoint2d(1.0, 0.25);
    grid.display = 0;
    EXPECT_TRUE(grid.IsTooDense(0.1)) << "2.5 pixels apart in y";
    EXPECT_FALSE(grid.IsTooDense(0.05));
    grid.display = FxDrawingGrid::kAdaptive;
    EXPECT_FALSE(grid.IsTooDense(0.1));
    grid.display = 0;
    EXPECT_FALSE(grid.IsTooDense(0.0)) << "no pixel size";
}

// A picture keyed by the grid is painted again when any of what places the lines changes.
TEST(DrawingGrid, TheKeyTellsGridsApart) {
    auto keyOf = [](const FxDrawingGrid& grid) {
        std::vector<double> key;
        grid.AppendKey(key);
        return key;
    };
    FxDrawingGrid on;
    on.on = true;
    FxDrawingGrid other = on;
    other.major = 5;
    EXPECT_NE(keyOf(on), keyOf(other));
    other = on;
    other.limitsMax.x = 20;
    EXPECT_NE(keyOf(on), keyOf(other));
    FxDrawingGrid off, offElsewhere;
    offElsewhere.spacing = OdGePoint2d(2, 2);
    EXPECT_EQ(keyOf(off), keyOf(offElsewhere)) << "a grid that is off shows nothing to tell apart";
}

} // namespace
