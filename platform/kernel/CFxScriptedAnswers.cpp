#include "CFxScriptedAnswers.h"

#include <QApplication>
#include <QGuiApplication>

#include <deque>

namespace {

struct AnswerState {
    std::deque<int> queue;
    CFxScriptedAnswers::Handler handler;
    CFxScriptedAnswers::Reporter unattended;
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
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

CFxScriptedAnswers::Reporter CFxScriptedAnswers::SetUnattendedReporter(Reporter reporter) {
    std::swap(State().unattended, reporter);
    return reporter;
}

bool CFxScriptedAnswers::IsUnattended() {
    return bool(State().unattended);
}

void CFxScriptedAnswers::ReportUnattended(const QString& question, const QString& answer) {
    // Copied first: the report may print, and printing may run events that end the script.
    if (Reporter reporter = State().unattended)
        reporter(question, answer);
}
