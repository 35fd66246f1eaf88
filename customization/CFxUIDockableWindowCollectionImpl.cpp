/*
 * Keeps palette records in step with the main window and moves them to and from XML.
 * SyncWithDockWidgets matches live palettes to records by object name, after which
 * CaptureVisibility can copy the current state into them before WriteXml stores it. Without a main
 * window the sync changes nothing.
 */
#include "CFxUIDockableWindowCollectionImpl.h"

#include "CFxDockWidgetImpl.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxSystemServices.h"

#include <QDomElement>

namespace {

const QString kWindowTag = QStringLiteral("window");

CFxMainWindowImpl* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return dynamic_cast<CFxMainWindowImpl*>(frame ? frame->GetMainWindow() : nullptr);
}

} // namespace

CFxUIDockableWindowImpl* CFxUIDockableWindowCollectionImpl::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_windows[std::size_t(index)].get() : nullptr;
}

void CFxUIDockableWindowCollectionImpl::CaptureVisibility() {
    for (const auto& window : m_windows) {
        // Null for an unbound record or a destroyed widget; such a record keeps the visibility it
        // had.
        if (CFxDockWidgetImpl* palette = window->GetPalette())
            window->SetVisible(palette->GetWidget()->isVisible());
    }
}

CFxUIDockableWindowImpl*
CFxUIDockableWindowCollectionImpl::FindByObjectName(const CFxString& objectName) const {
    // Among records with the same name the first wins, so a sync rebinds that one and leaves the
    // later ones as they are.
    for (const auto& window : m_windows) {
        if (window->GetObjectName() == objectName)
            return window.get();
    }
    return nullptr;
}

void CFxUIDockableWindowCollectionImpl::SyncWithDockWidgets() {
    CFxMainWindowImpl* main = MainWindow();
    if (!main)
        return;
    for (CFxDockWidgetImpl* palette : main->GetDockWidgets()) {
        if (!palette)
            continue;
        // A new record takes the palette's name, so a second sync finds it here and adds no
        // duplicate.
        if (CFxUIDockableWindowImpl* window = FindByObjectName(palette->GetName()))
            window->Bind(palette);
        else
            Add(std::make_unique<CFxUIDockableWindowImpl>(palette));
    }
}

bool CFxUIDockableWindowCollectionImpl::ReadXml(const QDomElement& element) {
    for (QDomElement child = element.firstChildElement(kWindowTag); !child.isNull();
         child = child.nextSiblingElement(kWindowTag)) {
        auto window = std::make_unique<CFxUIDockableWindowImpl>(
            CFxString(child.attribute(QStringLiteral("object_name"))));
        window->ReadXml(child);
        Add(std::move(window));
    }
    return true;
}

bool CFxUIDockableWindowCollectionImpl::WriteXml(QDomElement& element) const {
    for (const auto& window : m_windows) {
        QDomElement child = element.ownerDocument().createElement(kWindowTag);
        // QDomElement is a handle to a shared node, so attributes set after the append still reach
        // the document.
        element.appendChild(child);
        window->WriteXml(child);
    }
    return true;
}
