#pragma once
// Angles and curve parameters brought into range in one step, whatever their size. A file may
// hold any finite value: a loop that adds a turn until a value is in range runs as many times as
// the value is large, and for ever where a turn no longer changes it (from about 1e16 on). Counts
// of pieces taken from a sweep are bounded the same way.

#include <algorithm>
#include <cmath>

namespace OdGeAngles {

constexpr double kTwoPi = 6.28318530717958647692;
// A sweep this close to none or to a whole turn is a whole turn: writers that round the parameters
// of a full ellipse or arc leave a sliver of a sweep past the turn, which would otherwise draw
// nothing. They keep from 8 significant digits (6.2831853 for 2 pi) or 8 decimals (6.28318531) to
// 12 (6.28318530718); one unit of the eighth digit of a turn covers both ends rounded so. An arc
// that small a sweep is no arc a person draws: it is a ten-millionth of its circle.
constexpr double kWholeTurnTolerance = 1e-7;

// The angle in [0, 2 pi); 0 for a value that is no finite number.
inline double normalized(double angle) {
    if (!std::isfinite(angle))
        return 0.0;
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0)
        angle += kTwoPi;
    return angle >= kTwoPi ? 0.0 : angle;
}

// The counter-clockwise sweep from one angle to the other, in (0, 2 pi]: equal angles (or angles
// a whole number of turns apart, within kWholeTurnTolerance) make a full turn.
inline double sweep(double from, double to) {
    const double s = normalized(normalized(to) - normalized(from));
    return s > kWholeTurnTolerance && s < kTwoPi - kWholeTurnTolerance ? s : kTwoPi;
}

// How many pieces an arc of that sweep is cut into at `perTurn` pieces a full turn, from `least`
// to `most`; `least` for a sweep that is no number.
inline int pieces(double sweep, double perTurn, int least, int most) {
    const double wanted = std::fabs(sweep) / kTwoPi * perTurn;
    if (std::isnan(wanted))
        return least;
    if (!(wanted < double(most)))
        return most;
    return std::clamp(static_cast<int>(std::ceil(wanted)), least, most);
}

} // namespace OdGeAngles
