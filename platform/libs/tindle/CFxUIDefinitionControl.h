// A toolbar button of the commands-base library that runs a command definition of the
// customization and switches itself on and off with the state of the active drawing, as the menu
// entry of the same command does. The action carries the definition's address as its data, like
// the plain actions of the customization, so that a toolbar can refresh its icon.
#pragma once

#include "CFxUIControl.h"

#include <QWidgetAction>

class CFxUIItemDefinition;
class QMainWindow;

class CFxUIDefinitionControl : public QWidgetAction, public CFxUIControl {
    Q_OBJECT
public:
    CFxUIDefinitionControl(QMainWindow* window, CFxUIItemDefinition* definition);

    CFxUIItemDefinition* GetDefinition() const { return m_definition; }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    // Enabled when the rule of the control allows it and, for a control disabled on command, no
    // command runs.
    void UpdateEnabledState() override;
    // Runs the definition when the UI manager still holds it.
    void Run();

protected:
    // Whether the active drawing's state allows the command.
    virtual bool IsAvailable() = 0;
    // The active drawing's command context is idle (no command runs).
    static bool IsActiveDrawingIdle();
    // The active drawing's reference-edit name; empty when none runs.
    OdString RefEditName();

private:
    CFxUIItemDefinition* m_definition;
};
