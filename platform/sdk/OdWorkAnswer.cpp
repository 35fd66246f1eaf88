#include "OdWorkAnswer.h"

#include <chrono>

namespace {
// The work runs on the thread that started it: each thread has its own innermost scope.
thread_local OdWorkAnswerScope* t_scope = nullptr;
thread_local unsigned t_steps = 0;
thread_local std::chrono::steady_clock::time_point t_answered;
// Steps between looks at the clock, and the time between answers.
constexpr unsigned kStepsBetweenLooks = 256;
constexpr std::chrono::milliseconds kBetweenAnswers{25};
} // namespace

OdWorkAnswerScope::OdWorkAnswerScope(std::function<void()> answer)
    : m_answer(std::move(answer)), m_outer(t_scope) {
    t_scope = this;
    t_answered = std::chrono::steady_clock::now();
}

OdWorkAnswerScope::~OdWorkAnswerScope() {
    t_scope = m_outer;
}

void odWorkStep() {
    if (++t_steps % kStepsBetweenLooks == 0)
        odWorkLook();
}

void odWorkLook() {
    if (!t_scope || !t_scope->m_answer)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - t_answered < kBetweenAnswers)
        return;
    t_answered = now;
    t_scope->m_answer();
}
