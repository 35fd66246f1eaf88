#pragma once
// The command that a system variable's name runs when no command has that name: it asks for a
// new value, shows the current one as the default, converts the answer to the variable's type and
// sets the variable by name. A variable that cannot be set by name shows its value and is reported
// read-only. A lone period answers the empty text, so that a text variable can be cleared.

#include "OdEdCommand.h"
#include "OdResBuf.h"

class CFxSetVarCommand : public OdEdCommand {
public:
    // The group the set-variable commands report; they are never registered in the command stack.
    static const OdString& GroupName();
    // Whether the system-variable dictionary has an entry of the name.
    static bool IsVariable(const OdString& name);
    static OdSmartPtr<OdEdCommand> Create(const OdString& name);

    explicit CFxSetVarCommand(const OdString& name) : m_name(name) {}

    const OdString groupName() const override { return GroupName(); }
    const OdString globalName() const override { return m_name; }
    // Transparent: a variable may be changed while another command waits.
    OdInt32 flags() const override { return kTransparent; }
    // Raises OdEdCancel when the user cancels, OdError when the value is refused.
    void execute(OdEdCommandContext* context) override;

    // The value of the answer in the type of the current value; null when the text does not
    // convert (a number that is no number, a point without two or three coordinates).
    static OdResBufPtr ConvertAnswer(const OdString& answer, const OdResBuf& current);
    // The value as the prompt shows it.
    static OdString FormatValue(const OdResBuf& value);
    // The named variable's value as the prompt shows it: unsigned variables show unsigned values.
    static OdString FormatVariable(const OdString& name, const OdResBuf& value);

private:
    OdString m_name;
};

// Entry points for the command modules, which are loaded into the program and reach the kernel
// only through these unmangled names (they may find none in a host without the kernel).
// Runs the set-variable command of the named variable; an unknown name is reported.
extern "C" void FxModuleRunSetVar(OdEdCommandContext* context, const OdString& name);
// Opens the help file at the topic.
extern "C" void FxModuleOpenHelp(const OdString& topic);
// Writes a line to the command window.
extern "C" void FxModulePrintLine(const OdString& text);
