/*
 * Decides whether the calling party may use the command line while modal event loops wait for
 * input, and cancels client waits whose drawing is closed or no longer active. A party is the
 * string the installed query returns; an empty one stands for no client. FxCommandLineCall
 * brackets a served call: its constructor sets aside the outer refusal and the typed line, Claim
 * records a refusal meanwhile, and the destructor puts both back. Cancel reasons are kept by
 * party, so a cancelled call must read its own before it is destroyed.
 */
#include "FxCommandLineOwner.h"

#include "CFxCommandOutput.h"
#include "CFxDocumentManager.h"
#include "CFxEventFilter.h"
#include "CFxMainFrame.h"
#include "CFxModalEventLoop.h"
#include "CFxSystemServices.h"
#include "FxInputRefusal.h"

#include <QCoreApplication>
#include <QHash>

#include <vector>

namespace {

FxCommandLineOwner::PartyQuery g_partyQuery;
// The refusal of the call being served, put aside while a call inside it is served.
QString g_refusal;
// Why a client's wait was cancelled, by client, until its call answers.
QHash<QString, QString> g_cancelReasons;

QString Tr(const char* text) {
    return QCoreApplication::translate("FxCommandLineOwner", text);
}

std::vector<CFxModalEventLoop*> Waits() {
    CFxEventFilter* filter = CFxEventFilter::GetInstance();
    return filter ? filter->GetLoops() : std::vector<CFxModalEventLoop*>();
}

CFxCommandOutput* CommandWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetCommandWindow() : nullptr;
}

bool IsOpen(CFxDocument* document) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    const int count = documents ? documents->GetDocumentCount() : 0;
    for (int i = 0; i < count; ++i)
        if (documents->GetDocument(static_cast<std::uint16_t>(i)) == document)
            return true;
    return false;
}

} // namespace

void FxCommandLineOwner::SetPartyQuery(PartyQuery query) {
    g_partyQuery = std::move(query);
}

QString FxCommandLineOwner::CurrentParty() {
    // Until a query is set the party is empty, so Refusal() finds nothing and Claim() succeeds.
    return g_partyQuery ? g_partyQuery() : QString();
}

QString FxCommandLineOwner::Refusal() {
    const QString party = CurrentParty();
    if (party.isEmpty())
        return QString();
    for (CFxModalEventLoop* wait : Waits()) {
        // A finished loop can still be listed but blocks no one, and a party may nest inside its
        // own waits. If "A" calls while "A" and "B" wait, only B's wait refuses it.
        if (wait->IsDone() || wait->GetParty() == party)
            continue;
        return wait->GetParty().isEmpty()
                   ? Tr("a command at the command line is waiting for input; try again when it has ended")
                   : Tr("another client's request is waiting for input; try again when it has ended");
    }
    return QString();
}

bool FxCommandLineOwner::Claim() {
    const QString refusal = Refusal();
    if (refusal.isEmpty())
        return true;
    g_refusal = refusal;
    FxNoteInputRefusal(FxRefusal::CommandLineOwned, refusal);
    return false;
}

bool FxCommandLineOwner::CancelClientWaits(const std::function<bool(CFxDocument*)>& stranded,
                                           const QString& reason) {
    bool cancelled = false;
    for (CFxModalEventLoop* wait : Waits()) {
        // A wait with an empty party belongs to the command line itself and is left running,
        // whatever its drawing.
        if (wait->IsDone() || wait->GetParty().isEmpty() || !stranded(wait->GetDocument()))
            continue;
        // Stored before Cancel, so the reason is already there when the cancelled call looks for
        // it.
        g_cancelReasons.insert(wait->GetParty(), reason);
        wait->Cancel();
        cancelled = true;
    }
    return cancelled;
}

void FxCommandLineOwner::CancelWaitsOutside(CFxDocument* active) {
    CancelClientWaits([active](CFxDocument* document) { return document != active; },
                      Tr("its drawing is no longer the active one"));
}

void FxCommandLineOwner::CancelWaitsIn(CFxDocument* closing) {
    CancelClientWaits([closing](CFxDocument* document) { return document == closing; },
                      Tr("its drawing was closed"));
}

FxCommandLineCall::FxCommandLineCall()
    : m_outerRefusal(g_refusal), m_party(FxCommandLineOwner::CurrentParty()) {
    g_refusal.clear();
    // A reason recorded for this party before the call began does not belong to it.
    g_cancelReasons.remove(m_party);
    if (CFxCommandOutput* window = CommandWindow()) {
        m_typingIn = window->GetCurrentDocument();
        m_typed = window->TakeTypedLine(m_typingIn.get());
    }
}

FxCommandLineCall::~FxCommandLineCall() {
    g_refusal = m_outerRefusal;
    g_cancelReasons.remove(m_party);
    // The drawing may have been closed during the call; its typed line is then dropped.
    if (m_typed.isEmpty() || !IsOpen(m_typingIn.get()))
        return;
    if (CFxCommandOutput* window = CommandWindow())
        window->GiveBackTypedLine(m_typed, m_typingIn.get());
}

QString FxCommandLineCall::Refusal() const {
    return g_refusal;
}

QString FxCommandLineCall::CancelReason() const {
    const QString reason = g_cancelReasons.value(m_party);
    // The reason "its drawing was closed" gives "The request was cancelled: its drawing was
    // closed."
    return reason.isEmpty() ? QString() : Tr("The request was cancelled: %1.").arg(reason);
}
