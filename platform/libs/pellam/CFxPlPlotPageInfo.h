// The page that a plot prints: the plot library fills in what it drew on it.
#pragma once

class CFxPlPlotPageInfo {
public:
    int entityCount() const { return m_entities; }
    void setEntityCount(int entities) { m_entities = entities; }

private:
    int m_entities = 0;
};
