#include "CFxOptionToolBar.h"

#include "CFxDockWidgetImpl.h"

#include <QDockWidget>

CFxOptionToolBar::CFxOptionToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CFxOptionToolBar"));
    setMovable(false);
    setFloatable(false);
}

CFxOptionToolBar::~CFxOptionToolBar() = default;

void CFxOptionToolBar::AttachToDock(CFxDockWidgetImpl* palette) {
    m_dock = palette;
    QWidget* widget = palette ? palette->GetWidget() : nullptr;
    if (!widget)
        return;
    if (palette->GetContentWidget() != this)
        palette->SetContentWidget(this);
    if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
        connect(dock, &QDockWidget::topLevelChanged, this, &CFxOptionToolBar::OnTopLevelChanged);
        connect(dock, &QDockWidget::dockLocationChanged, this, &CFxOptionToolBar::OnDockLocationChanged);
    }
}

void CFxOptionToolBar::OnTopLevelChanged(bool floating) {
    if (floating)
        setOrientation(Qt::Horizontal);
}

void CFxOptionToolBar::OnDockLocationChanged(Qt::DockWidgetArea area) {
    const bool side = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    setOrientation(side ? Qt::Vertical : Qt::Horizontal);
}
