#include "CDeZurerevoziWindowLineEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>

CDeZurerevoziWindowLineEdit::CDeZurerevoziWindowLineEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CDeZurerevoziWindowLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

void CDeZurerevoziWindowLineEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}
