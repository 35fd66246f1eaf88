#include "CFxUIWorkspaceImpl.h"

#include "CFxUIImpl.h"
#include "FxModelHelpers.h"

#include <QDomElement>

#include <memory>

CFxUIWorkspaceImpl::CFxUIWorkspaceImpl(CFxUIImpl* ui, const CFxString& name, const CFxString& fileName)
    : m_name(name), m_fileName(fileName), m_ui(ui) {}

CFxUIWorkspaceImpl::~CFxUIWorkspaceImpl() {
    m_menus.Clear(false);
}

CFxUIGroup* CFxUIWorkspaceImpl::FindGroupById(const QString& id, CFxUIGroup* group) const {
    if (group && group->GetId().toQString() == id)
        return group;
    std::unique_ptr<CFxUIGroupIterator> groups(m_ui ? m_ui->GetGroups() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        if (groups->GetCurrent()->GetId().toQString() == id)
            return groups->GetCurrent();
    }
    return nullptr;
}

bool CFxUIWorkspaceImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    m_name = CFxString(FxFirstBelow(element, "name").attribute(QStringLiteral("workspace_name")));
    m_description = CFxString(FxFirstBelow(element, "description").attribute(QStringLiteral("description")));
    const QDomElement status = FxFirstBelow(element, "status_bar_visible");
    if (!status.isNull())
        m_statusBarVisible =
            status.attribute(QStringLiteral("status_bar_visible"), QStringLiteral("1")).toInt() != 0;
    const QDomElement menus = FxFirstBelow(element, "root_menu_items");
    for (QDomElement menu = FxFirstChild(menus, "menu"); !menu.isNull();
         menu = menu.nextSiblingElement(QStringLiteral("menu"))) {
        CFxUIGroup* holder = FindGroupById(menu.attribute(QStringLiteral("group_id")), group);
        auto* list = holder ? dynamic_cast<CFxUIMenuItemCollectionImpl*>(holder->GetMenus()) : nullptr;
        if (CFxUIMenuItem* item =
                list ? list->FindByUID(CFxString(menu.attribute(QStringLiteral("uid")))) : nullptr)
            m_menus.Add(item);
    }
    const QDomElement toolbars = FxFirstBelow(element, "root_toolbar_items");
    for (QDomElement toolbar = FxFirstChild(toolbars, "toolbar"); !toolbar.isNull();
         toolbar = toolbar.nextSiblingElement(QStringLiteral("toolbar"))) {
        CFxUIGroup* holder = FindGroupById(toolbar.attribute(QStringLiteral("group_id")), group);
        CFxUIToolbarItemCollection* list = holder ? holder->GetToolbars() : nullptr;
        if (CFxUIToolbarItem* item =
                list ? list->FindByUID(CFxString(toolbar.attribute(QStringLiteral("uid")))) : nullptr)
            m_toolbars.Add(item);
    }
    return true;
}

bool CFxUIWorkspaceImpl::WriteXml(QDomElement& parent) const {
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(QStringLiteral("workspace"));
    parent.appendChild(element);
    const auto child = [&](const char* tag) {
        QDomElement made = document.createElement(QString::fromLatin1(tag));
        element.appendChild(made);
        return made;
    };
    child("name").setAttribute(QStringLiteral("workspace_name"), m_name.toQString());
    child("description").setAttribute(QStringLiteral("description"), m_description.toQString());
    child("status_bar_visible")
        .setAttribute(QStringLiteral("status_bar_visible"), m_statusBarVisible ? 1 : 0);
    child("groups");
    QDomElement menus = child("root_menu_items");
    QDomElement toolbars = child("root_toolbar_items");
    child("dockable_windows");
    // Each item is written with the id of the first group, in name order, that holds it.
    std::unique_ptr<CFxUIGroupIterator> groups(m_ui ? m_ui->GetGroups() : nullptr);
    const auto holder = [&groups](auto find) -> CFxUIGroup* {
        for (groups->Start(); groups && !groups->IsDone(); groups->Next()) {
            if (find(groups->GetCurrent()))
                return groups->GetCurrent();
        }
        return nullptr;
    };
    for (int i = 0; groups && i < m_menus.GetCount(); ++i) {
        CFxUIMenuItem* item = m_menus.GetItem(i);
        CFxUIGroup* group = holder([item](CFxUIGroup* candidate) {
            auto* list = dynamic_cast<CFxUIMenuItemCollectionImpl*>(candidate->GetMenus());
            return list && list->FindByUID(item->GetUID()) == item;
        });
        if (!group)
            continue;
        QDomElement entry = document.createElement(QStringLiteral("menu"));
        entry.setAttribute(QStringLiteral("group_id"), group->GetId().toQString());
        entry.setAttribute(QStringLiteral("uid"), item->GetUID().toQString());
        menus.appendChild(entry);
    }
    for (int i = 0; groups && i < m_toolbars.GetCount(); ++i) {
        CFxUIToolbarItem* item = m_toolbars.GetItem(i);
        CFxUIGroup* group = holder([item](CFxUIGroup* candidate) {
            CFxUIToolbarItemCollection* list = candidate->GetToolbars();
            return list && list->FindByUID(item->GetUID()) == item;
        });
        if (!group)
            continue;
        QDomElement entry = document.createElement(QStringLiteral("toolbar"));
        entry.setAttribute(QStringLiteral("group_id"), group->GetId().toQString());
        entry.setAttribute(QStringLiteral("uid"), item->GetUID().toQString());
        toolbars.appendChild(entry);
    }
    return true;
}
