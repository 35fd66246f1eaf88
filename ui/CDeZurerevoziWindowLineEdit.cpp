#include "CDeZurerevoziWindowLineEdit.h"

#include <QMouseEvent>

CDeZurerevoziWindowLineEdit::CDeZurerevoziWindowLineEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CDeZurerevoziWindowLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}
