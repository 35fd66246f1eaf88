/*
 * Plans how many samples a curve gets from its span count and degree, and thins point lists that
 * are too long.
 */
#include "OdGeSamplingBudget.h"

#include <algorithm>

int OdGeSamplingBudget::samplesPerSpan(size_t spans, int wanted) {
    if (spans == 0)
        return std::max(wanted, 1);
    // With 10,000 spans the quotient is 13; with 200,000 it is 0, which the clamp raises to 1.
    return int(std::clamp<size_t>(kMaxPoints / spans, 1, size_t(std::max(wanted, 1))));
}

void OdGeSamplingBudget::thin(std::vector<OdGePoint3d>& points, std::vector<double>& params) {
    const size_t n = points.size();
    if (n <= 2 * kMaxPoints)
        return;
    const size_t step = (n + kMaxPoints - 1) / kMaxPoints;
    size_t kept = 0;
    for (size_t i = 0; i < n; i += step, ++kept) {
        points[kept] = points[i];
        params[kept] = params[i];
    }
    // The stride can miss the last point: 300,000 points give step 3 and stop at index 299,997, so
    // index 299,999 is added here.
    if ((n - 1) % step != 0) {
        points[kept] = points[n - 1];
        params[kept] = params[n - 1];
        ++kept;
    }
    points.resize(kept);
    params.resize(kept);
}

int OdGeSamplingBudget::splineSamplesPerSpan(size_t spans, int degree, int wanted) {
    const int samples = samplesPerSpan(spans, wanted);
    const double perPoint = (double(degree) + 1.0) * (double(degree) + 1.0);
    if (double(std::max<size_t>(spans, 1)) * perPoint > kMaxWork)
        return 0;
    // As many samples as the work allows, down to one a span.
    const double affordable = kMaxWork / (double(std::max<size_t>(spans, 1)) * perPoint);
    // The cap at 1e6 keeps the conversion to int in range.
    return std::max(1, std::min(samples, int(std::min(affordable, 1e6))));
}
