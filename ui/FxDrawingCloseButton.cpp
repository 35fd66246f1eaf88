#include "FxDrawingCloseButton.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>

QRect FxTitleBarCloseButton(const QMdiSubWindow& frame) {
    // The title bar's buttons share its width: the close button's place depends on all of them.
    QStyleOptionTitleBar option;
    option.initFrom(&frame);
    option.rect =
        QRect(0, 0, frame.width(), frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame));
    option.titleBarFlags = frame.windowFlags();
    option.titleBarState = int(frame.windowState());
    option.subControls = QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarMinButton |
                         QStyle::SC_TitleBarMaxButton | QStyle::SC_TitleBarCloseButton;
    return frame.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton,
                                         &frame);
}

bool FxIsMenuBarWindowButtons(const QWidget& widget) {
    // The buttons' class answers no cast (it hides itself from one): it is told by its name.
    return qstrcmp(widget.metaObject()->className(), "QMdi::ControllerWidget") == 0;
}

QRect FxMenuBarCloseButton(const QWidget& buttons) {
    QStyleOptionComplex option;
    option.initFrom(&buttons);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    return buttons.style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton,
                                           &buttons);
}
