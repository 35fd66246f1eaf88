/*
 * Draws a name that shortens with an ellipsis once its row gets too narrow. The size hints set the
 * range a layout may use, and painting compares the text with the space actually given, so nothing
 * about the shortening is stored.
 */
#include "CFxPropertyNameLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
// What a shortened name keeps at least, before its ellipsis.
const char kLeast[] = "Wid";
} // namespace

CFxPropertyNameLabel::CFxPropertyNameLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setToolTip(text.trimmed());
}

void CFxPropertyNameLabel::SetPreferredWidth(int width) {
    m_preferredWidth = width;
    updateGeometry();
}

QSize CFxPropertyNameLabel::sizeHint() const {
    QSize size = QLabel::sizeHint();
    size.setWidth(qMax(size.width(), m_preferredWidth));
    return size;
}

QSize CFxPropertyNameLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    // A name narrower than three letters plus ellipsis keeps its own width: with a least of 30
    // pixels, a 20-pixel name gives 20 and a 90-pixel name gives 30.
    const int least = fontMetrics().horizontalAdvance(QLatin1String(kLeast) + QChar(0x2026)) +
                      contentsMargins().left() + contentsMargins().right();
    size.setWidth(qMin(size.width(), least));
    return size;
}

bool CFxPropertyNameLabel::IsElided() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void CFxPropertyNameLabel::paintEvent(QPaintEvent* event) {
    if (!IsElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
}
