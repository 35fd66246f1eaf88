// The part of a shell widget that shows drawing objects and refreshes lazily: an invalid mark
// set by Invalidate and cleared by the control's own Update, and the lock the user-interface
// lock looks at (a widget marked disabled on command is switched off while a command runs and
// on again at the idle prompt).
#pragma once

#include "OdDbObjectId.h"

#include <vector>

class QKeyEvent;
class QWidget;

class CFxUIControl {
public:
    virtual ~CFxUIControl();

    void SetDisabledOnCommand(bool disabled) { m_disabledOnCommand = disabled; }
    bool IsDisabledOnCommand() const { return m_disabledOnCommand; }

    // Marks the control for a refresh and repaints its widget; the refresh itself happens in
    // Update, called from the widget's paint cycle.
    void Invalidate();
    bool IsValid() const { return m_valid; }
    // Brings the control up to date with the drawing; clears the invalid mark when it did.
    virtual void Update() {}
    // The widget repainted by Invalidate; null when the control has none.
    virtual QWidget* GetWidget() { return nullptr; }

    // Hands a key typed over the control's widget to the command line, so that typing over a
    // palette reaches the command line. Nothing happens without a command line.
    static void KeyPressEvent(QWidget* source, QKeyEvent* event, QWidget* commandLine);

    // Removes from ids the objects that lie on locked layers (and those that do not open).
    static void RemoveOnLockedLayer(std::vector<OdDbObjectId>& ids);

protected:
    void SetValid() { m_valid = true; }

private:
    bool m_disabledOnCommand = false;
    bool m_valid = false;
};
