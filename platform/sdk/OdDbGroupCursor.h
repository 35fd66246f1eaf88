#pragma once
// Walks a chain of kept groups front to back. The kinds kept as the groups they came with draw
// from those groups in the order the file gave them, as their groups repeat (the vertices of a
// leader, the paths and edges of a hatch). Values are taken whatever type the group came as, and
// counts claimed by a file never lead past the end of the chain.

#include "OdResBuf.h"

class OdDbGroupCursor {
public:
    // The code given at the end of the chain.
    static const int kEnd = -100000;

    explicit OdDbGroupCursor(const OdResBuf* chain) : m_rb(chain) {}

    bool atEnd() const { return !m_rb; }
    int code() const { return m_rb ? m_rb->restype() : kEnd; }
    // The code of the group after the current one.
    int nextCode() const {
        const OdResBuf* after = m_rb ? m_rb->next().get() : nullptr;
        return after ? after->restype() : kEnd;
    }
    void next() {
        if (m_rb)
            m_rb = m_rb->next().get();
    }

    double real() const;
    int integer() const;
    OdGePoint3d point() const;
    OdString string() const;

    // Moves to the first group with the code from the current one on; false at the end.
    bool seek(int code);
    // Moves past the subclass marker of that name; false (at the end) when the chain lacks it.
    bool seekMarker(const char* name);
    // The value of the current group when it has the code, then moves past it; the fallback
    // (and no move) otherwise.
    double takeReal(int code, double fallback);
    int takeInteger(int code, int fallback);
    OdGePoint3d takePoint(int code, const OdGePoint3d& fallback);

private:
    const OdResBuf* m_rb;
};
