/*
 * Turns the properties palette into lines of text and drives it as a person would, by picking a
 * filter entry, typing a value and pressing Return. Rows are read from the grids of the group
 * boxes: a label with text gives the name, and a widget that is not a label is the editor.
 * FxReadPropertyPanel leaves the filter alone and adds lines about editors that do not fit.
 * FxProbePropertyPanel changes the filter and the edited value, and refreshes the palette after
 * each change before it reads the rows again.
 */
#include "FxPropertiesProbe.h"

#include "CDeZurerevoziWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

namespace {

// What an editor shows: a line editor's text, a list's current entry. A list that fills itself
// when it paints is filled first.
QString Shown(QWidget* editor) {
    if (auto* control = dynamic_cast<CFxUIControl*>(editor); control && !control->IsValid())
        control->Update();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* list = qobject_cast<QComboBox*>(editor))
        return list->currentText();
    // Reached for other kinds of editor, and for a named row without one, because the casts above
    // turn a null pointer into null.
    return QString();
}

QStringList Rows(CDeZurerevoziWindow& palette) {
    QStringList rows;
    for (QGroupBox* box : palette.GroupBoxes()) {
        // The cast is unchecked: each group box must have a grid layout.
        auto* grid = static_cast<QGridLayout*>(box->layout());
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLabel* name = nullptr;
            QWidget* editor = nullptr;
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                QWidget* widget = item ? item->widget() : nullptr;
                if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
                    name = label;
                else if (widget && !qobject_cast<QLabel*>(widget))
                    editor = widget;
            }
            if (name)
                rows << QStringLiteral("row %1/%2: %3")
                            .arg(box->title(), name->text().trimmed(), Shown(editor));
        }
    }
    return rows;
}

} // namespace

// Takes the first match in box order, so a row of the same name in a later box is not reached. A
// matching row without an editor does not end the search. The name must come without outer blanks,
// since only the label's text is trimmed.
QWidget* FxPropertyRowEditor(CDeZurerevoziWindow& palette, const QString& rowName) {
    for (QGroupBox* box : palette.GroupBoxes()) {
        auto* grid = static_cast<QGridLayout*>(box->layout());
        for (int row = 0; row < grid->rowCount(); ++row) {
            bool named = false;
            QWidget* editor = nullptr;
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                QWidget* widget = item ? item->widget() : nullptr;
                if (auto* label = qobject_cast<QLabel*>(widget))
                    named = named || label->text().trimmed() == rowName;
                else if (widget)
                    editor = widget;
            }
            if (named && editor)
                return editor;
        }
    }
    return nullptr;
}

namespace {

// Whether a line editor's text is wider than the room it has.
bool IsCut(QWidget* editor) {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return false;
    const int room =
        line->contentsRect().width() - line->textMargins().left() - line->textMargins().right() - 4;
    // With a contents width of 100 and no text margins the room is 96: text 96 pixels wide still
    // fits, 97 is cut.
    return line->fontMetrics().horizontalAdvance(line->text()) > room;
}

// Whether the editor reaches past the right edge of what the palette's scroll area shows, where
// a person does not see its end (a list's arrow).
bool IsPastEdge(CDeZurerevoziWindow& palette, QWidget* editor) {
    const QWidget* viewport = editor ? palette.PropertyFrame()->viewport() : nullptr;
    if (!viewport)
        return false;
    // mapTo() needs the scroll area to be an ancestor of the editor; taking off the viewport's
    // position gives the editor's left edge in viewport pixels.
    const QPoint left = editor->mapTo(palette.PropertyFrame(), QPoint(0, 0)) - viewport->pos();
    // In a viewport 200 wide, an editor at 120 may be 80 wide; at 81 it is past the edge. One that
    // starts left of the viewport counts too.
    return left.x() < 0 || left.x() + editor->width() > viewport->width();
}

} // namespace

QStringList FxReadPropertyPanel(CDeZurerevoziWindow& palette) {
    QStringList lines{QStringLiteral("filter %1").arg(palette.ClassFilter()->currentText())};
    for (QGroupBox* box : palette.GroupBoxes()) {
        auto* grid = static_cast<QGridLayout*>(box->layout());
        for (int row = 0; row < grid->rowCount(); ++row) {
            QString name;
            QWidget* editor = nullptr;
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                QWidget* widget = item ? item->widget() : nullptr;
                if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
                    name = label->text().trimmed();
                else if (widget && !qobject_cast<QLabel*>(widget))
                    editor = widget;
            }
            if (name.isEmpty())
                continue;
            // The three values are filled in together, so a percent sign in a title or value is
            // not taken for a placeholder.
            lines << QStringLiteral("row %1/%2: %3").arg(box->title(), name, Shown(editor));
            // Measured after Shown(), which may have refreshed the control and so changed its
            // text.
            if (IsCut(editor))
                lines << QStringLiteral("cut %1").arg(name);
            if (IsPastEdge(palette, editor))
                lines << QStringLiteral("past edge %1").arg(name);
        }
    }
    return lines;
}

QStringList FxProbePropertyPanel(CDeZurerevoziWindow& palette, const QString& entry, const QString& rowName,
                                 const QString& typed) {
    // The rows as they stand before anything is changed, kept in the result even when the entry or
    // row is not found.
    QStringList lines = Rows(palette);
    QComboBox* filter = palette.ClassFilter();
    const int index = filter->findText(entry);
    if (index < 0)
        return lines << QStringLiteral("no entry %1").arg(entry);
    filter->setCurrentIndex(index);
    palette.Update();
    lines << QStringLiteral("picked %1").arg(filter->currentText());
    // Looked up after the refresh, so that the pointer belongs to the rows now in the palette.
    auto* editor = qobject_cast<QLineEdit*>(FxPropertyRowEditor(palette, rowName));
    // A row edited through a list ends here too, since only a line editor can be typed into.
    if (!editor)
        return lines << QStringLiteral("no row %1").arg(rowName);
    editor->setFocus();
    // With everything selected, insert() replaces the old text: typing 5 over 12 gives 5, not a
    // mix of both.
    editor->selectAll();
    editor->insert(typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() returns only after the key has been handled, so the event can live on the stack
    // and the refresh below comes after the handling.
    QApplication::sendEvent(editor, &enter);
    // The writes invalidated the palette; the refresh shows what the objects hold now.
    palette.Update();
    lines << Rows(palette);
    // The filter is not put back afterwards: the caller finds it on the last entry picked here.
    for (int other = 0; other < filter->count(); ++other) {
        if (other == filter->currentIndex())
            continue;
        filter->setCurrentIndex(other);
        palette.Update();
        lines << QStringLiteral("picked %1").arg(filter->currentText()) << Rows(palette);
    }
    return lines;
}
