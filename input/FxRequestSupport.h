#pragma once
// What the request files of the user input share: the status codes, the translation context of
// their messages, a scope guard and the trimming of typed answers.

#include "CFxString.h"

#include <QCoreApplication>
#include <QString>

#include <utility>

namespace fxrequest {

constexpr int kRTNORM = 5100;
constexpr int kRTERROR = -5001;
constexpr int kRTCAN = -5002;
constexpr int kRTKWORD = -5005;

inline QString Tr(const char* text) {
    return QCoreApplication::translate("CFxUserIOImpl", text);
}

// The first form without keywords, the second ("..., or option keyword.") with them.
inline QString TrPair(bool keywords, const char* plain, const char* withKeywords) {
    return Tr(keywords ? withKeywords : plain);
}

// Runs its action when the scope ends, also when an exception leaves it.
template <typename Action> class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

template <typename Action> ScopeExit<Action> OnScopeExit(Action action) {
    return ScopeExit<Action>(std::move(action));
}

// A typed text without the blanks, then the line feeds, at its end.
inline CFxString TrimmedAnswer(const CFxString& text) {
    CFxString trimmed = text;
    trimmed.trimRight(CFxString(u" "));
    trimmed.trimRight(CFxString(u"\n"));
    return trimmed;
}

} // namespace fxrequest
