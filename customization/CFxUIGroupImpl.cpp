#include "CFxUIGroupImpl.h"

#include "CFxProfileImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUIImpl.h"
#include "CFxUIIteratorImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxModelHelpers.h"
#include "FxXmlReader.h"

#include <QDomDocument>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace {

// The collections of the "group" element in the order they are written; the definitions follow
// last, the workspaces and the middle button come between.
const char* const kItemTags[] = {
    "menus",
    "toolbars",
    "context_menus",
    "double_click_actions",
    "shortcut_keys",
    "mouse_clicks",
    "mouse_shift_clicks",
    "mouse_ctrl_clicks",
    "mouse_ctrl_shift_clicks",
    "tablet_menus",
    "tablet_clicks",
    "tablet_shift_clicks",
    "tablet_ctrl_clicks",
    "tablet_ctrl_shift_clicks",
    "temp_override_keys",
};

// The collections a stream reader reads at once: they hold nearly all of a large file.
const char* const kStreamedTags[] = {"definitions", "menus", "context_menus"};

bool IsStreamed(const QString& tag) {
    return std::any_of(std::begin(kStreamedTags), std::end(kStreamedTags),
                       [&tag](const char* streamed) { return tag == QLatin1String(streamed); });
}

// "POP1" to "POP499" name the pull-down menus of a CUI file.
bool IsPullDownAlias(const CFxString& alias) {
    const QString text = alias.toQString();
    if (!text.startsWith(QLatin1String("POP")) || text.size() == 3)
        return false;
    const QString number = text.mid(3);
    for (const QChar digit : number) {
        if (!digit.isDigit() || digit.unicode() > '9')
            return false;
    }
    const int value = number.size() <= 3 ? number.toInt() : 0;
    return value >= 1 && value <= 499;
}

// The element of each button collection, mouse first, by modifier index.
const char* const kButtonTags[] = {
    "mouse_clicks",  "mouse_shift_clicks",  "mouse_ctrl_clicks",  "mouse_ctrl_shift_clicks",
    "tablet_clicks", "tablet_shift_clicks", "tablet_ctrl_clicks", "tablet_ctrl_shift_clicks",
};

int ButtonIndex(const QString& tag) {
    for (int i = 0; i < 8; ++i) {
        if (tag == QLatin1String(kButtonTags[i]))
            return i;
    }
    return -1;
}

} // namespace

CFxUIGroupImpl::CFxUIGroupImpl() {
    Construct();
}

CFxUIGroupImpl::CFxUIGroupImpl(const CFxString& name, const CFxString& fileName)
    : m_name(name), m_fileName(fileName) {
    Construct();
}

void CFxUIGroupImpl::Construct() {
    m_id = FxNewUid();
    m_definitions.SetItemGroup(this);
    m_toolbars.SetGroup(this);
    m_menus.SetGroup(this);
    m_menus.SetTopLevel(true);
    m_contextMenus.SetGroup(this);
    m_accelerators.SetGroup(this);
    m_tabletMenus.SetGroup(this);
    m_tempOverrideKeys.SetGroup(this);
    m_doubleClickActions.SetGroup(this);
    for (CFxUIButtonsCollectionImpl& buttons : m_buttons)
        buttons.SetGroup(this);
}

CFxUIButtonsCollectionImpl* CFxUIGroupImpl::Buttons(bool tablet, int modifier) {
    return modifier >= 0 && modifier < 4 ? &m_buttons[(tablet ? 4 : 0) + modifier] : nullptr;
}

CFxUIGroupImpl::~CFxUIGroupImpl() {
    WorkspaceMap workspaces;
    workspaces.swap(m_workspaces);
    for (const auto& entry : workspaces)
        delete entry.second;
    m_currentWorkspace = nullptr;
    FxReleaseUse(m_middleButtonDoubleClick);
    m_middleButtonDoubleClick = nullptr;
}

CFxUIIterator<CFxUIWorkspace>* CFxUIGroupImpl::GetWorkspaces() {
    return m_main ? new CFxUIIteratorImpl<CFxUIWorkspace, WorkspaceMap>(m_workspaces) : nullptr;
}

void CFxUIGroupImpl::SetMiddleButtonDoubleClick(CFxUIItemDefinition* definition) {
    if (m_middleButtonDoubleClick != definition)
        FxNoteModelChange();
    FxReleaseUse(m_middleButtonDoubleClick);
    FxAddUse(definition);
    m_middleButtonDoubleClick = definition;
}

bool CFxUIGroupImpl::AddWorkspace(CFxUIWorkspace* workspace) {
    auto* impl = dynamic_cast<CFxUIWorkspaceImpl*>(workspace);
    if (!m_main || !impl || m_workspaces.count(impl->GetName()))
        return false;
    m_workspaces.emplace(impl->GetName(), impl);
    FxNoteModelChange();
    return true;
}

bool CFxUIGroupImpl::RemoveWorkspace(CFxUIWorkspace* workspace) {
    const auto found = m_main && workspace ? m_workspaces.find(workspace->GetName()) : m_workspaces.end();
    if (found == m_workspaces.end())
        return false;
    m_workspaces.erase(found);
    FxNoteModelChange();
    return true;
}

CFxUIWorkspace* CFxUIGroupImpl::GetCurrentWorkspace() {
    return m_main ? m_currentWorkspace : nullptr;
}

void CFxUIGroupImpl::SetCurrentWorkspace(CFxUIWorkspace* workspace) {
    if (!m_main) {
        m_currentWorkspace = nullptr;
        return;
    }
    m_currentWorkspace = workspace;
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services && workspace ? services->GetProfileManager() : nullptr;
    if (auto* profile = dynamic_cast<CFxProfileImpl*>(profiles ? profiles->GetCurrentProfile() : nullptr))
        profile->SetCurrentWorkspace(workspace->GetName(), workspace->GetFileName());
}

CFxUIWorkspace* CFxUIGroupImpl::FindWorkspace(const CFxString& name) const {
    const auto found = m_main ? m_workspaces.find(name) : m_workspaces.end();
    return found == m_workspaces.end() ? nullptr : found->second;
}

void CFxUIGroupImpl::SetAlias(const CFxString& alias, CFxUIMenuItem* item) {
    m_aliases[alias] = item;
}

void CFxUIGroupImpl::ForgetAlias(const CFxString& alias, CFxUIMenuItem* item) {
    const auto found = m_aliases.find(alias);
    if (found != m_aliases.end() && found->second == item)
        m_aliases.erase(found);
}

CFxUIMenuItem* CFxUIGroupImpl::FindAliasValue(const CFxString& text) {
    const QString whole = text.toQString();
    const int dot = whole.lastIndexOf(QLatin1Char('.'));
    const auto found = m_aliases.find(dot < 0 ? text : CFxString(whole.mid(dot + 1)));
    return found == m_aliases.end() ? nullptr : found->second;
}

bool CFxUIGroupImpl::WriteGroupElement(QDomElement& parent) const {
    QDomDocument document = parent.ownerDocument();
    QDomElement group = document.createElement(QStringLiteral("group"));
    parent.appendChild(group);
    group.setAttribute(QStringLiteral("name"), m_name.toQString());
    group.setAttribute(QStringLiteral("id"), m_id.toQString());
    for (const char* tag : kItemTags) {
        QDomElement child = document.createElement(QString::fromLatin1(tag));
        group.appendChild(child);
        const QString name = child.tagName();
        if (name == QLatin1String("menus"))
            m_menus.WriteXml(child);
        else if (name == QLatin1String("toolbars"))
            const_cast<CFxUIToolbarItemCollectionImpl&>(m_toolbars).WriteXml(child, true);
        else if (name == QLatin1String("context_menus"))
            m_contextMenus.WriteXml(child);
        else if (name == QLatin1String("shortcut_keys"))
            m_accelerators.WriteXml(child);
        else if (name == QLatin1String("tablet_menus"))
            m_tabletMenus.WriteXml(child);
        else if (name == QLatin1String("temp_override_keys"))
            m_tempOverrideKeys.WriteXml(child);
        else if (name == QLatin1String("double_click_actions"))
            m_doubleClickActions.WriteXml(child);
        else if (ButtonIndex(name) >= 0)
            m_buttons[ButtonIndex(name)].WriteXml(child);
    }
    if (!m_workspaces.empty()) {
        QDomElement workspaces = document.createElement(QStringLiteral("workspaces"));
        group.appendChild(workspaces);
        for (const auto& entry : m_workspaces)
            entry.second->WriteXml(workspaces);
    }
    QDomElement middle = document.createElement(QStringLiteral("middle_button_double_click_action"));
    group.appendChild(middle);
    middle.setAttribute(QStringLiteral("id"), m_middleButtonDoubleClick
                                                  ? m_middleButtonDoubleClick->GetId().toQString()
                                                  : QString());
    // The definition writer only reads the collection; its signature is not const.
    const_cast<CFxUIItemDefinitionCollectionImpl&>(m_definitions).WriteXml(group);
    return true;
}

bool CFxUIGroupImpl::ReadCollection(const QString& tag, const QDomElement& element) {
    if (tag == QLatin1String("definitions"))
        return m_definitions.ReadXml(element);
    if (tag == QLatin1String("menus"))
        return m_menus.ReadXml(element, this);
    if (tag == QLatin1String("toolbars"))
        return m_toolbars.ReadXml(element, this, true);
    if (tag == QLatin1String("context_menus"))
        return m_contextMenus.ReadXml(element, this);
    if (tag == QLatin1String("shortcut_keys"))
        return m_accelerators.ReadXml(element, this);
    if (tag == QLatin1String("tablet_menus"))
        return m_tabletMenus.ReadXml(element, this);
    if (tag == QLatin1String("temp_override_keys"))
        return m_tempOverrideKeys.ReadXml(element);
    if (tag == QLatin1String("double_click_actions"))
        return m_doubleClickActions.ReadXml(element, this);
    if (ButtonIndex(tag) >= 0)
        return m_buttons[ButtonIndex(tag)].ReadXml(element, this);
    return true;
}

bool CFxUIGroupImpl::ReadGroupElement(const QDomElement& element) {
    return ReadSections(element, false);
}

bool CFxUIGroupImpl::ReadSections(const QDomElement& element, bool streamed) {
    const QString id = element.attribute(QStringLiteral("id"));
    if (!id.isEmpty())
        m_id = CFxString(id);
    // Each section is the first element of its name below the group: all found in one walk.
    const QHash<QString, QDomElement> first = FxFirstBelowByName(element);
    const auto below = [&first](const char* tag) { return first.value(QString::fromLatin1(tag)); };
    bool ok = streamed || ReadCollection(QStringLiteral("definitions"), below("definitions"));
    for (const char* tag : kItemTags) {
        if (!ok)
            break;
        if (!streamed || !IsStreamed(QString::fromLatin1(tag)))
            ok = ReadCollection(QString::fromLatin1(tag), below(tag));
    }
    const QDomElement middle = below("middle_button_double_click_action");
    SetMiddleButtonDoubleClick(FxFindDefinition(this, middle.attribute(QStringLiteral("id"))));
    ReadWorkspaces(below("workspaces"), ok);
    return ok;
}

void CFxUIGroupImpl::ReadGroupStart(FxXmlReader& reader, QDomDocument& rest) {
    QDomElement element = rest.createElement(QStringLiteral("group"));
    rest.appendChild(element);
    element.setAttribute(QStringLiteral("id"), reader.attributes().value(QLatin1String("id")).toString());
    FxMenuDefinitionRefs refs;
    // The first element of each large collection is read at once, a repeated one not at all.
    std::set<QString> read;
    while (reader.readNextStartElement()) {
        const QString tag = reader.name().toString();
        if (!IsStreamed(tag)) {
            element.appendChild(FxReadDomElement(reader, rest));
        } else if (!read.insert(tag).second) {
            reader.skipCurrentElement();
        } else if (tag == QLatin1String("definitions")) {
            m_definitions.ReadXml(reader);
        } else {
            (tag == QLatin1String("menus") ? m_menus : m_contextMenus).ReadXml(reader, this, refs);
        }
    }
    // The definitions come after the menus in the file.
    for (const FxMenuDefinitionRef& ref : refs) {
        CFxUIItemDefinition* definition = m_definitions.FindId(ref.id);
        if (ref.entriesBelow)
            ref.item->HoldUseForEntry(definition);
        else
            ref.item->ResolveDefinition(definition, ref.nameFromDefinition);
    }
}

bool CFxUIGroupImpl::ReadGroupRest(const QDomDocument& rest) {
    return ReadSections(rest.documentElement(), true);
}

void CFxUIGroupImpl::ReadWorkspaces(const QDomElement& element, bool& ok) {
    auto* ui = dynamic_cast<CFxUIImpl*>(FxUIManager());
    for (QDomElement child = FxFirstChild(element, "workspace"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("workspace"))) {
        CFxUIWorkspace* made = ui ? ui->CreateWorkspace(CFxString(), CFxString()) : nullptr;
        auto* workspace = made ? dynamic_cast<CFxUIWorkspaceImpl*>(made)
                               : new CFxUIWorkspaceImpl(ui, CFxString(), CFxString());
        if (ok)
            ok = workspace->ReadXml(child, this);
        if (!AddWorkspace(workspace))
            delete workspace;
    }
}

bool CFxUIGroupImpl::LoadGroupFile(const CFxString& path) {
    QDomDocument document;
    return FxReadCustomizationXml(path.toQString(), document) && ReadGroupElement(document.documentElement());
}

bool CFxUIGroupImpl::ImportCuiGroup(const QDomElement& element) {
    m_definitions.ImportCui(FxFirstBelow(element, "MacroGroup"));
    const QDomNodeList roots = element.elementsByTagName(QStringLiteral("MenuRoot"));
    for (int i = 0; i < roots.count(); ++i) {
        const QDomElement root = roots.at(i).toElement();
        m_accelerators.ImportCui(FxFirstBelow(root, "AcceleratorRoot"), this);
        m_tempOverrideKeys.ImportCui(FxFirstBelow(root, "OverrideRoot"), this);
        ImportButtonGroups(FxFirstBelow(root, "MouseButtonRoot"), false);
        ImportButtonGroups(FxFirstBelow(root, "DigitizerButtonRoot"), true);
        ImportPopMenus(FxFirstBelow(root, "PopMenuRoot"));
        ImportToolbars(FxFirstBelow(root, "ToolbarRoot"));
        m_tabletMenus.ImportCui(FxFirstBelow(root, "TabletMenuRoot"), this);
        m_doubleClickActions.ImportCui(FxFirstBelow(root, "DoubleClickRoot"), this);
    }
    return true;
}

void CFxUIGroupImpl::ImportButtonGroups(const QDomElement& root, bool tablet) {
    if (root.isNull())
        return;
    const QDomNodeList groups = root.elementsByTagName(QStringLiteral("ButtonGroup"));
    for (int modifier = 0; modifier < 4; ++modifier)
        Buttons(tablet, modifier)->ImportCui(groups.at(modifier).toElement(), this);
}

void CFxUIGroupImpl::ImportToolbars(const QDomElement& root) {
    for (QDomElement child = FxFirstChild(root, "Toolbar"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Toolbar"))) {
        auto* toolbar = new CFxUIToolbarItemImpl();
        toolbar->ImportCui(child, this);
        if (!m_toolbars.Add(toolbar))
            delete toolbar;
    }
}

void CFxUIGroupImpl::ImportPopMenus(const QDomElement& root) {
    CFxUIMenuItemCollectionImpl pool;
    pool.SetGroup(this);
    CFxUI* ui = FxUIManager();
    for (QDomElement child = FxFirstChild(root, "PopMenu"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("PopMenu"))) {
        CFxUIMenuItem* made = ui ? ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString()) : nullptr;
        auto* menu = dynamic_cast<CFxUIMenuItemImpl*>(made);
        if (!menu) {
            delete made;
            menu = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
        }
        menu->ImportCuiPopMenu(child, this);
        const std::vector<CFxString> aliases = menu->GetAliases();
        if (aliases.empty())
            pool.Add(menu);
        else if (std::any_of(aliases.begin(), aliases.end(), IsPullDownAlias))
            m_menus.Add(menu);
        else
            m_contextMenus.Add(menu);
    }
    for (CFxUIMenuItemCollectionImpl* menus : {&m_contextMenus, &m_menus}) {
        for (int i = 0; i < menus->GetCount(); ++i) {
            if (auto* menu = dynamic_cast<CFxUIMenuItemImpl*>(menus->GetItem(i)))
                menu->ResolvePopMenuRefs(pool);
        }
    }
}
