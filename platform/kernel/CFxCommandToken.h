#pragma once
// One token of command input: the text as typed and, once resolved, the SDK command it names.
// The command context keeps copies of the tokens that run in a document.

#include "CFxString.h"
#include "OdEdCommand.h"

class CFxExpressionParser;

class CFxCommandToken {
public:
    enum Kind { kUnresolved = 0, kCommand = 1, kLISP = 2, kSetVar = 3 };

    CFxCommandToken() = default;
    // A token as the parser builds it: a text that starts with "(" is a LISP expression, any other
    // is resolved later by Resolve.
    CFxCommandToken(const CFxString& text, CFxExpressionParser* parser);
    // text as typed (with its "'" for a transparent command); command null when the token names
    // none; kind tells a LISP expression and a set-variable command from an ordinary command.
    CFxCommandToken(const CFxString& text, OdEdCommand* command, Kind kind = kCommand);

    const CFxString& GetText() const { return m_text; }
    const CFxString& GetToken() const { return m_text; }
    CFxExpressionParser* GetParser() const { return m_parser; }
    OdEdCommand* GetCommand() const { return m_command.get(); }
    // The typed name without the "'", "_" and "." prefixes.
    CFxString GetCommandName() const;

    // Finds the command the text names in the SDK command stack: by global name when the text
    // carries the "_" prefix, by local name otherwise. A name that no command has but the
    // system-variable dictionary knows gives the set-variable command of that variable. Returns
    // the command, or null.
    OdEdCommand* Resolve();

    // A transparent command: the text starts with "'".
    bool IsQuoted() const;
    bool IsLISP() const { return m_kind == kLISP; }
    bool IsSetVarCommand() const { return m_kind == kSetVar; }
    // Whether the token's command may change the pick-first set: a command typed in its own right,
    // not a transparent command, a LISP expression or a selection given as input.
    bool IsSelectionSetModificationsAllowed() const;
    // A command that a LISP program defined: it lives in a LISP command group.
    bool IsLISPRegisteredCommand() const;
    // A selection set given as input rather than a typed word.
    bool IsSelectionSet() const { return m_selectionSet; }
    void SetSelectionSet(bool selectionSet) { m_selectionSet = selectionSet; }

    // Whether the text is a LISP expression: after an optional "'", it opens with "(".
    static bool IsLISPText(const CFxString& text);

private:
    CFxString m_text;
    OdEdCommandPtr m_command;
    Kind m_kind = kUnresolved;
    CFxExpressionParser* m_parser = nullptr;
    bool m_selectionSet = false;
};
