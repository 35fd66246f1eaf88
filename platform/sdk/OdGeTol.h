#pragma once
// Tolerances for geometric comparisons: one for points (distances), one for vectors.

class OdGeTol {
public:
    explicit OdGeTol(double t = 1.0e-10) : m_equalPoint(t), m_equalVector(t) {}
    OdGeTol(double equalPoint, double equalVector) : m_equalPoint(equalPoint), m_equalVector(equalVector) {}

    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double t) { m_equalPoint = t; }
    void setEqualVector(double t) { m_equalVector = t; }

private:
    double m_equalPoint;
    double m_equalVector;
};
