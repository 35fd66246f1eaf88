// The shell's style: the application's own style, except that its standard icons (the buttons of
// palette title bars, the extension arrows of toolbars and of the menu bar, message-box symbols)
// are made when first drawn. Qt gives every toolbar, palette and menu bar such icons as it makes
// them, and reading the first image loads every image-format plug-in; most of those icons are
// never shown (an extension arrow shows only on an overflowing bar).
#pragma once

#include <QProxyStyle>

class CFxDeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CFxDeferredIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts the style over the application's style unless it is there already.
    static void Install();
};
