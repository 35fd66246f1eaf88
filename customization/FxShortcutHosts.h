// The windows that take the program's keyboard shortcuts, and the shortcut objects on them. A
// shortcut object is named after its key in portable text; each host has at most one of a name.
#pragma once

#include <QString>

#include <vector>

class QKeySequence;
class QShortcut;
class QWidget;

// The key's name on the hosts: its portable text ("Ctrl+N", "F5").
QString FxKeyName(const QKeySequence& key);
// The main window, the detached text window when it exists and, when the drawings are separate
// top-level windows, the command, properties and Tool Matrix palettes and every drawing frame.
// Empty without a main window.
std::vector<QWidget*> GetShortcutHostWidgets();
// The host's shortcut object of that name, or null.
QShortcut* FxFindShortcutNamed(QWidget* host, const QString& name);
// Deletes the host's shortcut object named after the key; false when none.
bool FxRemoveShortcutNamed(QWidget* host, const QString& name);
// Deletes the shortcut named after the key on every host, whoever installed it. An empty key
// touches nothing.
void RemoveShortcutsByKey(const QKeySequence& key);
// Gives each host the built-in shortcut of every key F2 to F11 that no shortcut object there
// claims.
void RestorePredefinedShortcuts();
void RestorePredefinedShortcuts(QWidget* host);
