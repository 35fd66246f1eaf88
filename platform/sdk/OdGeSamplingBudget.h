#pragma once
// How finely a curve may be sampled to be drawn. A file may give a spline any number of spans and
// any degree, and sampling costs the spans times the samples per span times the square of the
// degree, so samples are planned against a budget of points and of work: a long curve gets fewer
// samples per span, and a curve past the budget is drawn in a simpler form (its control polygon,
// or straight through its fit points), which the caller says so.

#include "OdGePoint3d.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace OdGeSamplingBudget {
// Points one curve is sampled with, at most, where it has fewer spans than that.
constexpr size_t kMaxPoints = size_t(1) << 17;
// Arithmetic steps (a multiply-add or so each) that sampling one curve may take: about a tenth
// of a second.
constexpr double kMaxWork = 3e7;
// Steps that measuring one curve's box may take, about a millisecond: past it the box of the
// control points, which holds the curve, stands for it, so that a view of many costly curves
// finds its extents at once.
constexpr double kExtentsWork = 1e6;
// Samples per span of a curve of that many spans, up to `wanted` and at least one, so that the
// curve keeps within kMaxPoints where it can.
int samplesPerSpan(size_t spans, int wanted = 16);
// Keeps every so many of the points (and their parameters), the first and the last among them,
// so that at most about 2 * kMaxPoints remain: a simpler form past the budget (a control polygon
// or the fit points of a very long curve) is drawn with as many points as a curve within it.
void thin(std::vector<OdGePoint3d>& points, std::vector<double>& params);
// The samples per span of a spline of that degree (de Boor's algorithm costs about the square of
// the degree per point); 0 when even one sample a span costs more than kMaxWork.
int splineSamplesPerSpan(size_t spans, int degree, int wanted = 16);
// Whether the box of a spline of that many spans and that degree is measured on the curve,
// within kExtentsWork.
inline bool measuresOnCurve(size_t spans, int degree) {
    return double(std::max<size_t>(spans, 1)) * (double(degree) + 1.0) * (double(degree) + 1.0) <=
           kExtentsWork;
}
// What evaluating that many points of a curve of that degree costs, in units of about a point
// drawn (some thirty arithmetic steps), for a view that counts its work.
inline unsigned long long workOf(size_t points, int degree) {
    const double steps = double(points) * (double(degree) + 1.0) * (double(degree) + 1.0);
    return static_cast<unsigned long long>(std::min(steps, kMaxWork) / 32.0);
}
} // namespace OdGeSamplingBudget
