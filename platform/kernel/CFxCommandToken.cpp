/*
 * Turns typed text into a command. The constructors set LISP expressions apart, and Resolve looks
 * other names up, first in the command stack, then among the system variables. It stores its
 * result in m_command and m_kind, which the query methods read, so a token built from text and
 * parser answers them fully once Resolve has run.
 */
#include "CFxCommandToken.h"

#include "CFxCommand.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxSetVarCommand.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"

#include <QString>

CFxCommandToken::CFxCommandToken(const CFxString& text, CFxExpressionParser* parser)
    : m_text(text), m_kind(IsLISPText(text) ? kLISP : kUnresolved), m_parser(parser) {}

// A null command leaves the token unresolved unless the kind is kLISP, so kCommand and kSetVar
// always come with a command here.
CFxCommandToken::CFxCommandToken(const CFxString& text, OdEdCommand* command, Kind kind)
    : m_text(text), m_command(command), m_kind(command || kind == kLISP ? kind : kUnresolved) {}

// The prefixes may come in any order and number: "'_.LINE" gives "LINE", and a text of prefixes
// alone gives an empty name.
CFxString CFxCommandToken::GetCommandName() const {
    QString name = m_text.toQString().trimmed();
    while (!name.isEmpty() && (name[0] == '\'' || name[0] == '_' || name[0] == '.'))
        name.remove(0, 1);
    return CFxString(name);
}

// Spaces are not skipped, so the parenthesis must come first or directly after the quote.
bool CFxCommandToken::IsLISPText(const CFxString& text) {
    const int start = text[0] == u'\'' ? 1 : 0;
    return text[start] == u'(';
}

OdEdCommand* CFxCommandToken::Resolve() {
    if (m_kind == kLISP)
        return nullptr;
    // Each call starts afresh, so a command found earlier does not survive when the name no longer
    // resolves.
    m_command = OdEdCommandPtr();
    m_kind = kUnresolved;
    const CFxString name = GetCommandName();
    if (name.isEmpty())
        return nullptr;
    // The "_" marks a global name; it may stand before or after the "'" and "." prefixes.
    bool global = false;
    bool builtIn = false;
    const QString typed = m_text.toQString().trimmed();
    for (int i = 0; i < typed.size() && (typed[i] == '\'' || typed[i] == '_' || typed[i] == '.'); ++i) {
        global = global || typed[i] == '_';
        builtIn = builtIn || typed[i] == '.';
    }
    if (OdEdCommandStack* stack = odedRegCmds()) {
        const int lookup = global ? OdEdCommandStack::kGlobalNames : OdEdCommandStack::kLocalNames;
        m_command = stack->lookupCmd(name.toOdString(), lookup);
        // Several documents may define a LISP command of one name, each in its own group: the
        // document's own is the one meant, never another document's.
        const CFxDocument* document = m_parser ? m_parser->GetFxDocument() : nullptr;
        // Without a parser the document is null and the own group is FX_LISP_0, so LISP groups
        // with other numbers count as foreign.
        const OdString ownGroup = CFxCommand::GetLISPGroupName(document).toOdString();
        const auto otherDocuments = [&](const OdString& group) {
            return group.find(OdString("LISP")) >= 0 && group != ownGroup;
        };
        // A foreign LISP command may hide a usable one of the same name. The groups are then tried
        // one by one, from the last listed to the first, passing over foreign LISP groups; without
        // a hit the command stays null.
        if (!m_command.isNull() && otherDocuments(m_command->groupName())) {
            m_command = OdEdCommandPtr();
            const std::vector<OdString> groups = stack->groupNames();
            for (auto group = groups.rbegin(); group != groups.rend() && m_command.isNull(); ++group)
                if (!otherDocuments(*group))
                    m_command = stack->lookupCmd(name.toOdString(), lookup, *group);
        }
    }
    // An undefined command answers only to its name with a leading ".".
    if (!m_command.isNull() && (m_command->flags() & OdEdCommand::kUndefined) && !builtIn)
        m_command = OdEdCommandPtr();
    // An undefined command dropped just above arrives here as null, so its name can still resolve
    // to a system variable.
    if (!m_command.isNull()) {
        m_kind = kCommand;
    } else if (CFxSetVarCommand::IsVariable(name.toOdString())) {
        m_command = CFxSetVarCommand::Create(name.toOdString());
        m_kind = kSetVar;
    }
    return m_command.get();
}

bool CFxCommandToken::IsQuoted() const {
    return !m_text.isEmpty() && m_text[0] == u'\'';
}

bool CFxCommandToken::IsSelectionSetModificationsAllowed() const {
    return !IsQuoted() && !IsLISP() && !m_selectionSet;
}

bool CFxCommandToken::IsLISPRegisteredCommand() const {
    return m_command && m_command->groupName().find(OdString("LISP")) >= 0;
}
