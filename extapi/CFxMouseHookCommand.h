#pragma once
// The command "_MOUSEHOOK": the drawing view's idle tracker runs it with the event kind and two
// points as its input, and it hands them to the mouse hook. It owns the program's mouse reactor.

#include "CFxCommand.h"

class CKVTMouseReactor;

class CFxMouseHookCommand : public CFxCommand {
public:
    // No history, no undo marker, uses the pick set.
    static constexpr OdInt32 kFlags = 0x1800000 | 2;

    CFxMouseHookCommand();
    ~CFxMouseHookCommand() override;

    const OdString groupName() const override;
    // Names in the command stack carry no "_": "_MOUSEHOOK" is typed for it.
    const OdString globalName() const override { return OdString("MOUSEHOOK"); }
    // Reads the kind and the two points, calls the mouse hook: 5100 whatever the hook answers.
    int Execute(OdEdCommandContext* context) override;

    CKVTMouseReactor* GetReactor() const { return m_reactor; }

private:
    CKVTMouseReactor* m_reactor;
};
