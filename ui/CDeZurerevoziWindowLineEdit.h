// The Properties palette's line editor of real, integer, text, angle and orientation values and
// hyperlinks. It remembers the text last shown or applied: a text that differs from it is a
// change to apply, and a refused change brings it back.
#pragma once

#include <QLineEdit>

class CFxPropertyDescription;

class CDeZurerevoziWindowLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDeZurerevoziWindowLineEdit(QWidget* parent = nullptr);

    // The property edited; null until the palette fills the editor.
    const CFxPropertyDescription* m_property = nullptr;
    // The text last shown by the palette or last applied.
    QString m_committedText;

public slots:
    // The tooltip follows the text.
    void setToolTip(const QString& text) { QLineEdit::setToolTip(text); }

    // Room for a value such as "-0000.0000": the value column never gets narrower.
    QSize minimumSizeHint() const override;

protected:
    // A value wider than the field is shown with its middle elided while the field is not being
    // edited; the tooltip holds the whole value.
    void paintEvent(QPaintEvent* event) override;
    // A double click with the left button selects the whole value.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter finishes the edit here: it does not travel on to the palette, which hands the keys it
    // gets to the command line, where it would repeat the last command. Escape during an edit
    // abandons it here; with nothing typed it travels on as before.
    void keyPressEvent(QKeyEvent* event) override;
};
