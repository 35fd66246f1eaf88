#include "OdWorkAnswer.h"

namespace {
// The work runs on the thread that started it: each thread has its own innermost scope.
thread_local OdWorkAnswerScope* t_scope = nullptr;
thread_local unsigned t_steps = 0;
constexpr unsigned kStepsBetweenAnswers = 4096;
} // namespace

OdWorkAnswerScope::OdWorkAnswerScope(std::function<void()> answer)
    : m_answer(std::move(answer)), m_outer(t_scope) {
    t_scope = this;
}

OdWorkAnswerScope::~OdWorkAnswerScope() {
    t_scope = m_outer;
}

void odWorkStep() {
    if (++t_steps % kStepsBetweenAnswers != 0 || !t_scope || !t_scope->m_answer)
        return;
    t_scope->m_answer();
}
