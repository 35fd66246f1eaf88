#include "CFxDeferredIconStyle.h"

#include "CFxDeferredIconEngine.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

CFxDeferredIconStyle::CFxDeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

// The style option lives only for the call: a plain option (toolbar extension buttons pass one) is
// kept as a copy; an icon asked with a richer option is made at once.
QIcon CFxDeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                         const QWidget* widget) const {
    if (option && option->type != QStyleOption::SO_Default)
        return QProxyStyle::standardIcon(icon, option, widget);
    std::optional<QStyleOption> kept;
    if (option) {
        kept = *option;
        // The widget it names may be gone by the time the icon is drawn.
        kept->styleObject = nullptr;
    }
    // Neither the style nor the widget need outlive the icon.
    const QPointer<QStyle> style(baseStyle());
    const QPointer<QWidget> owner(const_cast<QWidget*>(widget));
    return FxDeferredIcon([icon, kept, style, owner] {
        const QStyle* made = style ? style.data() : QApplication::style();
        return made->standardIcon(icon, kept ? &*kept : nullptr, owner.data());
    });
}

void CFxDeferredIconStyle::Install() {
    QStyle* current = QApplication::style();
    if (!current || qobject_cast<CFxDeferredIconStyle*>(current))
        return;
    // The proxy takes the current style over; the application then owns the proxy.
    QApplication::setStyle(new CFxDeferredIconStyle(current));
}
