#include "CFxDockWidgetImpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

CFxDockWidgetImpl::~CFxDockWidgetImpl() = default;

void CFxDockWidgetImpl::SetName(const CFxString& name) {
    m_name = name;
    m_widget->setObjectName(name.toQString());
}

void CFxDockWidgetImpl::SetMinimumSize(int width, int height) {
    if (width < 0 || height < 0)
        return;
    m_minimumSize = QSize(width, height);
    m_widget->setMinimumSize(m_minimumSize);
}

void CFxDockWidgetImpl::SetMaximumSize(int width, int height) {
    if (width < 0 || height < 0)
        return;
    m_maximumSize = QSize(width, height);
    m_widget->setMaximumSize(m_maximumSize);
}

void CFxDockWidgetImpl::ForceSize(int width, int height) {
    const QSize size(width, height);
    if (!size.isValid())
        return;
    m_widget->resize(size);
    m_widget->setMinimumSize(size);
    m_widget->setMaximumSize(size);
    QCoreApplication::postEvent(m_widget, new QEvent(QEvent::Type(kRestoreLimitsEvent)));
}

bool CFxDockWidgetImpl::HandlePaletteEvent(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case kRestoreLimitsEvent:
        m_widget->setMinimumSize(m_minimumSize.isValid() ? m_minimumSize : QSize(0, 0));
        m_widget->setMaximumSize(m_maximumSize.isValid() ? m_maximumSize
                                                         : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        return true;
    case kRepaintEvent:
        if (QWidget* content = GetContentWidget())
            content->repaint();
        return true;
    default:
        return false;
    }
}
