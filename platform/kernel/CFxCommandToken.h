#pragma once
// One token of command input: the text as typed and, once resolved, the SDK command it names.
// The command context keeps copies of the tokens that run in a document.

#include "CFxString.h"
#include "OdEdCommand.h"

class CFxCommandToken {
public:
    enum Kind { kUnresolved = 0, kCommand = 1, kLISP = 2, kSetVar = 3 };

    CFxCommandToken() = default;
    // text as typed (with its "'" for a transparent command); command null when the token names
    // none; kind tells a LISP expression and a set-variable command from an ordinary command.
    CFxCommandToken(const CFxString& text, OdEdCommand* command, Kind kind = kCommand);

    const CFxString& GetText() const { return m_text; }
    OdEdCommand* GetCommand() const { return m_command.get(); }
    // The typed name without the "'", "_" and "." prefixes.
    CFxString GetCommandName() const;

    // A transparent command: the text starts with "'".
    bool IsQuoted() const;
    bool IsLISP() const { return m_kind == kLISP; }
    bool IsSetVarCommand() const { return m_kind == kSetVar; }
    // A command that a LISP program defined: it lives in a LISP command group.
    bool IsLISPRegisteredCommand() const;

private:
    CFxString m_text;
    OdEdCommandPtr m_command;
    Kind m_kind = kUnresolved;
};
