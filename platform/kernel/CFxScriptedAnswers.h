// Answers for modal message boxes and dialogs given by scripts and tests instead of a user.
#pragma once

#include <functional>
#include <optional>

class QDialog;
class QString;

// Process-wide. A box or dialog that is about to run modally first asks the
// handler (when one is set), then takes the oldest queued answer. With neither,
// it runs for the user, except on a platform where no user can answer (no GUI
// application, or the offscreen or minimal platform): then it returns its
// default at once instead of blocking.
class CFxScriptedAnswers {
public:
    using Handler = std::function<std::optional<int>(QDialog* dialog)>;

    // Queues an answer: a QMessageBox::StandardButton for a message box, a dialog result otherwise.
    static void Push(int answer);
    static void SetHandler(Handler handler);
    static bool HasHandler();
    // Drops the queued answers and the handler.
    static void Clear();
    static int Pending();

    // The scripted answer for this dialog, if any.
    static std::optional<int> Take(QDialog* dialog);
    static bool IsHeadless();

    // While something that cannot answer a question drives the program (a running script), the
    // reporter is set: a box or dialog then takes its default at once instead of waiting for a
    // person, and the reporter says what was asked and which answer was taken, on a platform
    // without a user as well. Empty: a person answers. Returns the reporter it replaces.
    using Reporter = std::function<void(const QString& question, const QString& answer)>;
    static Reporter SetUnattendedReporter(Reporter reporter);
    static bool IsUnattended();
    static void ReportUnattended(const QString& question, const QString& answer);
};

// Sets the unattended reporter for its span and gives the one before back, also when an exception
// leaves the span.
class CFxUnattendedScope {
public:
    explicit CFxUnattendedScope(CFxScriptedAnswers::Reporter reporter)
        : m_previous(CFxScriptedAnswers::SetUnattendedReporter(std::move(reporter))) {}
    ~CFxUnattendedScope() { CFxScriptedAnswers::SetUnattendedReporter(std::move(m_previous)); }
    CFxUnattendedScope(const CFxUnattendedScope&) = delete;
    CFxUnattendedScope& operator=(const CFxUnattendedScope&) = delete;

private:
    CFxScriptedAnswers::Reporter m_previous;
};
