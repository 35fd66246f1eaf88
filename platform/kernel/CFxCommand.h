#pragma once
// The kernel's command base over the SDK command, and the names of the command groups the
// program registers its own commands in. A derived command carries its work in Execute, which
// answers a status: RTCAN (-5002) ends the command as cancelled, any other status ends it.

#include "CFxString.h"
#include "OdEdCommand.h"

class CFxDocument;

class CFxCommand : public OdEdCommand {
public:
    // The group of the program's built-in commands; a new command context starts in it.
    static CFxString GetBuiltInGroupName();
    // The group that holds the LISP-defined commands of one document; the name contains "LISP",
    // which is how a LISP-registered command is told from others.
    static CFxString GetLISPGroupName(const CFxDocument* document);

    explicit CFxCommand(OdInt32 flags = kModal) : m_flags(flags) {}

    // Runs Execute; a cancel becomes OdEdCancel for the command stack.
    void execute(OdEdCommandContext* context) override;
    // An undefined command is reached only by its name with a leading ".".
    void undefine(bool undefineIt) override;
    OdInt32 flags() const override { return m_flags; }

    virtual int Execute(OdEdCommandContext* context) = 0;
    virtual void Help() {}
    virtual int GetHelpId() const { return 0; }

protected:
    void SetFlags(OdInt32 flags) { m_flags = flags; }

private:
    OdInt32 m_flags;
};
