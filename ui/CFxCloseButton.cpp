/*
 * Paints a close button in the style of a tool button and confines clicks to the square ActiveRect
 * returns. The press and release handlers filter on that square, and paintEvent draws into it.
 * Enter, leave and move events only request repaints, so the hover look is worked out afresh at
 * each paint.
 */
#include "CFxCloseButton.h"

#include "CFxDeferredIconEngine.h"
#include "CFxToolBarImpl.h"
#include "CFxUI.h"
#include "FxShellAccess.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace {

// The toolbar icon height; the toolbar's own icon size stands in when no profile gives one.
int IconHeight(CFxToolBarImpl* toolbar) {
    CFxUI* ui = FxShell::UI();
    const QSize size = ui ? ui->ToolbarIconSize() : QSize();
    // A default QSize is invalid, so a missing UI object also ends in the fallback below.
    if (size.isValid())
        return size.height();
    return toolbar ? toolbar->iconSize().height() : 16;
}

} // namespace

CFxCloseButton::CFxCloseButton(CFxToolBarImpl* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Made when first drawn: every toolbar has the button, few float and show it.
    setIcon(FxDeferredIcon([button = QPointer<QWidget>(this)] {
        // The QPointer becomes null once the button is destroyed, so a later drawing uses the
        // application style instead.
        QStyle* style = button ? button->style() : QApplication::style();
        return style->standardIcon(QStyle::SP_TitleBarCloseButton);
    }));
    m_height = IconHeight(parent);
    // A height of 24 gives a widget 12 wide, whose active square is its upper half.
    m_width = m_height / 2;
    resize(m_width, m_height);
}

void CFxCloseButton::enterEvent(QEvent* e) {
    if (isEnabled())
        update();
    QAbstractButton::enterEvent(e);
}

void CFxCloseButton::leaveEvent(QEvent* e) {
    if (isEnabled())
        update();
    QAbstractButton::leaveEvent(e);
}

void CFxCloseButton::mousePressEvent(QMouseEvent* e) {
    if (ActiveRect().contains(e->pos()))
        QAbstractButton::mousePressEvent(e);
}

void CFxCloseButton::mouseReleaseEvent(QMouseEvent* e) {
    // The base class would count a release anywhere in the widget as a click; outside the square
    // the button is only raised again, without a click.
    if (ActiveRect().contains(e->pos()))
        QAbstractButton::mouseReleaseEvent(e);
    else
        setDown(false);
}

void CFxCloseButton::mouseMoveEvent(QMouseEvent* e) {
    // The square's lower edge lies inside the widget, where crossing it causes no enter or leave
    // event, so moves must repaint.
    update();
    QAbstractButton::mouseMoveEvent(e);
}

void CFxCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.rect = ActiveRect();
    option.state |= QStyle::State_AutoRaise;
    if (style()->styleHint(QStyle::SH_DockWidget_ButtonsHaveFrame, nullptr, this)) {
        // underMouse covers the whole widget, so the pointer position is tested against the square
        // too.
        const bool hovered = underMouse() && ActiveRect().contains(mapFromGlobal(QCursor::pos()));
        if (isEnabled() && !isChecked() && !isDown() && hovered)
            option.state |= QStyle::State_Raised;
        if (isChecked())
            option.state |= QStyle::State_On;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    option.icon = icon();
    // With no sub-controls requested, the final call is left to draw the icon over any panel
    // painted above.
    option.subControls = QStyle::SubControls();
    option.activeSubControls = QStyle::SubControls();
    option.features = QStyleOptionToolButton::None;
    option.arrowType = Qt::NoArrow;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.iconSize = QSize(size, size);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}
