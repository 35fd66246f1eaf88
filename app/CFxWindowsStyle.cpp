/*
 * Wraps another style, which the proxy owns, and keeps a separate classic style to paint beneath
 * its dock resize handles.
 */
#include "CFxWindowsStyle.h"

#include <QStyleFactory>

CFxWindowsStyle::CFxWindowsStyle(QStyle* base)
    : QProxyStyle(base), m_classic(QStyleFactory::create(QStringLiteral("Windows"))) {}

CFxWindowsStyle::~CFxWindowsStyle() = default;

void CFxWindowsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    // The factory gives null for a style it lacks; the classic pass is then skipped and the
    // wrapped style draws alone.
    if (element == PE_IndicatorDockWidgetResizeHandle && m_classic)
        m_classic->drawPrimitive(element, option, painter, widget);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool CFxWindowsStyle::IsWindowsStyle(const QStyle* style) {
    // Qt 5 keeps QWindowsStyle private; its meta-object name still identifies it.
    return style && style->inherits("QWindowsStyle") && !style->inherits("CFxWindowsStyle");
}
