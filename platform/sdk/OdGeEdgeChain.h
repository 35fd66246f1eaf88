#pragma once
// Joins the edges of a boundary into closed loops by their end points, whatever order and
// direction the edges come in: drawing files do not always put a boundary's edges head to tail
// (a second edge may start where the first one starts). An edge is a run of points; each loop
// is the runs joined end to start, some turned round, its last point not repeating its first.

#include "OdGePoint2d.h"

#include <vector>

// Loops of the edges: each starts with the first edge not yet used and goes on with the edge one
// of whose ends lies nearest its end, within the tolerance, until it comes back to its start or
// no edge meets it. Ends nearer than the tolerance count as one point. Edges without points are
// left out. The work grows with the number of edges, not with its square.
std::vector<std::vector<OdGePoint2d>> odGeChainEdges(const std::vector<std::vector<OdGePoint2d>>& edges,
                                                     double tolerance);
