/*
 * Records what the user answers at prompts and which commands are run, and lets earlier entries be
 * recalled one step at a time. A BeginGet call selects the record of the waiting request in
 * m_current; the matching EndGet call goes through End, which stores a normal answer and sets
 * m_current back to -1. Recall reads m_current to choose the record to walk, and falls back to the
 * command lines when no request waits. Commands started at the idle prompt are also kept in
 * m_recent, which serves GetLastCommandLine and is browsed separately from the records.
 */
#include "CViRuvavudaHistoryImpl.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDocument.h"
#include "CFxKeywordsResolver.h"
#include "CFxUserIO.h"

#include <QString>

namespace {
// kRTNORM is compared with the status of a finished request; the others are the type codes under
// which answers are stored.
const int kRTNORM = 5100;
const int kRTREAL = 5001;
const int kRTANG = 5004;
const int kRTSTR = 5005;
const int kRT3DPOINT = 5009;
const int kRTLONG = 5010;

// A null value equals nothing, not even another null, so the duplicate check in Append never
// dereferences one.
bool SameValue(const OdResBufPtr& a, const OdResBufPtr& b) {
    return a && b && a->isEqualTo(b.get());
}

// The token text as typed, without the blanks and line feeds that ended it.
CFxString TrimmedText(const CFxString& text) {
    QString s = text.toQString();
    // Works back from the end only, so blanks at the front or inside the text stay.
    int end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\n' || s[end - 1] == '\r'))
        --end;
    return CFxString(s.left(end));
}
} // namespace

CViRuvavudaHistoryImpl::CViRuvavudaHistoryImpl() = default;

CViRuvavudaHistoryImpl::~CViRuvavudaHistoryImpl() = default;

void CViRuvavudaHistoryImpl::EndGetPoint(int status, CFxUserIO*, const OdGePoint3d& value) {
    End(status, kPoints, OdResBuf::newRb(kRT3DPOINT, value));
}

void CViRuvavudaHistoryImpl::EndGetAngle(int status, CFxUserIO*, double value) {
    End(status, kAngles, OdResBuf::newRb(kRTANG, value));
}

void CViRuvavudaHistoryImpl::EndGetDistance(int status, CFxUserIO*, double value) {
    End(status, kDistances, OdResBuf::newRb(kRTREAL, value));
}

void CViRuvavudaHistoryImpl::EndGetOrientation(int status, CFxUserIO*, double value) {
    End(status, kOrientations, OdResBuf::newRb(kRTANG, value));
}

// Corners share the record of points, so each can be recalled at the other's prompt.
void CViRuvavudaHistoryImpl::EndGetCorner(int status, CFxUserIO*, const OdGePoint3d& value) {
    End(status, kPoints, OdResBuf::newRb(kRT3DPOINT, value));
}

void CViRuvavudaHistoryImpl::EndGetScaleFactor(int status, CFxUserIO*, double value) {
    End(status, kScaleFactors, OdResBuf::newRb(kRTREAL, value));
}

void CViRuvavudaHistoryImpl::EndGetString(int status, CFxUserIO*, const CFxString& value) {
    End(status, kStrings, OdResBuf::newRb(kRTSTR, value.toOdString()));
}

void CViRuvavudaHistoryImpl::EndGetKeyword(int status, CFxUserIO*, const CFxString& value) {
    End(status, kKeywords, OdResBuf::newRb(kRTSTR, value.toOdString()));
}

void CViRuvavudaHistoryImpl::EndGetInteger(int status, CFxUserIO*, int value) {
    End(status, kIntegers, OdResBuf::newRb(kRTLONG, static_cast<OdInt32>(value)));
}

void CViRuvavudaHistoryImpl::EndGetColor(int status, CFxUserIO*, int value) {
    End(status, kColors, OdResBuf::newRb(kRTLONG, static_cast<OdInt32>(value)));
}

void CViRuvavudaHistoryImpl::EndGetReal(int status, CFxUserIO*, double value) {
    End(status, kReals, OdResBuf::newRb(kRTREAL, value));
}

// Any other status, such as a cancelled request, stores nothing but still ends the request: the
// positions are reset and no record stays selected.
void CViRuvavudaHistoryImpl::End(int status, Record record, OdResBufPtr value) {
    if (status == kRTNORM)
        Append(m_records[record], value);
    ResetPositions();
}

// An answer equal to the newest one is kept once and leaves the browse position alone.
void CViRuvavudaHistoryImpl::Append(InputRecord& record, OdResBufPtr value) {
    if (!record.values.empty() && SameValue(record.values.back(), value))
        return;
    record.values.push_back(value);
    // A position equal to the size means "past the newest value", so that the next StepBack
    // returns the newest one.
    record.position = record.values.size();
}

// After an answer the next Up starts from the newest value again.
void CViRuvavudaHistoryImpl::ResetPositions() {
    for (InputRecord& record : m_records)
        record.position = record.values.size();
    m_lastPoint.SetVertexPoint(nullptr);
    m_current = -1;
}

void CViRuvavudaHistoryImpl::AddCommandLine(const CFxCommandToken& token) {
    // Without a document the state counts as idle and no LISP or script is taken to be active.
    CFxDocument* document = GetDocument();
    CFxUserIO* userIO = document ? document->GetFxUserIO() : nullptr;
    if (userIO && userIO->IsHistoryDisabled())
        return;
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    const bool idle = !context || context->IsIdle();
    const bool lispOrScript = context && (context->IsLISPActive() || context->IsScriptActive());
    OdEdCommand* command = token.GetCommand();

    // Commands and LISP expressions go on to the recording below. Other text typed at the idle
    // prompt is stored here as typed, untrimmed, and then the method returns.
    bool record = false;
    if (command)
        record = !(command->flags() & OdEdCommand::kNoHistory) && !lispOrScript;
    else if (token.IsLISP())
        record = !lispOrScript;
    else if (idle)
        Append(m_records[kCommandLines], OdResBuf::newRb(kRTSTR, token.GetText().toOdString()));
    if (!record)
        return;

    const CFxString text = CommandLineText(token);
    if (idle && command) {
        // Running the same command twice in a row adds one entry; the position needs no change
        // then, because it already stands at the end.
        if (m_recent.empty() || m_recent.back().compare(text) != 0) {
            m_recent.push_back(text);
            m_recentPosition = m_recent.size();
        }
    }
    Append(m_records[kCommandLines], OdResBuf::newRb(kRTSTR, text.toOdString()));
    // A command run while a request waits also joins that request's record, so Up at that prompt
    // offers it. The records of points or numbers can therefore hold strings as well.
    if (m_current >= 0)
        Append(m_records[m_current], OdResBuf::newRb(kRTSTR, text.toOdString()));
}

CFxString CViRuvavudaHistoryImpl::CommandLineText(const CFxCommandToken& token) {
    OdEdCommand* command = token.GetCommand();
    // Both SETVAR names and LISP-defined commands return here, before the local name is looked at.
    if (!command || token.IsSetVarCommand() || token.IsLISPRegisteredCommand())
        return TrimmedText(token.GetText());
    CFxString text(command->localName());
    if (!text.isEmpty() && text[0] == u'+')
        text = text.mid(1);
    return text;
}

void CViRuvavudaHistoryImpl::ClearHistory() {
    m_recent.clear();
    m_recentPosition = 0;
    // The selected record stays selected, so a request that is still waiting goes on with an empty
    // record.
    for (InputRecord& record : m_records) {
        record.values.clear();
        record.position = 0;
    }
}

CFxString CViRuvavudaHistoryImpl::GetLastCommandLine() {
    CFxString last;
    if (!m_recent.empty()) {
        // With three entries the position goes from 3 to 2, the newest entry is read and the
        // position returns to 3, so repeated calls give the same command.
        if (m_recentPosition > 0)
            --m_recentPosition;
        last = m_recent[m_recentPosition];
    }
    m_recentPosition = m_recent.size();
    return last;
}

// Stops at the oldest value and returns it again on further calls: with A and B stored and the
// position at 2, successive calls give B, A, A.
OdResBufPtr CViRuvavudaHistoryImpl::StepBack(InputRecord& record) {
    if (record.values.empty())
        return OdResBufPtr();
    if (record.position > 0)
        --record.position;
    return record.values[record.position];
}

OdResBufPtr CViRuvavudaHistoryImpl::StepForward(InputRecord& record) {
    ++record.position;
    // Clamping to the size keeps repeated Down presses from running on past the end; the next
    // StepBack then gives the newest value at once.
    if (record.position >= record.values.size()) {
        record.position = record.values.size();
        return OdResBufPtr();
    }
    return record.values[record.position];
}

OdResBufPtr CViRuvavudaHistoryImpl::RecallPreviousInput(bool showPoint) {
    return Recall(true, showPoint);
}

OdResBufPtr CViRuvavudaHistoryImpl::RecallNextInput(bool showPoint) {
    return Recall(false, showPoint);
}

// Without a document or a database nothing is recalled and no position moves.
OdResBufPtr CViRuvavudaHistoryImpl::Recall(bool previous, bool showPoint) {
    CFxDocument* document = GetDocument();
    if (!document || !document->GetFxDatabase())
        return OdResBufPtr();
    if (m_current == kKeywords)
        return RecallKeyword(previous);
    InputRecord& record = m_records[m_current < 0 ? kCommandLines : m_current];
    OdResBufPtr value = previous ? StepBack(record) : StepForward(record);
    if (m_current == kPoints) {
        // The record of points can also hold command text, so the type is checked before the value
        // is read as a point. Anything else, including no value, clears the marker.
        if (showPoint && value && value->restype() == kRT3DPOINT) {
            const OdGePoint3d point = value->getPoint3d();
            m_lastPoint.SetVertexPoint(&point);
        } else {
            m_lastPoint.SetVertexPoint(nullptr);
        }
    }
    return value;
}

// Only earlier keywords that the waiting prompt offers are recalled, in the prompt's local form.
OdResBufPtr CViRuvavudaHistoryImpl::RecallKeyword(bool previous) {
    // The document is not checked here because Recall, the caller, has already returned when there
    // is none.
    CFxUserIO* userIO = GetDocument()->GetFxUserIO();
    CFxKeywordsResolver* resolver = userIO ? userIO->GetKeywordsResolver() : nullptr;
    InputRecord& record = m_records[kKeywords];
    auto localForm = [&](const OdResBufPtr& value) -> OdResBufPtr {
        OdString local;
        if (value && resolver && resolver->GetLocalKeyword(value->getString(), local))
            return OdResBuf::newRb(kRTSTR, local);
        return OdResBufPtr();
    };
    if (previous) {
        while (OdResBufPtr value = StepBack(record)) {
            if (OdResBufPtr match = localForm(value))
                return match;
            // StepBack keeps returning the oldest value at position 0, so without this break a
            // record with no matching keyword would loop forever.
            if (record.position == 0)
                break;
        }
        // No earlier keyword fits, so the walk turns round and ends on the nearest later one that
        // does. With an unoffered A and an offered B, Up while on B tests A, fails and returns B
        // again. If none fits, the forward walk runs to the end and gives null.
        return RecallNextInput(true);
    }
    while (OdResBufPtr value = StepForward(record)) {
        if (OdResBufPtr match = localForm(value))
            return match;
    }
    return OdResBufPtr();
}
