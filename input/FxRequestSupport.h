#pragma once
// What the request files of the user input share: the status codes, the translation context of
// their messages, a scope guard and the trimming of typed answers.

#include "CFxInputPointManager.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdGeContext.h"
#include "OdGePoint3d.h"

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

// A refused entry's message ("\nInvalid point."), ended with a line break: the message keeps a
// line of its own, and the prompt asked again starts the next one instead of following it.
inline void PrintRefusal(const QString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(text + QLatin1Char('\n')), nullptr);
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

// Marks a request as waiting for the span of its input loop and gives the previous state back
// afterwards. A request nested in another (that of a transparent command or a LISP expression typed
// at the outer prompt) thus leaves the outer request waiting, so that the next typed entry answers
// it instead of running as a command.
class PendingScope {
public:
    explicit PendingScope(CFxInputPointManager& manager)
        : m_manager(&manager), m_previous(manager.IsPending()) {
        m_manager->SetPending(true);
    }
    ~PendingScope() { Restore(); }
    void Restore() {
        if (m_manager)
            m_manager->SetPending(m_previous);
        m_manager = nullptr;
    }
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;

private:
    CFxInputPointManager* m_manager;
    bool m_previous;
};

// A typed text without the blanks, then the line feeds, at its end.
inline CFxString TrimmedAnswer(const CFxString& text) {
    CFxString trimmed = text;
    trimmed.trimRight(CFxString(u" "));
    trimmed.trimRight(CFxString(u"\n"));
    return trimmed;
}

// base + the unit direction towards target × distance (a distance typed along the rubber band);
// base itself when target is on it.
inline OdGePoint3d AlongRubberBand(const OdGePoint3d& base, const OdGePoint3d& target, double distance) {
    const OdGeVector3d direction = target - base;
    if (direction.length() > OdGeContext::gTol.equalPoint())
        return base + direction.normal() * distance;
    return base;
}

} // namespace fxrequest
