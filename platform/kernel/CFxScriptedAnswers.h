// Answers for modal message boxes and dialogs given by scripts and tests instead of a user.
#pragma once

#include <functional>
#include <optional>

class QDialog;
class QString;

// Who asks a question: the person at the window, a running script, or an automation client.
enum class FxAsker { kPerson, kScript, kClient };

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

    // Who asks the questions now, and so who answers them: the person at the window (the default),
    // a running script, or an automation client whose call is served. While a script or a client
    // asks, a box or dialog takes its default at once instead of waiting for a person, and the
    // reporter says what was asked and which answer was taken, on a platform without a user as
    // well. A person's act made meanwhile (a key, a click, a window's close) asks the person again
    // for its span (CFxPersonActScope).
    using Reporter = std::function<void(const QString& question, const QString& answer)>;
    struct Asking {
        FxAsker asker = FxAsker::kPerson;
        Reporter reporter;
    };
    // Sets who asks; returns who asked before.
    static Asking SetAsking(Asking asking);
    static FxAsker CurrentAsker();
    // Whether a script or a client asks now: nobody at the screen answers.
    static bool IsUnattended();
    static void ReportUnattended(const QString& question, const QString& answer);
    // How many default answers were taken for a script or a client so far, and the question and
    // answer of the last: a command that such an answer cancelled says which box it was.
    static unsigned UnattendedCount();
    static QString LastUnattendedQuestion();
    static QString LastUnattendedAnswer();
};

// Sets who asks for its span and gives the one before back, also when an exception leaves the span.
class CFxAskingScope {
public:
    explicit CFxAskingScope(CFxScriptedAnswers::Asking asking)
        : m_previous(CFxScriptedAnswers::SetAsking(std::move(asking))) {}
    ~CFxAskingScope() { CFxScriptedAnswers::SetAsking(std::move(m_previous)); }
    CFxAskingScope(const CFxAskingScope&) = delete;
    CFxAskingScope& operator=(const CFxAskingScope&) = delete;

private:
    CFxScriptedAnswers::Asking m_previous;
};

// The span of an act of the person at the window (the program handles a key, a click or a
// window's close that the window system gave): what it asks is asked of the person, also while a
// script runs or a client's call is served.
class CFxPersonActScope {
public:
    CFxPersonActScope();
    ~CFxPersonActScope();
    CFxPersonActScope(const CFxPersonActScope&) = delete;
    CFxPersonActScope& operator=(const CFxPersonActScope&) = delete;

private:
    bool m_swapped = false;
    CFxScriptedAnswers::Asking m_previous;
};
