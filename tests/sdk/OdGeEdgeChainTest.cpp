// Edges of a boundary joined into loops by their ends, whatever order and direction they come in.
#include "OdGeEdgeChain.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Edge = std::vector<OdGePoint2d>;

// The loops as text, "(x,y) (x,y) ... | ...", coordinates rounded to hundredths.
std::string Text(const std::vector<std::vector<OdGePoint2d>>& loops) {
    // Rounding hides which of two nearly equal ends a join has kept: 15 and 15.0005 both print as
    // 15.
    std::ostringstream out;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (i > 0)
            out << " | ";
        for (size_t k = 0; k < loops[i].size(); ++k)
            out << (k > 0 ? " " : "") << "(" << std::round(loops[i][k].x * 100) / 100 << ","
                << std::round(loops[i][k].y * 100) / 100 << ")";
    }
    return out.str();
}

TEST(OdGeEdgeChainTest, EdgesAreJoinedEndToStartWhateverTheirOrder) {
    const OdGePoint2d a(0, 0), b(20, 0), c(10, 15), d(0, 10);
    struct Case {
        const char* name;
        std::vector<Edge> edges;
        const char* loops;
    };
    // Each expected loop starts at the first point of its earliest edge and follows that edge's
    // direction; later edges are turned where needed. From b, the edge {c, b} is walked backwards
    // to c. A closed loop doesn't repeat its first point, while an open chain keeps its last one.
    const Case cases[] = {
        {"head to tail", {{a, b}, {b, c}, {c, a}}, "(0,0) (20,0) (10,15)"},
        {"the second from the first one's start", {{a, b}, {a, c}, {c, b}}, "(0,0) (20,0) (10,15)"},
        {"shuffled and turned", {{c, a}, {b, a}, {b, c}}, "(10,15) (0,0) (20,0)"},
        {"gap within the tolerance",
         {{a, b}, {OdGePoint2d(10, 15.0005), OdGePoint2d(20, 0.0005)}, {c, a}},
         "(0,0) (20,0) (10,15)"},
        {"an arc's points kept in order",
         {{a, OdGePoint2d(5, -3), b}, {a, c}, {b, c}},
         "(0,0) (5,-3) (20,0) (10,15)"},
        {"two loops in one path",
         {{a, b},
          {OdGePoint2d(50, 0), OdGePoint2d(60, 0)},
          {b, c},
          {OdGePoint2d(60, 0), OdGePoint2d(55, 9)},
          {c, a},
          {OdGePoint2d(50, 0), OdGePoint2d(55, 9)}},
         "(0,0) (20,0) (10,15) | (50,0) (60,0) (55,9)"},
        {"an open chain stays one loop", {{a, b}, {d, c}, {b, c}}, "(0,0) (20,0) (10,15) (0,10)"},
        {"empty edges left out", {{}, {a, b}, {}, {b, c}, {c, a}}, "(0,0) (20,0) (10,15)"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(odGeChainEdges(c.edges, 0.001)), c.loops) << c.name;
}

// Many edges out of order are joined without comparing every end with every other.
TEST(OdGeEdgeChainTest, ManyShuffledEdgesMakeOneLoop) {
    const int n = 20000;
    std::vector<Edge> edges;
    // Every second edge of a long zigzag with corners at x = 0 to 19999, running forwards: 0 to 1,
    // 2 to 3 and so on, 10000 edges.
    for (int i = 0; i < n; i += 2)
        edges.push_back({OdGePoint2d(i, i % 4 ? 1 : 0), OdGePoint2d(i + 1, (i + 1) % 4 ? 1 : 0)});
    // The 9999 edges between those, each stored backwards, so joining has to both find and turn
    // them.
    for (int i = 1; i < n - 1; i += 2)
        edges.push_back({OdGePoint2d(i + 1, (i + 1) % 4 ? 1 : 0), OdGePoint2d(i, i % 4 ? 1 : 0)});
    // The way back to the start through (19999, -5). The last stretch is added before the one
    // leading to it, so these are out of order too.
    edges.push_back({OdGePoint2d(n - 1, -5), OdGePoint2d(0, 0)});
    edges.push_back({OdGePoint2d(n - 1, (n - 1) % 4 ? 1 : 0), OdGePoint2d(n - 1, -5)});
    const auto loops = odGeChainEdges(edges, 1e-6);
    ASSERT_EQ(loops.size(), 1u);
    // The 20000 zigzag corners and the one extra corner below them, each listed once.
    EXPECT_EQ(loops[0].size(), size_t(n + 1));
}

} // namespace
