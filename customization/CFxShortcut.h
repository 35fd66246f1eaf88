// The window shortcut of one customized key: pressing the key runs the command of the definition
// that the accelerator held when the shortcut was made. Its object name is the key's portable
// text, by which a later key of the same name finds and replaces it.
#pragma once

#include <QShortcut>

class CFxUIItemDefinition;

class CFxShortcut : public QShortcut {
    Q_OBJECT
public:
    CFxShortcut(CFxUIItemDefinition* definition, const QKeySequence& key, QWidget* parent);
    ~CFxShortcut() override;

    CFxUIItemDefinition* GetDefinition() const { return m_definition; }
    // The command the key runs; empty once its definition's group is gone.
    QString GetCommand() const;

public slots:
    // Runs the definition's command on the drawing the command window shows; nothing without a
    // drawing for a definition that needs one, nor on a drawing whose database is not there yet.
    void OnShortcut();

private:
    CFxUIItemDefinition* m_definition;
};
