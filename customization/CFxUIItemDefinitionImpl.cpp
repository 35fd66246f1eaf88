#include "CFxUIItemDefinitionImpl.h"

#include "CFxCommandContext.h"
#include "CFxCommandWindow.h"
#include "CFxComponentControl.h"
#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDeferredIconEngine.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHistoryStack.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxPreferences.h"
#include "CFxQtCurrentRecordComboBoxes.h"
#include "CFxQtLineTypeComboBox.h"
#include "CFxQtPlotStylePropertiesComboBox.h"
#include "CFxQtStandardLineWeightCombobox.h"
#include "CFxRefEditSettings.h"
#include "CFxSystemServices.h"
#include "CFxUndoRedoControl.h"
#include "FxSheetCommand.h"
#include "FxIconFolderScope.h"
#include "FxModelHelpers.h"
#include "FxSupportLocations.h"
#include "FxXmlReader.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QDomElement>
#include <QFileInfo>

namespace {

// The commands that run while no drawing is open.
const char* const kNoDocumentIds[] = {"ID_OPEN",    "ID_NEW",   "ID_RNEW", "ID_RECOVER",  "ID_HELP",
                                      "ID_TOOLBAR", "ID_ABOUT", "ID_QUIT", "ID_REPORTBUG"};

const char* const kRepeatId = "action_Repeat";

// The file of a candidate path, or an empty text when none exists there.
QString Existing(const QString& path) {
    return !path.isEmpty() && FxIconFolderScope::IsFile(path) ? path : QString();
}

QString InFolder(const CFxString& folder, const QString& name) {
    return QDir::cleanPath(folder.toQString() + QDir::separator() + name);
}

// The first element of that name anywhere below the element, or a null element.
QDomElement FirstBelow(const QDomElement& element, const char* name) {
    const QDomNodeList found = element.elementsByTagName(QString::fromLatin1(name));
    return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

} // namespace

CFxUIItemDefinitionImpl::CFxUIItemDefinitionImpl(const CFxString& id, CFxUIContext* context)
    : m_id(id), m_context(context) {}

CFxUIItemDefinitionImpl::CFxUIItemDefinitionImpl(const CFxUIItemDefinitionImpl& other)
    : CFxUIItemDefinition(other), CFxUIItem(other), m_id(other.m_id), m_name(other.m_name),
      m_context(other.m_context), m_command(other.m_command), m_description(other.m_description),
      m_icons(other.m_icons ? std::make_unique<Icons>(*other.m_icons) : nullptr),
      m_useCount(other.m_useCount) {}

CFxUIItemDefinitionImpl::Icons& CFxUIItemDefinitionImpl::EditIcons() {
    if (!m_icons)
        m_icons = std::make_unique<Icons>();
    return *m_icons;
}

void CFxUIItemDefinitionImpl::SetCommand(const CFxString& command) {
    CFxString trimmed = command;
    trimmed.trimRight();
    FxKeepValue(m_command, trimmed);
}

// The icon of one size, or the other size's where it has none or its file shows nothing. The files
// are read when the icon is first drawn, so the choice between two files is made then too.
QIcon CFxUIItemDefinitionImpl::IconOrOther(const QIcon& icon, const QIcon& other) {
    if (!FxHasIcon(icon))
        return other;
    if (!FxHasIcon(other) || icon.cacheKey() == other.cacheKey())
        return icon;
    return FxDeferredIcon([icon, other] { return FxIsIconNull(icon) ? other : icon; });
}

QIcon CFxUIItemDefinitionImpl::GetSmallIcon() const {
    if (!m_icons)
        return QIcon();
    return IconOrOther(m_icons->small, m_icons->large);
}

QIcon CFxUIItemDefinitionImpl::GetLargeIcon() const {
    if (!m_icons)
        return QIcon();
    return IconOrOther(m_icons->large, m_icons->small);
}

CFxString CFxUIItemDefinitionImpl::GetSmallIconName(CFxString& folder) const {
    folder = m_icons ? m_icons->folder : CFxString();
    return m_icons ? m_icons->smallName : CFxString();
}

CFxString CFxUIItemDefinitionImpl::GetLargeIconName(CFxString& folder) const {
    folder = m_icons ? m_icons->folder : CFxString();
    return m_icons ? m_icons->largeName : CFxString();
}

void CFxUIItemDefinitionImpl::SetSmallIcon(const CFxString& name, const CFxString& folder) {
    SetIcon(name, folder, &Icons::small, &Icons::smallName);
}

void CFxUIItemDefinitionImpl::SetLargeIcon(const CFxString& name, const CFxString& folder) {
    SetIcon(name, folder, &Icons::large, &Icons::largeName);
}

// A change of the folder or of the stored name counts as a change of the model.
void CFxUIItemDefinitionImpl::SetIcon(const CFxString& name, const CFxString& folder, QIcon Icons::*icon,
                                      CFxString Icons::*storedName) {
    Icons& icons = EditIcons();
    const CFxString oldFolder = icons.folder;
    const CFxString oldName = icons.*storedName;
    icons.folder = folder;
    const QString found = FindIcon(name, icons.*storedName);
    // The large and the small icon are most often one file: it is read and parsed once, and both
    // share the icon. The file is read when the icon is first drawn: most icons of a customization
    // belong to menus and toolbars that are not shown at start-up.
    const bool large = icon == &Icons::large;
    const QIcon& other = large ? icons.small : icons.large;
    const CFxString& otherName = large ? icons.smallName : icons.largeName;
    if (!found.isEmpty())
        icons.*icon = FxHasIcon(other) && otherName.toQString() == found ? other : FxDeferredFileIcon(found);
    if (icons.folder != oldFolder || icons.*storedName != oldName)
        FxNoteModelChange();
}

// Looks at the name itself, the custom icon folder, the support paths in order and last the
// folder of the group's customization file.
QString CFxUIItemDefinitionImpl::FindIcon(const CFxString& name, CFxString& storedName) const {
    storedName = name;
    if (name.isEmpty())
        return QString();
    const QString plain = name.toQString();
    if (!Existing(plain).isEmpty())
        return plain;
    QString found = Existing(InFolder(FxCustomIconFolder(), plain));
    for (const CFxString& folder : FxSupportPaths()) {
        if (!found.isEmpty())
            break;
        found = Existing(InFolder(folder, plain));
    }
    if (found.isEmpty()) {
        // A quoted name is taken as it is; otherwise a short-name "~" is dropped and the name is
        // looked for beside the group's file. Without a group the name is not looked for further.
        QString rest = plain;
        if (rest.contains(QLatin1Char('"'))) {
            found = Existing(rest.remove(QLatin1Char('"')));
        } else if (CFxUIGroup* group = GetGroup()) {
            rest.remove(QLatin1Char('~'));
            const QString folder = QFileInfo(group->GetFileName().toQString()).absolutePath();
            found = Existing(QFileInfo(folder + QDir::separator() + rest).filePath());
        }
    }
    if (!found.isEmpty())
        storedName = CFxString(found);
    return found;
}

bool CFxUIItemDefinitionImpl::RequiresDocument(const CFxString& id) {
    for (const char* free : kNoDocumentIds) {
        if (id.compareA(free) == 0)
            return false;
    }
    return true;
}

bool CFxUIItemDefinitionImpl::RequiresDocument() const {
    return RequiresDocument(m_id);
}

template <class Value> bool CFxUIItemDefinitionImpl::ReadValues(Value text) {
    m_id = text("id");
    m_name = text("name");
    m_command = text("command");
    m_command.trimRight();
    const CFxString folder = text("iconRecource");
    const CFxString large = text("iconName");
    const CFxString small = text("smallIconName");
    // A definition without icons, as most of a large menu file are, keeps none.
    m_icons.reset();
    if (!folder.isEmpty() || !large.isEmpty() || !small.isEmpty()) {
        SetLargeIcon(large, folder);
        SetSmallIcon(small, folder);
    }
    m_description = text("description");
    SetObsolete(text("obsolete").equalNoCase(CFxString("true")));
    return true;
}

bool CFxUIItemDefinitionImpl::ReadXml(const QDomElement& element) {
    return ReadValues(
        [&element](const char* name) { return CFxString(element.attribute(QString::fromLatin1(name))); });
}

bool CFxUIItemDefinitionImpl::ReadXml(const FxXmlAttributes& attributes) {
    return ReadValues([&attributes](const char* name) { return FxAttributeText(attributes, name); });
}

bool CFxUIItemDefinitionImpl::WriteXml(QDomElement& parent) {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("definition"));
    parent.appendChild(element);
    // The repeat action takes its command from the command history, never from the file.
    static const CFxString kRepeat(kRepeatId);
    if (m_id == kRepeat)
        m_command.empty();
    // An empty icon or description is left out (optional): the reader takes a missing attribute
    // as empty, and a large converted menu file stays near the size of its source.
    // The names are made once: a large file writes many definitions.
    static const CFxString kNone;
    static const QString kNames[] = {
        QStringLiteral("id"),           QStringLiteral("name"),     QStringLiteral("command"),
        QStringLiteral("iconRecource"), QStringLiteral("iconName"), QStringLiteral("smallIconName"),
        QStringLiteral("description"),
    };
    const struct {
        const QString& name;
        const CFxString* value;
        bool optional;
    } attributes[] = {
        {kNames[0], &m_id, false},
        {kNames[1], &m_name, false},
        {kNames[2], &m_command, false},
        {kNames[3], m_icons ? &m_icons->folder : &kNone, true},
        {kNames[4], m_icons ? &m_icons->largeName : &kNone, true},
        {kNames[5], m_icons ? &m_icons->smallName : &kNone, true},
        {kNames[6], &m_description, true},
    };
    for (const auto& attribute : attributes) {
        if (!attribute.optional || !attribute.value->isEmpty())
            element.setAttribute(attribute.name, attribute.value->toQString());
    }
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUIItemDefinitionImpl::ImportCui(const QDomElement& element) {
    const QDomElement macro = FirstBelow(element, "Macro");
    const auto text = [&macro](const char* name) { return CFxString(FirstBelow(macro, name).text()); };
    m_id = CFxString(element.attribute(QStringLiteral("UID")));
    m_name = text("Name");
    m_description = text("HelpString");
    // The CUI command keeps its trailing blanks: they are Enter in a menu macro.
    m_command = text("Command");
    const CFxString small(FirstBelow(macro, "SmallImage").attribute(QStringLiteral("Name")));
    if (!small.isEmpty())
        SetSmallIcon(small, CFxString());
    const CFxString large(FirstBelow(macro, "LargeImage").attribute(QStringLiteral("Name")));
    if (!large.isEmpty())
        SetLargeIcon(large, CFxString());
    return true;
}

namespace {

QMainWindow* ActionMainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

// The main window's command window, whose slot runs triggered definitions.
CFxCommandWindow* MainCommandWindow() {
    QMainWindow* window = ActionMainWindow();
    if (auto* main = dynamic_cast<CFxMainWindowImpl*>(window))
        return main->GetCommandWindowWidget();
    return window ? window->findChild<CFxCommandWindow*>() : nullptr;
}

bool Is(const CFxString& id, const char* name) {
    return id.toQString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The active drawing's database, null without one.
CFxDatabase* ActiveDatabase() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

bool ActiveDrawingIdle() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    return context && context->IsIdle();
}

bool RefEditRunning() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    return host && !host->getREFEDITNAME().isEmpty();
}

// Whether the running reference edit edits an external reference.
bool RefEditOfXref(CFxDatabase* database) {
    CFxDatabaseHistory* history = database->GetDatabaseHistory();
    CFxHistoryStack* stack = history ? history->GetHistory(CFxString("REFEDIT")) : nullptr;
    if (!stack || stack->IsEmpty())
        return false;
    const auto* settings = dynamic_cast<const CFxRefEditSettings*>(&stack->Top());
    return settings && settings->IsXref();
}

// When a menu entry of a command that needs the drawing's state is enabled.
enum class MenuRule { kUndo, kRedo, kStartEdit, kDuringEdit, kBasePoint };

struct MenuRuleRow {
    const char* id;
    MenuRule rule;
};

// Tested in order: saving and closing before adding and removing.
const MenuRuleRow kMenuRules[] = {
    {"ID_U", MenuRule::kUndo},
    {"ID_REDO", MenuRule::kRedo},
    {"ID_EDITCOMPONENT", MenuRule::kStartEdit},
    {"ID_SAVECOMPONENT", MenuRule::kDuringEdit},
    {"ID_CLOSECOMPONENT", MenuRule::kDuringEdit},
    {"ID_ADDELEMENTS", MenuRule::kDuringEdit},
    {"ID_REMOVEELEMENTS", MenuRule::kDuringEdit},
    {"ID_EDITBASEPOINT", MenuRule::kBasePoint},
};

bool MenuRuleAllows(MenuRule rule) {
    CFxDatabase* database = ActiveDatabase();
    if (!database)
        return false;
    switch (rule) {
    case MenuRule::kUndo:
        return ActiveDrawingIdle() && database->hasUndo();
    case MenuRule::kRedo:
        return ActiveDrawingIdle() && database->hasRedo();
    case MenuRule::kStartEdit:
        return !RefEditRunning();
    case MenuRule::kDuringEdit:
        return RefEditRunning();
    case MenuRule::kBasePoint:
        return RefEditRunning() && !RefEditOfXref(database);
    }
    return true;
}

// The special toolbar controls: undo and redo, and the reference-edit steps.
struct ToolbarControlRow {
    const char* id;
    int component; // the component action, or -1 for undo, -2 for redo
};

const ToolbarControlRow kToolbarControls[] = {
    {"ID_U", -1},
    {"ID_REDO", -2},
    {"ID_EDITCOMPONENT", CFxComponentControl::kEdit},
    {"ID_SAVECOMPONENT", CFxComponentControl::kSave},
    {"ID_CLOSECOMPONENT", CFxComponentControl::kClose},
    {"ID_ADDELEMENTS", CFxComponentControl::kAddElements},
    {"ID_REMOVEELEMENTS", CFxComponentControl::kRemoveElements},
    {"ID_EDITBASEPOINT", CFxComponentControl::kEditBasePoint},
};

// The combo boxes of toolbar control items.
struct ComboRow {
    const char* id;
    CFxQtComboBox* (*make)(QWidget* toolbar);
};

const ComboRow kCombos[] = {
    {"control_OPTColor",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtStandardColorComboBox(t, nullptr, true); }},
    {"control_Linetype",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtLineTypeComboBox(t, nullptr, true); }},
    {"control_LineWeight",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtStandardLineWeightCombobox(t, nullptr); }},
    {"control_Layer",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtDetailedLayerComboBox(t, nullptr, true); }},
    {"control_Plotstyle",
     [](QWidget* t) -> CFxQtComboBox* {
         return new CFxQtPlotStylePropertiesComboBox(true, true, t, nullptr, true);
     }},
    {"control_TextStyle",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtTextStyleCombobox(t, nullptr, true); }},
    {"control_DimStyle",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtDimStyleCombobox(t, nullptr, true); }},
    {"control_RlStyle",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtRichLineStyleCombobox(t, nullptr, true); }},
    {"control_TableStyle",
     [](QWidget* t) -> CFxQtComboBox* { return new CFxQtTableStyleCombobox(t, nullptr, true); }},
};

bool UseLargeToolbarIcons() {
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    return display && display->GetUseLargeToolbarsButtons();
}

} // namespace

QAction* CFxUIItemDefinitionImpl::CreatePlainAction(const QIcon& icon) {
    auto* action = new QAction(QCoreApplication::instance());
    action->setData(QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(this))));
    if (CFxCommandWindow* commandWindow = MainCommandWindow())
        QObject::connect(action, &QAction::triggered, commandWindow, &CFxCommandWindow::OnAcceleratorAction);
    action->setIcon(icon);
    action->setToolTip(m_name.toQString());
    action->setStatusTip(m_description.toQString());
    return action;
}

QAction* CFxUIItemDefinitionImpl::CreateDefinitionAction() {
    QAction* action = CreatePlainAction(GetSmallIcon());
    for (const MenuRuleRow& row : kMenuRules) {
        if (Is(m_id, row.id)) {
            action->setEnabled(MenuRuleAllows(row.rule));
            break;
        }
    }
    return action;
}

QAction* CFxUIItemDefinitionImpl::CreateToolbarAction() {
    for (const ToolbarControlRow& row : kToolbarControls) {
        if (!Is(m_id, row.id))
            continue;
        QMainWindow* window = ActionMainWindow();
        CFxUIDefinitionControl* control = nullptr;
        if (row.component < 0)
            control = new CFxUndoRedoControl(window, this, row.component == -2);
        else
            control = new CFxComponentControl(window, this, CFxComponentControl::Action(row.component));
        control->SetDisabledOnCommand(true);
        control->UpdateEnabledState();
        return control;
    }
    // Large icons show even when missing; otherwise the small one, else the large one.
    const bool large = UseLargeToolbarIcons();
    return CreatePlainAction(large ? (m_icons ? m_icons->large : QIcon()) : GetSmallIcon());
}

QWidget* CFxUIItemDefinitionImpl::CreateToolbarControl(QWidget* toolbar) {
    for (const ComboRow& row : kCombos) {
        if (!Is(m_id, row.id))
            continue;
        CFxQtComboBox* box = row.make(toolbar);
        box->setMinimumContentsLength(15);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (auto* control = dynamic_cast<CFxUIControl*>(box)) {
            control->SetDisabledOnCommand(true);
            control->UpdateEnabledState();
        }
        box->SetVARIESString(QString());
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    return nullptr;
}
