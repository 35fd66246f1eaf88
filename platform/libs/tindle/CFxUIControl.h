// The part of a shell widget that the user-interface lock looks at: a widget marked disabled on
// command is switched off while a command runs and on again at the idle prompt.
#pragma once

class CFxUIControl {
public:
    virtual ~CFxUIControl();

    void SetDisabledOnCommand(bool disabled) { m_disabledOnCommand = disabled; }
    bool IsDisabledOnCommand() const { return m_disabledOnCommand; }

private:
    bool m_disabledOnCommand = false;
};
