// The built-in shortcut of one function key, F2 to F11: the keys toggle the text window and the
// drafting aids of the active drawing, in step with the status bar. A shortcut object that the
// user's customization puts on the same key of a widget keeps the built-in one off that widget.
#pragma once

#include "FxShellCommand.h"

#include <QShortcut>

class CFxDocument;

class CFxPredefinedShortcut : public QShortcut {
    Q_OBJECT
public:
    // The object name is the key's portable text ("F2"), by which other code finds the shortcut.
    CFxPredefinedShortcut(int key, QWidget* parent, const char* member = nullptr,
                          const char* ambiguousMember = nullptr,
                          Qt::ShortcutContext context = Qt::WindowShortcut);
    ~CFxPredefinedShortcut() override;

    int GetKey() const { return m_key; }
    // The name a shortcut object of this key carries.
    static QString NameOfKey(int key);

    void SetCommandRunner(FxShellCommandRunner runner) { m_runCommand = std::move(runner); }

public slots:
    // Acts on the active drawing; nothing happens without one or without its database.
    void OnPredefinedShortcut();

private:
    // Returns false when the key ran a command instead of toggling, so that the view is left
    // to the command.
    bool Toggle(CFxDocument* document);

    int m_key;
    FxShellCommandRunner m_runCommand;
};
