/*
 * Holds the answers that stand in for a user's at modal questions, and the record of who is
 * asking. Everything rests on one process-wide state: Take reads its handler and queue, while
 * SetAsking swaps the record that ReportUnattended and CFxPersonActScope work with. The state has
 * no lock, so callers must not use it from several threads at once.
 */
#include "CFxScriptedAnswers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>

#include <deque>

namespace {

struct AnswerState {
    std::deque<int> queue;
    CFxScriptedAnswers::Handler handler;
    CFxScriptedAnswers::Asking asking;
    unsigned unattended = 0;
    QString lastQuestion;
    QString lastAnswer;
};

AnswerState& State() {
    static AnswerState state;
    return state;
}

} // namespace

void CFxScriptedAnswers::Push(int answer) {
    State().queue.push_back(answer);
}

void CFxScriptedAnswers::SetHandler(Handler handler) {
    State().handler = std::move(handler);
}

bool CFxScriptedAnswers::HasHandler() {
    return bool(State().handler);
}

void CFxScriptedAnswers::Clear() {
    State().queue.clear();
    State().handler = nullptr;
}

int CFxScriptedAnswers::Pending() {
    return int(State().queue.size());
}

std::optional<int> CFxScriptedAnswers::Take(QDialog* dialog) {
    AnswerState& state = State();
    if (state.handler) {
        // Copy first: the handler may replace itself.
        Handler handler = state.handler;
        // A handler that returns no value passes the dialog on to the queue; one that answers
        // leaves the queue as it was.
        if (std::optional<int> answer = handler(dialog))
            return answer;
    }
    if (state.queue.empty())
        return std::nullopt;
    int answer = state.queue.front();
    state.queue.pop_front();
    return answer;
}

bool CFxScriptedAnswers::IsHeadless() {
    // The cast is null without an application and also with one that is no QApplication, so the
    // platform name is read only when widgets can exist.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

CFxScriptedAnswers::Asking CFxScriptedAnswers::SetAsking(Asking asking) {
    // Nobody but the person answers without a reporter to say what was taken.
    if (!asking.reporter)
        asking.asker = FxAsker::kPerson;
    // After the swap the parameter holds the former record. The caller must hand it back to
    // restore it, so nested spans have to end in reverse order.
    std::swap(State().asking, asking);
    return asking;
}

FxAsker CFxScriptedAnswers::CurrentAsker() {
    return State().asking.asker;
}

bool CFxScriptedAnswers::IsUnattended() {
    return State().asking.asker != FxAsker::kPerson;
}

void CFxScriptedAnswers::ReportUnattended(const QString& question, const QString& answer) {
    AnswerState& state = State();
    ++state.unattended;
    state.lastQuestion = question;
    state.lastAnswer = answer;
    // Copied first: the report may print, and printing may run events that end the script.
    if (Reporter reporter = State().asking.reporter)
        reporter(question, answer);
}

unsigned CFxScriptedAnswers::UnattendedCount() {
    return State().unattended;
}

QString CFxScriptedAnswers::LastUnattendedQuestion() {
    return State().lastQuestion;
}

QString CFxScriptedAnswers::LastUnattendedAnswer() {
    return State().lastAnswer;
}

CFxPersonActScope::CFxPersonActScope() {
    // Most of the person's acts come while nothing else asks: then there is nothing to swap.
    if (CFxScriptedAnswers::IsUnattended()) {
        m_previous = CFxScriptedAnswers::SetAsking({});
        m_swapped = true;
    }
}

CFxPersonActScope::~CFxPersonActScope() {
    // Without the flag, a scope that swapped nothing would install its empty record and end an
    // asking that began within its span.
    if (m_swapped)
        CFxScriptedAnswers::SetAsking(std::move(m_previous));
}
