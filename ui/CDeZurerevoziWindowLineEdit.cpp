/*
 * Lets a value be typed, abandoned and drawn in a one-line field that remembers its last committed
 * text. Escape puts m_committedText back while the text differs from it; other keys go through
 * QLineEdit, which announces a finished edit with editingFinished. Painting has two paths:
 * QLineEdit draws a field that has the focus, hides its text or has room for all of it, and
 * otherwise the panel and a shortened text are drawn here.
 */
#include "CDeZurerevoziWindowLineEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// The value the value column is sized for.
const char kSampleValue[] = "-0000.0000";
// The gap QLineEdit keeps between its frame and its text.
constexpr int kTextGap = 2;
} // namespace

CDeZurerevoziWindowLineEdit::CDeZurerevoziWindowLineEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CDeZurerevoziWindowLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

void CDeZurerevoziWindowLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && text() != m_committedText) {
        // The edit is abandoned: the field shows the value again and keeps the keyboard, so that
        // leaving it afterwards finds nothing to apply.
        const QSignalBlocker blocker(this);
        setText(m_committedText);
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

QSize CDeZurerevoziWindowLineEdit::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Measured in the field's own font, with the gap counted once for each side; the style then
    // adds its frame around this width.
    const int text = fontMetrics().horizontalAdvance(QLatin1String(kSampleValue)) + 2 * kTextGap;
    const QSize wanted =
        style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, size.height()), this);
    size.setWidth(qMax(size.width(), wanted.width()));
    return size;
}

void CDeZurerevoziWindowLineEdit::paintEvent(QPaintEvent* event) {
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The room for the text: with no text margins, a contents area 100 wide leaves 96, as the gap
    // of 2 is taken off at both sides.
    area = area.marginsRemoved(textMargins()).adjusted(kTextGap, 0, -kTextGap, 0);
    const QString full = text();
    if (hasFocus() || echoMode() != Normal || fontMetrics().horizontalAdvance(full) <= area.width()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(full, Qt::ElideMiddle, area.width()));
}
