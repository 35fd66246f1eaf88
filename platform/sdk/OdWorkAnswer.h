#pragma once
// Work over the pieces of one large entity (the segments of a polyline of a million vertices
// measured for a zoom, the vertices of a mesh) calls odWorkStep() once a piece, and work over
// entities that each cost much (fine hatches measured by drawing them) odWorkLook() once an
// entity. Inside an OdWorkAnswerScope the scope's function then runs every few hundredths of a
// second, so that whoever started the work can let the window answer; it may throw (eUserBreak)
// to end the work. Outside a scope a step costs a count. Scopes nest: the innermost answers.

#include <functional>

class OdWorkAnswerScope {
public:
    explicit OdWorkAnswerScope(std::function<void()> answer);
    ~OdWorkAnswerScope();
    OdWorkAnswerScope(const OdWorkAnswerScope&) = delete;
    OdWorkAnswerScope& operator=(const OdWorkAnswerScope&) = delete;

private:
    std::function<void()> m_answer;
    OdWorkAnswerScope* m_outer;
    friend void odWorkLook();
};

void odWorkStep();
void odWorkLook();
