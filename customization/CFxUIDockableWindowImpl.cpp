/*
 * Links a stored palette record to a live dock widget by object name and carries placement and
 * visibility between the two. Binding refreshes the title; ReadXml binds first and then lets the
 * file's values override. Nothing reaches the widget until ApplyToDockWidget is called, and that
 * does not move it to the stored orientation.
 */
#include "CFxUIDockableWindowImpl.h"

#include "CFxDockWidgetImpl.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxSystemServices.h"

#include <QDockWidget>
#include <QDomElement>

namespace {

CFxMainWindowImpl* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return dynamic_cast<CFxMainWindowImpl*>(frame ? frame->GetMainWindow() : nullptr);
}

bool FlagAttribute(const QDomElement& element, const char* name) {
    // A missing attribute reads as an empty string, which toInt turns into 0, so it counts as off;
    // so does the word "true".
    return element.attribute(QLatin1String(name)).toInt(nullptr, 10) == 1;
}

} // namespace

CFxUIDockableWindowImpl::CFxUIDockableWindowImpl(const CFxString& objectName, int availableOrientations)
    : m_available(availableOrientations) {
    BindByObjectName(objectName);
}

CFxUIDockableWindowImpl::CFxUIDockableWindowImpl(CFxDockWidgetImpl* palette) {
    QWidget* widget = palette ? palette->GetWidget() : nullptr;
    auto* dock = qobject_cast<QDockWidget*>(widget);
    // Masks to the four dock areas, so a record made from a live palette lacks the floating bit:
    // SetOrientation(16) gives 16 & 15 = 0 and is refused. A widget that is no QDockWidget gets
    // all four areas.
    m_available = dock ? int(dock->allowedAreas()) & 15 : 15;
    // A palette waiting for the main window to show counts as shown.
    m_visible = widget && (widget->isVisible() || palette->IsShowPending());
    if (palette)
        m_objectName = palette->GetName();
    Bind(palette);
}

bool CFxUIDockableWindowImpl::SetOrientation(int orientation) {
    // One common bit is enough, and the value is stored whole: 3 against an available 1 is kept as
    // 3. Zero is refused.
    if ((orientation & m_available) == 0)
        return false;
    FxKeepValue(m_orientation, orientation);
    return true;
}

void CFxUIDockableWindowImpl::Bind(CFxDockWidgetImpl* palette) {
    m_palette = palette;
    m_paletteWidget = palette ? palette->GetWidget() : nullptr;
    // Binding to null drops the palette but keeps the last known title.
    if (m_paletteWidget)
        FxKeepValue(m_name, CFxString(m_paletteWidget->windowTitle()));
}

void CFxUIDockableWindowImpl::BindByObjectName(const CFxString& objectName) {
    FxKeepValue(m_objectName, objectName);
    CFxMainWindowImpl* window = MainWindow();
    if (!window)
        return;
    CFxDockWidgetImpl* match = nullptr;
    for (CFxDockWidgetImpl* palette : window->GetDockWidgets()) {
        if (palette && palette->GetName() == objectName)
            match = palette;
    }
    // Without a match an earlier binding stays in place.
    if (match)
        Bind(match);
}

void CFxUIDockableWindowImpl::ApplyToDockWidget() {
    auto* dock = qobject_cast<QDockWidget*>(m_paletteWidget.data());
    if (!dock)
        return;
    // The floating bit lies outside Qt's areas and is dropped by the mask.
    dock->setAllowedAreas(Qt::DockWidgetAreas(m_available & Qt::AllDockWidgetAreas));
    dock->setVisible(m_visible);
}

bool CFxUIDockableWindowImpl::ReadXml(const QDomElement& element) {
    BindByObjectName(CFxString(element.attribute(QStringLiteral("object_name"))));
    // Must follow the binding, which would otherwise overwrite the file's name with the widget's
    // title.
    if (element.hasAttribute(QStringLiteral("name")))
        m_name = CFxString(element.attribute(QStringLiteral("name")));
    // Read before the orientation, which is checked against it: with 3 available, an orientation
    // of 4 shares no bit and the previous one stays.
    if (element.hasAttribute(QStringLiteral("available_orientations")))
        m_available = element.attribute(QStringLiteral("available_orientations")).toInt(nullptr, 10);
    if (element.hasAttribute(QStringLiteral("orientation")))
        SetOrientation(element.attribute(QStringLiteral("orientation")).toInt(nullptr, 10));
    // Unlike the attributes above, a missing flag does not keep its old value but becomes false.
    m_dockable = FlagAttribute(element, "dockable");
    m_visible = FlagAttribute(element, "visible");
    return true;
}

bool CFxUIDockableWindowImpl::WriteXml(QDomElement& element) const {
    element.setAttribute(QStringLiteral("object_name"), m_objectName.toQString());
    element.setAttribute(QStringLiteral("name"), m_name.toQString());
    element.setAttribute(QStringLiteral("available_orientations"), QString::number(m_available));
    element.setAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
    element.setAttribute(QStringLiteral("dockable"), m_dockable ? 1 : 0);
    element.setAttribute(QStringLiteral("visible"), m_visible ? 1 : 0);
    return true;
}
