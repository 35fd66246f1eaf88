// Checks a plot info before it is plotted: the layout must exist and the page set-up must be
// given. The media matching policy says how a paper size that the device lacks is matched.
#pragma once

class CFxPlPlotInfo;

class CFxPlPlotInfoValidator {
public:
    void setMediaMatchingPolicy(int policy) { m_policy = policy; }
    int mediaMatchingPolicy() const { return m_policy; }
    // 0 when the info can be plotted (it is then marked validated), else 1.
    int validate(CFxPlPlotInfo& info);

private:
    int m_policy = 0;
};
