#pragma once
// Walks a chain of kept groups front to back. The kinds kept as the groups they came with draw
// from those groups in the order the file gave them, as their groups repeat (the vertices of a
// leader, the paths and edges of a hatch). Values are taken whatever type the group came as, and
// counts claimed by a file never lead past the end of the chain. An entity may hold millions of
// groups (a mesh of a million faces): each step answers as work over pieces does (odWorkStep), so
// that the first look at one lets the window answer and Escape end it.

#include "OdResBuf.h"
#include "OdWorkAnswer.h"

class OdDbGroupCursor {
public:
    // The code given at the end of the chain.
    static const int kEnd = -100000;

    explicit OdDbGroupCursor(const OdResBuf* chain) : m_head(chain), m_rb(chain) {}

    bool atEnd() const { return !m_rb; }
    int code() const { return m_rb ? m_rb->restype() : kEnd; }
    // The code of the group after the current one.
    int nextCode() const {
        const OdResBuf* after = m_rb ? m_rb->next().get() : nullptr;
        return after ? after->restype() : kEnd;
    }
    void next() {
        odWorkStep();
        if (m_rb)
            m_rb = m_rb->next().get();
    }

    double real() const;
    int integer() const;
    OdGePoint3d point() const;
    OdString string() const;
    // The object a reference group (codes 330 to 369) names; null for a group of another kind.
    OdDbObjectId objectId() const;

    // Moves to the first group with the code from the current one on; false at the end.
    bool seek(int code);
    // Moves past the subclass marker of that name. Files of old versions carry no markers: a
    // chain without it is read from its start (and false is answered).
    bool seekMarker(const char* name);
    // The value of the current group when it has the code, then moves past it; the fallback
    // (and no move) otherwise.
    double takeReal(int code, double fallback) { return take(code, fallback, &OdDbGroupCursor::real); }
    int takeInteger(int code, int fallback) { return take(code, fallback, &OdDbGroupCursor::integer); }
    OdGePoint3d takePoint(int code, const OdGePoint3d& fallback) {
        return take(code, fallback, &OdDbGroupCursor::point);
    }

private:
    template <class T> T take(int code, const T& fallback, T (OdDbGroupCursor::*value)() const) {
        if (this->code() != code)
            return fallback;
        const T v = (this->*value)();
        next();
        return v;
    }

    const OdResBuf* m_head;
    const OdResBuf* m_rb;
};
