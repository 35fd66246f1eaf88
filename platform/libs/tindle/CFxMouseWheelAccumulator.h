#pragma once
// What is left of wheel turns too small for a step, kept for each place that zooms by the wheel,
// so that small turns add up to a step without one place's remainder leaking into another's.

class CFxMouseWheelAccumulator {
public:
    enum enumInterface { eDrawingView = 0, ePlotPreview = 1, eToolMatrix = 2, eInterfaceCount };

    static CFxMouseWheelAccumulator* instance();

    // The remainder kept for the interface plus delta; an unknown interface keeps nothing.
    int getAccumulatedDelta(int delta, enumInterface which) const;
    void setAccumulatedDelta(int remainder, enumInterface which);

private:
    int m_remainders[eInterfaceCount] = {};
};
