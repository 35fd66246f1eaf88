#include "FxCommandLineOwner.h"

#include "CFxEventFilter.h"
#include "CFxModalEventLoop.h"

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

} // namespace

void FxCommandLineOwner::SetPartyQuery(PartyQuery query) {
    g_partyQuery = std::move(query);
}

QString FxCommandLineOwner::CurrentParty() {
    return g_partyQuery ? g_partyQuery() : QString();
}

QString FxCommandLineOwner::Refusal() {
    const QString party = CurrentParty();
    if (party.isEmpty())
        return QString();
    for (CFxModalEventLoop* wait : Waits()) {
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
    return false;
}

void FxCommandLineOwner::CancelClientWaits(const std::function<bool(CFxDocument*)>& stranded,
                                           const QString& reason) {
    for (CFxModalEventLoop* wait : Waits()) {
        if (wait->IsDone() || wait->GetParty().isEmpty() || !stranded(wait->GetDocument()))
            continue;
        g_cancelReasons.insert(wait->GetParty(), reason);
        wait->Cancel();
    }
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
    g_cancelReasons.remove(m_party);
}

FxCommandLineCall::~FxCommandLineCall() {
    g_refusal = m_outerRefusal;
    g_cancelReasons.remove(m_party);
}

QString FxCommandLineCall::Refusal() const {
    return g_refusal;
}

QString FxCommandLineCall::CancelReason() const {
    const QString reason = g_cancelReasons.value(m_party);
    return reason.isEmpty() ? QString() : Tr("The request was cancelled: %1.").arg(reason);
}
