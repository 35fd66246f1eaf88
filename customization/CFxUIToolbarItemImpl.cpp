/*
 * Implements a toolbar or toolbar button as a model item and connects it to its Qt widget, the
 * Tool Matrix and the customization XML. ReadXml and the CUI importers fill the item, resolving
 * definition ids within a group, and SetGroup later ties the item and its sub-items to that group.
 * The alias, built from group id and UID, is the key to the main-window widget, while the Tool
 * Matrix is addressed by UID alone. SetDefinition is the one place where the use of a definition
 * is taken and released, so changes of definition must go through it. Most widget work is skipped
 * while there is no main window.
 */
#include "CFxUIToolbarItemImpl.h"

#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxSystemServices.h"
#include "CFxToolBarImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "FxMatrixToolbarEntries.h"
#include "FxShellAccess.h"

#include <QAction>
#include <QDomElement>
#include <QMainWindow>
#include <QWidgetAction>

namespace {

using FxShell::AnyDrawingOpen;
using FxShell::Frame;
using FxShell::MainWindow;
using FxShell::Matrix;
using FxShell::UI;

const QString kToolbarTag = QStringLiteral("toolbar");

// A decimal attribute; missing or not a number gives 0.
int IntAttribute(const QDomElement& element, const char* name) {
    return element.attribute(QLatin1String(name)).toInt(nullptr, 10);
}

CFxString TextAttribute(const QDomElement& element, const char* name) {
    return CFxString(element.attribute(QLatin1String(name)));
}

// The name of a CUI node without its namespace prefix.
QString LocalName(const QDomNode& node) {
    // Qt leaves localName empty for nodes parsed without namespace processing; nodeName then
    // stands in for it.
    const QString local = node.localName();
    return local.isEmpty() ? node.nodeName() : local;
}

// The first element below element (at any depth) with that local name.
QDomElement FirstDescendant(const QDomElement& element, const QString& name) {
    // Depth first: the whole subtree of one child is searched before its next sibling, so a deeply
    // nested match in the first child beats a direct match in the second.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (LocalName(child) == name)
            return child;
        const QDomElement deeper = FirstDescendant(child, name);
        if (!deeper.isNull())
            return deeper;
    }
    return QDomElement();
}

CFxUIItemDefinition* FindInGroup(CFxUIGroup* group, const CFxString& id) {
    // A null group, a group without definitions and an empty id all give null, which callers treat
    // as an unresolved reference.
    CFxUIItemDefinitionCollection* definitions = group ? group->GetItemDefinitions() : nullptr;
    return definitions && !id.isEmpty() ? definitions->Find(id) : nullptr;
}

} // namespace

// The sub-item list owns its items but is not top-level, so buttons get no generated UIDs and
// removing one does not touch the workspaces. Its group stays null until SetGroup.
CFxUIToolbarItemImpl::CFxUIToolbarItemImpl(int type) : m_subItems(true, nullptr, false), m_type(type) {}

CFxUIToolbarItemImpl::~CFxUIToolbarItemImpl() {
    if (!MainWindow())
        return;
    // The alias and UID are still needed here to find what belongs to the item. The widget, its
    // map entry and the Tool Matrix entry all go, so none of them outlives the item.
    if (CFxToolBarImpl* toolbar = FindToolbar()) {
        toolbar->hide();
        MainWindow()->removeToolBar(toolbar);
        delete toolbar;
    }
    CFxUI* ui = UI();
    if (CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr)
        widgets->erase(this);
    if (CFxMatrixToolbar* matrix = Matrix())
        matrix->RemoveToolbar(m_uid);
}

void CFxUIToolbarItemImpl::SetDefinition(CFxUIItemDefinition* definition) {
    if (m_definition != definition)
        FxNoteModelChange();
    // The new use is taken before the old one is released. When the same definition is set again,
    // its uses go from 1 to 2 and back to 1; in the other order they would touch 0 in between.
    if (auto* added = dynamic_cast<CFxUIItemDefinitionImpl*>(definition))
        added->AddUse();
    if (auto* released = dynamic_cast<CFxUIItemDefinitionImpl*>(m_definition))
        released->ReleaseUse();
    m_definition = definition;
    // A definition of another group is replaced by the item group's own; that moves the use.
    CFxUIItemDefinition* adopted = AdoptDefinition(m_definition, GetItemGroup());
    // The member already holds the foreign definition, so this second call releases that use and
    // takes one of the adopted definition. The recursion ends once AdoptDefinition returns the
    // definition it was given.
    if (adopted != m_definition)
        SetDefinition(adopted);
}

void CFxUIToolbarItemImpl::SetDefinitionRef(const CFxString& reference) {
    // Clearing the reference does not change the type back, so a flyout stays a flyout.
    if (!reference.isEmpty())
        FxKeepValue(m_type, int(kFlyout));
    FxKeepValue(m_definitionRef, reference);
}

// There is no separator flag or type: an item counts as one when it has no definition, no name and
// no flyout reference.
bool CFxUIToolbarItemImpl::IsSeparator() const {
    return !m_definition && m_name.isEmpty() && m_definitionRef.isEmpty();
}

void CFxUIToolbarItemImpl::MakeSeparator() {
    SetDefinition(nullptr);
    FxKeepValue(m_name, CFxString());
}

// The item's group must be set first, because SetDefinition adopts into GetItemGroup(). With group
// id MAIN and UID TB1 the alias becomes MAIN_TB1; without a group or a UID the old alias stays.
void CFxUIToolbarItemImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    m_subItems.SetGroup(group);
    if (group && !m_uid.isEmpty())
        m_alias = group->GetId() + CFxString(u"_") + m_uid;
    if (CFxUIItemDefinition* adopted = AdoptDefinition(m_definition, group); adopted != m_definition)
        SetDefinition(adopted);
}

CFxToolBarImpl* CFxUIToolbarItemImpl::FindToolbar() const {
    QMainWindow* window = MainWindow();
    // An empty alias is turned away here, since findChild can take a null name as matching any
    // toolbar.
    if (!window || m_alias.isEmpty())
        return nullptr;
    // The lookup goes by Qt object name, so the widget must carry the item's current alias as its
    // name.
    return window->findChild<CFxToolBarImpl*>(m_alias.toQString());
}

void CFxUIToolbarItemImpl::SetVisible(bool visible) {
    if (!MainWindow())
        return;
    // The state is kept even when the toolbar's widget does not exist yet; in that case nothing is
    // shown and no listener is told.
    m_visible = visible;
    CFxToolBarImpl* toolbar = FindToolbar();
    if (!toolbar)
        return;
    CFxMatrixToolbar* matrix = Matrix();
    if (!matrix || !m_inMatrix) {
        toolbar->setVisible(visible);
    } else {
        // The toolbar lives in the Tool Matrix: the matrix entry shows, the main-window widget hides.
        if (matrix->FindToolbar(m_uid)) {
            // An entry that already exists is only switched.
            matrix->ShowToolbar(m_uid, visible);
        } else if (visible) {
            // The first showing adds the entry at the stored index. Hiding a toolbar that has no
            // entry adds nothing.
            matrix->AddToolbar(this, m_matrixIndex);
            m_visibleInMatrix = true;
        }
        toolbar->toggleViewAction()->setChecked(visible);
        if (visible)
            toolbar->hide();
        // Without a drawing the workspace and the listeners are not concerned.
        if (!AnyDrawingOpen())
            return;
        UpdateWorkspace(visible);
    }
    if (auto* ui = dynamic_cast<CFxUIImpl*>(UI()))
        ui->NotifyToolbarVisibilityChanged(this, visible);
}

// Keeps two records in step: the current workspace's list of shown toolbars and the map from item
// to widget. Either may be missing and is then skipped without affecting the other.
void CFxUIToolbarItemImpl::UpdateWorkspace(bool visible) {
    CFxUI* ui = UI();
    CFxUIToolbarItemCollection* current = ui ? ui->GetCurrentToolbars() : nullptr;
    CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr;
    if (visible) {
        if (current)
            current->Add(this);
        if (widgets)
            (*widgets)[this] = FindToolbar();
    } else {
        if (current)
            current->Remove(this);
        if (widgets)
            widgets->erase(this);
    }
}

void CFxUIToolbarItemImpl::SetMovable(bool movable) {
    if (!MainWindow())
        return;
    FxKeepValue(m_movable, movable);
    if (CFxToolBarImpl* toolbar = FindToolbar())
        toolbar->setMovable(movable);
}

void CFxUIToolbarItemImpl::RefreshMatrix() {
    CFxMatrixToolbar* matrix = MainWindow() ? Matrix() : nullptr;
    if (matrix && m_inMatrix)
        matrix->SyncToolbar(m_uid);
}

// True means the item was in the Tool Matrix when called, not that it has left: while the toolbar
// host is visible the entry stays and the result is still true.
bool CFxUIToolbarItemImpl::DetachFromMatrix() {
    CFxMatrixToolbar* matrix = MainWindow() ? Matrix() : nullptr;
    if (!matrix || !m_inMatrix)
        return false;
    if (!matrix->IsToolbarHostVisible()) {
        m_inMatrix = false;
        matrix->RemoveToolbar(m_uid);
    }
    return true;
}

QAction* CFxUIToolbarItemImpl::UpdateActionIcon(bool large) {
    // The control may also be a widget, or may have been deleted, which clears the QPointer; both
    // give null here.
    auto* action = qobject_cast<QAction*>(m_control.data());
    if (m_type != kCommand || !action)
        return nullptr;
    // A widget action (a special control) carries the definition it was made for.
    CFxUIItemDefinition* definition = m_definition;
    if (qobject_cast<QWidgetAction*>(action)) {
        // The action's data holds the definition's address as an integer, so the definition must
        // outlive the action. An action without data gives 0, a null pointer, and keeps its icon
        // and texts.
        definition = reinterpret_cast<CFxUIItemDefinition*>(action->data().toULongLong());
    }
    if (definition) {
        // Large icons show even when the definition has none; small ones fall back to large.
        const QIcon small = definition->GetSmallIcon();
        // A request for small icons gets the small one if there is one, else the large one; a
        // request for large icons never falls back to small.
        action->setIcon(large || small.isNull() ? definition->GetLargeIcon() : small);
        action->setToolTip(definition->GetName().toQString());
        action->setStatusTip(definition->GetDescription().toQString());
    }
    return action;
}

// The item's name serves as the tooltip only until UpdateActionIcon puts the definition's name in
// its place.
void CFxUIToolbarItemImpl::SetAction(QAction* action) {
    m_control = action;
    if (action && !m_name.isEmpty())
        action->setToolTip(m_name.toQString());
}

void CFxUIToolbarItemImpl::ReadMatrixEntry() {
    FxMatrixToolbarEntry entry;
    // The current index and visibility go in as starting values, so whatever the profile lookup
    // leaves untouched keeps its value.
    entry.index = m_matrixIndex;
    entry.visible = m_visibleInMatrix;
    m_inMatrix = ReadMatrixToolbarEntry(m_uid, entry);
    m_expandedInMatrix = entry.expanded;
    m_matrixIndex = entry.index;
    m_visibleInMatrix = entry.visible;
}

void CFxUIToolbarItemImpl::WriteMatrixEntry() {
    if (m_inMatrix) {
        CFxMatrixToolbar* matrix = MainWindow() ? Matrix() : nullptr;
        // The position is taken from the live matrix, where the toolbar may have moved since it
        // was read; without a matrix it becomes -1.
        m_matrixIndex = matrix ? matrix->FindToolbarIndex(m_uid) : -1;
    }
    WriteMatrixToolbarEntry(m_uid, m_inMatrix, m_expandedInMatrix, m_visibleInMatrix);
}

bool CFxUIToolbarItemImpl::ReadXml(const QDomElement& element, CFxUIGroup* group, bool topLevel) {
    m_uid = TextAttribute(element, "UID");
    const CFxString reference = TextAttribute(element, "definition_ref");
    // An id found in the group gives a definition. One that is not found is kept as text by
    // SetDefinitionRef below, which also makes the item a flyout, so the type has to be reset to
    // kCommand before that.
    SetDefinition(FindInGroup(group, reference));
    m_type = kCommand;
    if (!m_definition && !reference.isEmpty())
        SetDefinitionRef(reference);
    SetName(TextAttribute(element, "name"));
    if (topLevel && group)
        m_alias = group->GetId() + CFxString(u"_") + m_uid;
    m_subItems.ReadXml(element, group, false);
    // Read after the reference, so an explicit type wins over the one derived from it: an
    // unresolved reference gives kFlyout, but with type="3" the item ends up as 3.
    if (element.hasAttribute(QStringLiteral("type")))
        m_type = IntAttribute(element, "type");
    if (topLevel) {
        // The two flags treat a missing attribute differently: on_by_default needs an exact "true"
        // and is otherwise false, while movable is true unless it says "false".
        m_onByDefault = element.attribute(QStringLiteral("on_by_default")) == QLatin1String("true");
        m_movable = element.attribute(QStringLiteral("movable")) != QLatin1String("false");
        // Needs the UID read above, because the profile entry is looked up by it.
        ReadMatrixEntry();
        m_orientation = IntAttribute(element, "orientation");
        m_defX = IntAttribute(element, "def_x_location");
        m_defY = IntAttribute(element, "def_y_location");
        m_rows = IntAttribute(element, "rows");
        m_dockRow = IntAttribute(element, "dock_row");
        m_dockColumn = IntAttribute(element, "dock_column");
    }
    // Unlike the other flags, this one ignores case, so "TRUE" also marks the item obsolete.
    SetItemObsolete(
        element.hasAttribute(QStringLiteral("obsolete")) &&
        element.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
            0);
    return true;
}

bool CFxUIToolbarItemImpl::WriteXml(QDomElement& parent, bool topLevel) {
    QDomElement element = parent.ownerDocument().createElement(kToolbarTag);
    parent.appendChild(element);
    if (!m_uid.isEmpty())
        element.setAttribute(QStringLiteral("UID"), m_uid.toQString());
    element.setAttribute(QStringLiteral("name"), m_name.toQString());
    // An unresolved reference is written back as it was read, so saving does not lose it when its
    // definition was not found.
    element.setAttribute(QStringLiteral("definition_ref"),
                         (m_definition ? m_definition->GetId() : m_definitionRef).toQString());
    if (m_type != 0)
        element.setAttribute(QStringLiteral("type"), QString::number(m_type));
    if (topLevel) {
        const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
        element.setAttribute(QStringLiteral("on_by_default"), flag(m_onByDefault));
        element.setAttribute(QStringLiteral("movable"), flag(m_movable));
        // This goes to the profile and not into the element, so saving a toolbar updates both
        // places.
        WriteMatrixEntry();
        element.setAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
        element.setAttribute(QStringLiteral("def_x_location"), QString::number(m_defX));
        element.setAttribute(QStringLiteral("def_y_location"), QString::number(m_defY));
        element.setAttribute(QStringLiteral("rows"), QString::number(m_rows));
        element.setAttribute(QStringLiteral("dock_row"), QString::number(m_dockRow));
        element.setAttribute(QStringLiteral("dock_column"), QString::number(m_dockColumn));
    }
    if (IsItemObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    // Sub-items are written with topLevel false: they carry no placement attributes and store no
    // Tool Matrix entry.
    m_subItems.WriteXml(element, false);
    return true;
}

bool CFxUIToolbarItemImpl::ImportCui(const QDomElement& element, CFxUIGroup* group) {
    m_uid = TextAttribute(element, "UID");
    // Only the exact word "show" makes the toolbar visible; a missing attribute or another value
    // leaves it hidden.
    m_visible = element.attribute(QStringLiteral("ToolbarVisible")) == QLatin1String("show");
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = LocalName(child);
        if (name == QLatin1String("Alias")) {
            m_aliases.push_back(CFxString(child.text()));
        } else if (name == QLatin1String("Name")) {
            SetName(CFxString(child.text()));
        } else if (name == QLatin1String("ToolbarButton")) {
            auto* button = new CFxUIToolbarItemImpl(kCommand);
            // The list owns the button only once Add accepts it. A button that was not accepted is
            // unknown to any list and is deleted here directly.
            if (!button->ImportCuiButton(child, group) || !m_subItems.Add(button))
                delete button;
        }
    }
    // Built after the loop from the UID alone, so the Alias elements do not affect it; they are
    // only collected in m_aliases. Without a group the alias starts with the underscore.
    m_alias = (group ? group->GetId() : CFxString()) + CFxString(u"_") + m_uid;
    return false;
}

bool CFxUIToolbarItemImpl::ImportCuiButton(const QDomElement& element, CFxUIGroup* group) {
    m_uid = TextAttribute(element, "UID");
    // A separator needs no macro, so it is accepted before the lookup that would reject it.
    if (element.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
        MakeSeparator();
        return true;
    }
    SetName(CFxString(FirstDescendant(element, QStringLiteral("Name")).text()));
    const QDomElement macro = FirstDescendant(element, QStringLiteral("MacroRef"));
    CFxUIItemDefinition* definition = FindInGroup(group, TextAttribute(macro, "MenuMacroID"));
    // Rejecting before SetDefinition means a button that is turned down holds no use of a
    // definition.
    if (!definition)
        return false;
    SetDefinition(definition);
    return true;
}

CFxUIRuntimeToolbarItemImpl::CFxUIRuntimeToolbarItemImpl() : CFxUIToolbarItemImpl(kCommand) {
    CFxUI* ui = UI();
    const CFxString id = ui ? ui->CreateUid() : CFxString();
    // The definition is made without a group. If the UI manager is missing or returns none, one is
    // created directly, so the item always starts with a definition.
    m_ownDefinition = ui ? ui->CreateItemDefinition(id, nullptr) : nullptr;
    if (!m_ownDefinition)
        m_ownDefinition = new CFxUIItemDefinitionImpl(id, nullptr);
    SetDefinition(m_ownDefinition);
}

CFxUIRuntimeToolbarItemImpl::~CFxUIRuntimeToolbarItemImpl() {
    // The use must be released while the definition still exists, so this comes before the delete
    // below.
    SetDefinition(nullptr);
    CFxUI* ui = UI();
    // The definition made in the constructor is deleted, not the item's current one, since
    // SetDefinition may have put another in its place.
    if (ui)
        ui->DeleteItemDefinition(m_ownDefinition);
    else
        delete m_ownDefinition;
}
