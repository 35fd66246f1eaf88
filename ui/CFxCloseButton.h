// The close button of a floating toolbar, painted like a dock widget's title-bar button. Only
// its top square, as wide as the button, reacts to the mouse.
#pragma once

#include <QAbstractButton>

class CFxToolBarImpl;

class CFxCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CFxCloseButton(CFxToolBarImpl* parent);

    QSize sizeHint() const override { return QSize(m_width, m_height); }
    // The square at the top that takes presses.
    QRect ActiveRect() const { return QRect(0, 0, m_width, m_width); }

protected:
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int m_width;
    int m_height;
};
