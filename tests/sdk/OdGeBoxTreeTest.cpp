// The tree of boxes that finds what lies near a query, and the chain intersections and unique
// points built on it: every answer equals the one a loop over every item (or pair) gives, and a
// query whose work runs out says so and answers with part of that.

#include "OdGeBoxTree.h"
#include "OdGeCurveSegment.h"
#include "OdGePlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Boxes scattered over a square of that side, of sizes up to `size`; some far apart, some
// overlapping, some the same.
std::vector<OdGeExtents3d> scatter(size_t count, double side, double size, unsigned seed) {
    // A fixed seed repeats the same sequence on each run, so a failing case can be run again.
    // Callers pass different seeds to get unrelated sets.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(0.0, side), extent(0.0, size);
    std::vector<OdGeExtents3d> boxes;
    for (size_t i = 0; i < count; ++i) {
        const OdGePoint3d low(at(random), at(random), at(random) / 10);
        // The extents are never negative, so each box is valid. With a size of 0 the box shrinks
        // to a point, and with a side of 0 as well they all lie at the origin.
        boxes.emplace_back(low, low + OdGeVector3d(extent(random), extent(random), extent(random) / 10));
    }
    return boxes;
}

// Distance from a point to a box, 0 inside it. On each axis at most one of the two differences is
// positive: for a box from 2 to 5 and a point at 7 they are -5 and 2, which gives 2. No point in
// the box is nearer than this, so a search may skip a whole box by it.
double distanceTo(const OdGeExtents3d& box, const OdGePoint3d& p) {
    const double dx = std::max({box.minPoint().x - p.x, 0.0, p.x - box.maxPoint().x});
    const double dy = std::max({box.minPoint().y - p.y, 0.0, p.y - box.maxPoint().y});
    const double dz = std::max({box.minPoint().z - p.z, 0.0, p.z - box.maxPoint().z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct TreeCase {
    const char* name;
    size_t count;
    double side, size;
};

// The counts 8 and 9 lie on both sides of a full leaf. "all alike" puts 100 point boxes on the
// origin, where no split by position can part them and each one overlaps all the others: 4950
// pairs.
const TreeCase kTreeCases[] = {
    {"no items", 0, 10, 1},   {"one item", 1, 10, 1},
    {"one leaf", 8, 10, 1},   {"just over a leaf", 9, 10, 1},
    {"sparse", 500, 1000, 5}, {"dense", 2000, 10, 3},
    {"all alike", 100, 0, 0}, {"long thin ones", 300, 100, 100},
};

class OdGeBoxTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(OdGeBoxTreeTest, QueriesEqualALoopOverEveryItem) {
    const TreeCase& c = GetParam();
    const std::vector<OdGeExtents3d> boxes = scatter(c.count, c.side, c.size, 7);
    OdGeBoxTree tree;
    // The tree asks for boxes by index and later reports items by that same index, so boxes must
    // keep its order while the callbacks use it.
    tree.build(uint32_t(boxes.size()), [&](uint32_t i) { return boxes[i]; });
    EXPECT_EQ(tree.size(), boxes.size());

    // The added 2 and 1 keep the queries spread out and of some size even when the side is 0, and
    // let some reach past the items.
    const std::vector<OdGeExtents3d> queries = scatter(20, c.side + 2, c.side / 4 + 1, 11);
    for (const OdGeExtents3d& query : queries) {
        std::set<uint32_t> expected, found;
        for (uint32_t i = 0; i < boxes.size(); ++i)
            if (OdGeBoxTree::overlap(boxes[i], query))
                expected.insert(i);
        OdGeBoxTree::Work work;
        // The first callback decides which boxes are worth entering, the second receives candidate
        // items. It tests the item's own box again, so the tree may offer too many items but must
        // not miss one. Returning true lets the query go on.
        EXPECT_TRUE(tree.visit([&](const OdGeExtents3d& box) { return OdGeBoxTree::overlap(box, query); },
                               [&](uint32_t i) {
                                   if (OdGeBoxTree::overlap(boxes[i], query))
                                       found.insert(i);
                                   return true;
                               },
                               work));
        EXPECT_EQ(found, expected) << c.name;

        // The five nearest of the query's corner within a reach, nearest first.
        const OdGePoint3d p = query.minPoint();
        // Limits the search, so that fewer than five items, or none, may qualify.
        const double reach = c.side / 3 + 1;
        std::vector<std::pair<double, uint32_t>> all, nearest;
        for (uint32_t i = 0; i < boxes.size(); ++i)
            if (distanceTo(boxes[i], p) <= reach)
                all.emplace_back(distanceTo(boxes[i], p), i);
        std::sort(all.begin(), all.end());
        // Keeps at most five and never pads a shorter list.
        all.resize(std::min<size_t>(all.size(), 5));
        OdGeBoxTree::Work more;
        EXPECT_TRUE(tree.nearest([&](const OdGeExtents3d& box) { return distanceTo(box, p); },
                                 [&](uint32_t i) { return distanceTo(boxes[i], p); }, reach, 5, nearest,
                                 more));
        // Stops here on a mismatch, because the loop below indexes both lists up to this size.
        ASSERT_EQ(nearest.size(), all.size()) << c.name;
        // Only distances are compared. Items equally far away, like the 100 at one point, may come
        // in either order, so their indexes can differ from the sorted loop's.
        for (size_t k = 0; k < all.size(); ++k)
            EXPECT_DOUBLE_EQ(nearest[k].first, all[k].first) << c.name << " " << k;
    }
}

TEST_P(OdGeBoxTreeTest, PairsEqualALoopOverEveryPair) {
    const TreeCase& c = GetParam();
    const std::vector<OdGeExtents3d> a = scatter(c.count, c.side, c.size, 3);
    // Half as many plus one, so the second set has an item even when the first is empty.
    const std::vector<OdGeExtents3d> b = scatter(c.count / 2 + 1, c.side, c.size, 5);
    OdGeBoxTree ta, tb;
    ta.build(uint32_t(a.size()), [&](uint32_t i) { return a[i]; });
    tb.build(uint32_t(b.size()), [&](uint32_t i) { return b[i]; });
    std::set<std::pair<uint32_t, uint32_t>> expectedSelf, expectedOther, self, other;
    for (uint32_t i = 0; i < a.size(); ++i) {
        // Starting at i + 1 lists each unordered pair once, smaller index first, which is the form
        // the callback below also stores.
        for (uint32_t j = i + 1; j < a.size(); ++j)
            if (OdGeBoxTree::overlap(a[i], a[j]))
                expectedSelf.emplace(i, j);
        for (uint32_t j = 0; j < b.size(); ++j)
            if (OdGeBoxTree::overlap(a[i], b[j]))
                expectedOther.emplace(i, j);
    }
    // Both pair queries below draw on this one allowance.
    OdGeBoxTree::Work work;
    ta.pairs(
        ta, OdGeBoxTree::overlap,
        [&](uint32_t i, uint32_t j) {
            EXPECT_NE(i, j) << "an item never with itself";
            // Pairs that are mere candidates are dropped first, so the check for repeats covers
            // only true overlaps. A pair may arrive in either order: (7, 3) and (3, 7) are both
            // stored as (3, 7), and the second would fail.
            if (OdGeBoxTree::overlap(a[i], a[j])) {
                EXPECT_TRUE(self.emplace(std::min(i, j), std::max(i, j)).second) << "each pair once";
            }
            return true;
        },
        work);
    ta.pairs(
        tb, OdGeBoxTree::overlap,
        [&](uint32_t i, uint32_t j) {
            // The two indexes belong to different trees here, so they are not swapped: (3, 7) and
            // (7, 3) are different pairs.
            if (OdGeBoxTree::overlap(a[i], b[j]))
                other.emplace(i, j);
            return true;
        },
        work);
    EXPECT_EQ(self, expectedSelf) << c.name;
    EXPECT_EQ(other, expectedOther) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OdGeBoxTreeTest, ::testing::ValuesIn(kTreeCases),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                             std::string name = info.param.name;
                             // Spaces are not allowed in a test name, so "just over a leaf"
                             // becomes "just_over_a_leaf". The names must also stay distinct, or
                             // the suite can't be registered.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A query whose work runs out ends, says so, and has found only what the full query finds.
TEST(OdGeBoxTreeBudgetTest, AQueryCutShortAnswersWithPartOfTheFullAnswer) {
    const std::vector<OdGeExtents3d> boxes = scatter(5000, 100, 2, 1);
    OdGeBoxTree tree;
    tree.build(uint32_t(boxes.size()), [&](uint32_t i) { return boxes[i]; });
    // Accepts each box, so nothing is skipped and the query has to go through all 5000 items, more
    // than the largest budget here can pay for.
    auto everything = [](const OdGeExtents3d&) { return true; };
    for (const size_t budget : {size_t(0), size_t(1), size_t(50), size_t(999)}) {
        size_t visited = 0;
        OdGeBoxTree::Work work{budget};
        EXPECT_FALSE(tree.visit(
            everything,
            [&](uint32_t) {
                ++visited;
                return true;
            },
            work))
            << budget;
        // The same as at most budget items: a budget of 0 must visit none and 50 no more than 50.
        EXPECT_LT(visited, budget + 1) << "an item costs a unit";
        std::vector<std::pair<double, uint32_t>> found;
        OdGeBoxTree::Work more{budget};
        const OdGePoint3d p(50, 50, 0);
        // With an unlimited reach and as many items wanted as there are, no box can be ruled out
        // by distance, so the search can't finish early within the budget.
        EXPECT_FALSE(tree.nearest([&](const OdGeExtents3d& box) { return distanceTo(box, p); },
                                  [&](uint32_t i) { return distanceTo(boxes[i], p); }, HUGE_VAL, 5000, found,
                                  more))
            << budget;
        EXPECT_LE(found.size(), budget);
    }
    size_t visited = 0;
    // Far more than the 5000 items cost, which leaves room for the boxes above them. The query
    // then completes and reports true.
    OdGeBoxTree::Work enough{100000};
    EXPECT_TRUE(tree.visit(
        everything,
        [&](uint32_t) {
            ++visited;
            return true;
        },
        enough));
    EXPECT_EQ(visited, boxes.size());
}

// Items whose boxes are invalid are left out of the tree.
TEST(OdGeBoxTreeBudgetTest, ItemsWithoutABoxAreLeftOut) {
    OdGeBoxTree tree;
    // A default OdGeExtents3d is invalid, so items 1 and 3 have no box. Items 0 and 2 span x from
    // 0 to 1 and from 2 to 3.
    tree.build(4, [](uint32_t i) {
        return i % 2 ? OdGeExtents3d() : OdGeExtents3d(OdGePoint3d(i, 0, 0), OdGePoint3d(i + 1, 1, 0));
    });
    EXPECT_EQ(tree.size(), 2u);
    std::set<uint32_t> found;
    OdGeBoxTree::Work work;
    tree.visit([](const OdGeExtents3d&) { return true; },
               [&](uint32_t i) {
                   found.insert(i);
                   return true;
               },
               work);
    // The remaining items keep the indexes they were built with; they are not renumbered to 0 and
    // 1.
    EXPECT_EQ(found, (std::set<uint32_t>{0, 2}));
}

// ---- chains ----

// A zigzag of lines and arcs that crosses itself and the other chains many times.
OdGeCurveSegments zigzag(size_t pieces, unsigned seed, double spread) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(0.0, spread), bulge(-1.0, 1.0);
    OdGeCurveSegments chain;
    std::vector<OdGePoint3d> points;
    std::vector<double> bulges;
    // An open chain has one point more than it has pieces, hence the <=.
    for (size_t i = 0; i <= pieces; ++i) {
        points.emplace_back(at(random), at(random), 0.0);
        // A bulge is the tangent of a quarter of the arc's angle, so values from -1 to 1 give arcs
        // of up to a half circle either way. Pieces 0, 3, 6 and so on are arcs, the others have a
        // bulge of 0 and are straight.
        bulges.push_back(i % 3 == 0 ? bulge(random) : 0.0);
    }
    OdGeCurveSegmentOps::appendPolyline(points, bulges, OdGeVector3d::kZAxis, false, chain);
    return chain;
}

// The points every pair of pieces gives, as the loop over every pair found them.
std::vector<OdGePoint3d> everyPair(const OdGeCurveSegments& a, const OdGeCurveSegments& b, bool self) {
    std::vector<OdGePoint3d> points;
    // Within one chain a piece is paired from the second one after it, because neighbours share an
    // end that would count as a crossing. Three pieces leave just the pair 0 and 2.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = self ? i + 2 : 0; j < b.size(); ++j) {
            // In a closed chain the first and last pieces are neighbours too, so their shared end
            // is skipped as well.
            if (self && i == 0 && j + 1 == a.size() &&
                a.front().startPoint().distanceTo(a.back().endPoint()) < 1e-9)
                continue;
            // Each result holds a parameter on either piece; the first one, on a[i], is enough to
            // give the point.
            for (const auto& uv : OdGeCurveSegmentOps::intersect(a[i], b[j], false, false))
                points.push_back(a[i].pointAt(uv.first));
        }
    return points;
}

// Whether each point of one list lies near a point of the other, both ways.
void expectSamePoints(const OdGePoint3dArray& found, const std::vector<OdGePoint3d>& expected,
                      const char* what) {
    // Takes iterators because the two lists are of different types. For an empty list it is false,
    // so a point with nothing to match fails, while two empty lists agree.
    auto near = [](const OdGePoint3d& p, auto begin, auto end) {
        return std::any_of(begin, end, [&](const OdGePoint3d& q) { return q.distanceTo(p) < 1e-6; });
    };
    // Lists are matched by position, not by count, because the loop over pairs can give the same
    // point twice, for example where a crossing falls on the joint of two pieces.
    for (const OdGePoint3d& p : expected)
        EXPECT_TRUE(near(p, found.begin(), found.end())) << what << " misses " << p.x << "," << p.y;
    for (const OdGePoint3d& p : found)
        EXPECT_TRUE(near(p, expected.begin(), expected.end())) << what << " adds " << p.x << "," << p.y;
}

TEST(OdGeChainIntersectionTest, ChainsMeetWhereEveryPairOfPiecesMeets) {
    // From 12 pairs of pieces to 60000, with the crowded case packing its 2400 pairs into a small
    // square so that many of them cross.
    const struct {
        const char* name;
        size_t a, b;
        double spread;
    } cases[] = {{"short", 3, 4, 10}, {"crowded", 60, 40, 10}, {"spread out", 300, 200, 1000}};
    for (const auto& c : cases) {
        const OdGeCurveSegments a = zigzag(c.a, 1, c.spread), b = zigzag(c.b, 2, c.spread);
        OdGePoint3dArray crossings, self;
        // The two flags say whether the ends of the first and second chain may extend; without a
        // plane the chains must meet in space.
        OdGeCurveSegmentOps::intersectChains(a, b, false, false, nullptr, crossings);
        expectSamePoints(crossings, everyPair(a, b, false), c.name);
        OdGeCurveSegmentOps::selfIntersections(a, nullptr, self);
        expectSamePoints(self, everyPair(a, a, true), c.name);
        // Seen along the z axis the chains in the plane meet where they meet in space.
        const OdGePlane plane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
        OdGePoint3dArray seen;
        OdGeCurveSegmentOps::intersectChains(a, b, false, false, &plane, seen);
        // Both chains have z = 0, so looking along z changes nothing and the counts must agree.
        EXPECT_EQ(seen.size(), crossings.size()) << c.name;
    }
}

// Ends that may extend meet pieces far beyond the chain's box.
TEST(OdGeChainIntersectionTest, ExtendedEndsReachBeyondTheChain) {
    OdGeCurveSegments line = {OdGeCurveSegment::line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0))};
    OdGeCurveSegments far = {OdGeCurveSegment::line(OdGePoint3d(1e6, -1, 0), OdGePoint3d(1e6, 1, 0))};
    OdGePoint3dArray points;
    OdGeCurveSegmentOps::intersectChains(line, far, false, false, nullptr, points);
    EXPECT_TRUE(points.isEmpty());
    // Now the first chain may extend: its line along y = 0 reaches x = 1e6 and meets the upright
    // piece there, a million times its own length away.
    OdGeCurveSegmentOps::intersectChains(line, far, true, false, nullptr, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 1e6, 1e-6);
}

TEST(OdGeUniquePointsTest, KeepsEachPointOnceWithinTheTolerance) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> grid(0, 30);
    OdGePoint3dArray points, expected;
    // This point is in the list before the helper is built, and the grid can hit it again at (2 *
    // 0.5, 2 * 0.5, 1). The helper must therefore take in the points already there.
    points.append(OdGePoint3d(1, 1, 1));
    expected.append(OdGePoint3d(1, 1, 1));
    OdGeUniquePoints unique(points, 1e-6);
    for (int i = 0; i < 3000; ++i) {
        // Points on a coarse grid, each nudged by less than the tolerance.
        const OdGePoint3d p(grid(random) * 0.5 + (i % 3) * 1e-7, grid(random) * 0.5, 1);
        const bool isNew = std::none_of(expected.begin(), expected.end(),
                                        [&](const OdGePoint3d& q) { return q.distanceTo(p) <= 1e-6; });
        if (isNew)
            expected.append(p);
        // add() reports whether the point was new and appends it to points itself, which is why
        // the sizes are compared at the end.
        EXPECT_EQ(unique.add(p), isNew);
    }
    EXPECT_EQ(points.size(), expected.size());
}

} // namespace
