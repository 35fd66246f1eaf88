/*
 * Emits signal_HeaderPressed when the release falls on exactly the point of the press. Both events
 * go on to QFrame, which ignores them, so the enclosing toolbar widget can start a drag.
 */
#include "CFxMatrixToolbarWidgetHeader.h"

#include <QMouseEvent>

QPoint CFxMatrixToolbarWidgetHeader::MapToParent(const QPoint& global) const {
    return parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
}

void CFxMatrixToolbarWidgetHeader::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_pressPos = MapToParent(e->globalPos());
    QFrame::mousePressEvent(e);
}

void CFxMatrixToolbarWidgetHeader::mouseReleaseEvent(QMouseEvent* e) {
    if (MapToParent(e->globalPos()) == m_pressPos)
        emit signal_HeaderPressed();
    QFrame::mouseReleaseEvent(e);
}
