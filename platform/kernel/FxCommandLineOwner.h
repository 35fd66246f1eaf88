#pragma once
// The command line has one owner at a time: the person at the window (or a script they run), or
// one automation client whose request waits for input. Every wait for input is tagged with the
// party that made it (CFxModalEventLoop::GetParty). While a wait of one party is open, a client
// that is not that party may not ask for input, send text or write to the command line: its call
// is refused with words instead of typing into a prompt it does not own. A client's wait whose
// drawing stops being the active one is cancelled at once, so that its client hears.

#include "CFxDocument.h"
#include "CFxString.h"

#include <QString>

#include <functional>

class FxCommandLineOwner {
public:
    // Who makes the current request: empty for the person or a script, else the name of the
    // automation client whose call is served. The program sets it from its automation server.
    using PartyQuery = std::function<QString()>;
    static void SetPartyQuery(PartyQuery query);
    static QString CurrentParty();

    // Why the current party may not use the command line now; empty when it may. The person may
    // always answer a wait; a client only its own.
    static QString Refusal();
    // Whether the current party may use the command line. When it may not, the refusal is kept
    // for the party's call to answer with (FxCommandLineCall).
    static bool Claim();

    // Cancels every client's wait for which stranded(its document) holds, and keeps the reason for
    // that client's call to answer with. Whether any was cancelled.
    static bool CancelClientWaits(const std::function<bool(CFxDocument*)>& stranded, const QString& reason);
    // Cancels the clients' waits in drawings other than the active one: active is the drawing
    // that became active (null when none is left).
    static void CancelWaitsOutside(CFxDocument* active);
    // Cancels the clients' waits in a drawing about to close.
    static void CancelWaitsIn(CFxDocument* closing);
};

// The span of one client's call: what the command line refused it, or why its request was
// cancelled, belongs to this call only (a call served inside another one keeps its own). A line
// the person has partly typed is taken off the command line for the span and given back at its
// end, so that the call's prompts and output neither split nor drop the person's keys.
class FxCommandLineCall {
public:
    FxCommandLineCall();
    ~FxCommandLineCall();
    FxCommandLineCall(const FxCommandLineCall&) = delete;
    FxCommandLineCall& operator=(const FxCommandLineCall&) = delete;

    // Why the call could not have the command line; empty when it could.
    QString Refusal() const;
    // Why the call's request was cancelled by something other than its user (its drawing stopped
    // being the active one); empty when it was not.
    QString CancelReason() const;

private:
    QString m_outerRefusal;
    QString m_party;
    // The drawing whose line the person was typing, held until the line is given back.
    CFxDocumentPtr m_typingIn;
    CFxString m_typed;
};
