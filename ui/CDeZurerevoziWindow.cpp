#include "CDeZurerevoziWindow.h"
#include "CDeZurerevoziWindowLineEdit.h"

#include "CFxCommandContext.h"
#include "CFxDeferredIconEngine.h"
#include "CFxDatabase.h"
#include "CFxMainWindowImpl.h"
#include "FxPropertiesProbe.h"
#include "FxTestProbes.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSystemServices.h"
#include "FxShellAccess.h"
#include "CFxPropertyBase.h"
#include "CFxSelectionSet.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbEvalExpr.h"
#include "OdDbLayout.h"
#include "OdDbObject.h"
#include "OdDbSymbolTables.h"
#include "OdDbViewportTableRecord.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CDeZurerevoziWindow", text);
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& iconFile) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Read when the button is first drawn.
    button->setIcon(FxDeferredFileIcon(iconFile));
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

bool IsLayoutBlock(const OdDbObject* object) {
    const OdDbBlockTableRecord* block = dynamic_cast<const OdDbBlockTableRecord*>(object);
    return block && block->isLayout();
}

// A layout's block record (it changes with every entity added to its space) or an entity right
// in a layout's space: unless selected, nothing the panel shows depends on it.
bool IsSpaceContent(const OdDbObject* object) {
    if (IsLayoutBlock(object))
        return true;
    if (!dynamic_cast<const OdDbEntity*>(object))
        return false;
    const OdDbObjectPtr owner = object->ownerId().isNull() ? OdDbObjectPtr() : object->ownerId().openObject();
    return IsLayoutBlock(owner.get());
}

// An entity right in model space, where most changes happen: known by its owner's id, without
// opening the owner.
bool IsModelSpaceContent(const OdDbObject* object) {
    const OdDbDatabase* database = object->database();
    const OdDbObjectId owner = object->ownerId();
    return database && !owner.isNull() && owner == database->getModelSpaceId() &&
           object->isKindOf(OdDbEntity::desc());
}

CFxHostAppServices* Host() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

using FxShell::DisplayPreferences;

// The look of the PICKADD button for each mode the variable can hold.
struct PickAddLook {
    long mode;
    const char* text;
    const char* toolTip;
    const char* icon;
};
const PickAddLook kPickAddLooks[] = {
    {0, "1", "Add to current Selection Set", ":/images/PICKADD_Single.png"},
    {1, "+", "Replace current Selection Set", ":/images/PICKADD_Multi.png"},
};

// What the panel shows while nothing is selected: on a sheet its layout, which stands for the
// sheet's own view, else the current tile of the drawing's model view; null without one.
OdDbObjectId ActiveViewportId(CFxDatabase* database) {
    if (!database)
        return OdDbObjectId();
    const OdDbObjectId layoutId = database->currentLayoutId();
    const OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (!layout.isNull() && !layout->getBlockTableRecordId().isNull() &&
        layout->getBlockTableRecordId() != database->getModelSpaceId())
        return layoutId;
    const OdDbObjectPtr table = database->getViewportTableId().openObject();
    const auto* viewports = dynamic_cast<const OdDbViewportTable*>(table.get());
    return viewports ? viewports->getActiveViewportId() : OdDbObjectId();
}

// The test aid's "probe properties": selects every object of the active drawing into its main
// selection set, as a window around the whole drawing does, refreshes the palette and reports the
// entries of the class filter, one a line.
QStringList ProbeProperties(CFxMainWindowImpl& window) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxSelectionSet* set = document ? document->GetFxSelectionSet() : nullptr;
    CDeZurerevoziWindow* palette = window.GetPropertiesWindow();
    if (!set || !palette)
        return {QStringLiteral("no document")};
    set->OnSelectionStarted(0, {}, nullptr);
    set->SelectAll(nullptr);
    set->OnSelectionEnded();
    palette->RefreshProperties();
    if (!palette->isVisible())
        return {QStringLiteral("hidden")};
    QStringList lines;
    for (int i = 0; i < palette->ClassFilter()->count(); ++i)
        lines << palette->ClassFilter()->itemText(i);
    return lines << FxProbePropertyPanel(*palette, QStringLiteral("Circle (2)"), QStringLiteral("Radius"),
                                         QStringLiteral("7.5"));
}

const bool g_probeRegistered = (FxRegisterTestProbe(QStringLiteral("properties"), ProbeProperties), true);

} // namespace

CDeZurerevoziWindow::CDeZurerevoziWindow(QWidget* parent) : QWidget(parent) {
    SetupUi();
    comboBox->setFocusPolicy(Qt::ClickFocus);
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDeZurerevoziWindow::ClassNameChanged);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CDeZurerevoziWindow::OnContextMenuRequested);
    connect(tbSmartSelect, &QToolButton::clicked, this, &CDeZurerevoziWindow::onSmartSelectClicked);
    connect(tbPICKADD, &QToolButton::clicked, this, &CDeZurerevoziWindow::OnPICKADDPressed);
    connect(tbSelect, &QToolButton::clicked, this, &CDeZurerevoziWindow::OnSelectPressed);
    MakeEditorPalettes();
}

CDeZurerevoziWindow::~CDeZurerevoziWindow() = default;

void CDeZurerevoziWindow::SetupUi() {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDeZurerevoziWindow"));
    resize(416, 561);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gridLayout->addWidget(comboBox, 0, 0, 1, 1);

    tbPICKADD = MakeToolButton(this, "tbPICKADD", QStringLiteral(":/images/PICKADD_Single.png"));
    gridLayout->addWidget(tbPICKADD, 0, 1, 1, 1);
    tbSelect = MakeToolButton(this, "tbSelect", QStringLiteral(":/images/Select_Entities.png"));
    gridLayout->addWidget(tbSelect, 0, 2, 1, 1);
    tbSmartSelect = MakeToolButton(this, "tbSmartSelect", QStringLiteral(":/images/QSELECT.png"));
    gridLayout->addWidget(tbSmartSelect, 0, 3, 1, 1);

    frame_properties = new QScrollArea(this);
    frame_properties->setObjectName(QStringLiteral("frame_properties"));
    frame_properties->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    frame_properties->setBaseSize(0, 0);
    frame_properties->setFocusPolicy(Qt::ClickFocus);
    gridLayout->addWidget(frame_properties, 1, 0, 1, 4);

    setWindowTitle(Tr("Properties window"));
    tbPICKADD->setToolTip(Tr("Toggle PickAdd Variable"));
    tbSelect->setToolTip(Tr("Select Entities"));
    tbSmartSelect->setToolTip(Tr("Smart Select"));
}

QSize CDeZurerevoziWindow::sizeHint() const {
    // The icon column, the name of a long property and the value column's least width, with the
    // margins of the palette, the group boxes and the scroll area.
    const int icon = 30;
    const int name = fontMetrics().horizontalAdvance(Tr("Circumference") + QLatin1Char(' '));
    const int value = CDeZurerevoziWindowLineEdit().minimumSizeHint().width();
    const int margins = 2 * 11 + 2 * 12 + frame_properties->frameWidth() * 2 +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    return QSize(icon + name + value + margins, QWidget::sizeHint().height());
}

void CDeZurerevoziWindow::RefreshProperties() {
    Invalidate();
    Update();
}

void CDeZurerevoziWindow::UpdatePickAddButton() {
    const CFxHostAppServices* host = Host();
    if (!host)
        return;
    const long mode = host->getPICKADD();
    for (const PickAddLook& look : kPickAddLooks) {
        if (look.mode != mode)
            continue;
        tbPICKADD->setText(QString::fromLatin1(look.text));
        tbPICKADD->setToolTip(Tr(look.toolTip));
        tbPICKADD->setIcon(QIcon(QString::fromLatin1(look.icon)));
    }
}

CFxMenu* CDeZurerevoziWindow::BuildDisplayModeMenu() {
    const CFxPreferencesDisplay* display = DisplayPreferences();
    // A stored mode outside 0 to 2 marks no entry; choosing one stores a valid mode.
    const int mode = display ? display->GetPropertiesWindowDisplayMode() : -1;
    auto* menu = new CFxMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const char* const texts[] = {"Display only icons", "Display only labels", "Display icons and labels"};
    for (int data = 0; data < 3; ++data) {
        QAction* action = menu->addAction(Tr(texts[data]));
        action->setCheckable(true);
        action->setData(data);
        action->setChecked(data == mode);
        connect(action, &QAction::triggered, this, &CDeZurerevoziWindow::OnAction);
    }
    return menu;
}

void CDeZurerevoziWindow::OnContextMenuRequested(const QPoint& pos) {
    BuildDisplayModeMenu()->popup(mapToGlobal(pos));
}

void CDeZurerevoziWindow::OnAction() {
    auto* action = qobject_cast<QAction*>(sender());
    CFxPreferencesDisplay* display = DisplayPreferences();
    if (!action || !display)
        return;
    display->SetPropertiesWindowDisplayMode(action->data().toInt());
    Invalidate();
}

void CDeZurerevoziWindow::RunMacro(const char* macro) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->RunMacro(CFxString(macro), nullptr);
}

// Transparent, so that it also starts while a command runs.
void CDeZurerevoziWindow::onSmartSelectClicked() {
    RunMacro("'_SMARTSELECT");
}

void CDeZurerevoziWindow::OnSelectPressed() {
    RunMacro("_PSELECT");
}

void CDeZurerevoziWindow::OnPICKADDPressed() {
    CFxHostAppServices* host = Host();
    if (!host)
        return;
    // A stored mode other than 0 or 1 is left as it is; the button follows the variable's change
    // notification.
    const long mode = host->getPICKADD();
    if (mode == 0 || mode == 1)
        host->setPICKADD(1 - mode);
}

void CDeZurerevoziWindow::SetEnabled(bool enabled) {
    for (QWidget* widget : {static_cast<QWidget*>(frame_properties), static_cast<QWidget*>(comboBox),
                            static_cast<QWidget*>(tbPICKADD), static_cast<QWidget*>(tbSelect)})
        widget->setEnabled(enabled);
}

void CDeZurerevoziWindow::UpdateEnabledState() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!document) {
        SetEnabled(false);
        return;
    }
    CFxCommandContext* context = document->GetFxCommandContext();
    SetEnabled(!context || context->IsIdle());
    update();
}

void CDeZurerevoziWindow::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    if (!IsValid() || !object)
        return;
    const OdDbObjectId id = object->objectId();
    if (!GetWatchedIds().empty()) {
        if (IsWatched(id))
            m_objectChanges.Request();
        return;
    }
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxSelectionSet* set = document ? document->GetFxSelectionSet() : nullptr;
    if (set && set->IsMember(id)) {
        m_objectChanges.Request();
        return;
    }
    if (IsModelSpaceContent(object))
        return;
    // The active viewport is a record of the viewport table; other objects need not look it up.
    if (document && object->isKindOf(OdDbViewportTableRecord::desc()) &&
        id == ActiveViewportId(document->GetFxDatabase())) {
        // With objects selected the viewport is not shown; when it is the one shown, its values
        // change in place (panning and zooming) and the panel is not rebuilt.
        if (set && set->GetTotal() > 0)
            return;
        if (!m_ids.empty() && m_ids.front() == id) {
            RefreshViewportValues(object);
            return;
        }
        m_objectChanges.Request();
        return;
    }
    // Expression nodes of parametric blocks are written back on every evaluation; they are
    // never shown here, nor are the unselected contents of a space.
    if (object->isKindOf(OdDbEvalExpr::desc()) || IsSpaceContent(object))
        return;
    m_objectChanges.Request();
}

void CDeZurerevoziWindow::SheetViewChanged() {
    if (!IsValid() || m_ids.empty())
        return;
    const OdDbObjectPtr shown = m_ids.front().openObject();
    if (!shown.isNull() && shown->isKindOf(OdDbLayout::desc()))
        RefreshViewportValues(shown.get());
}

void CDeZurerevoziWindow::ClassNameChanged(int value) {
    if (value >= 0)
        Invalidate();
}

bool CDeZurerevoziWindow::event(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(CDeZurerevoziUpdateEvent::kType))
        Update();
    else if (event->type() == QEvent::ShortcutOverride &&
             qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        event->accept();
    return QWidget::event(event);
}

void CDeZurerevoziWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Each paint of an invalid palette asks for one refresh; Update does the work only once.
    if (!IsValid())
        QCoreApplication::postEvent(this, new CDeZurerevoziUpdateEvent);
}

void CDeZurerevoziWindow::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    KeyPressEvent(this, event, frame ? frame->GetCommandLine() : nullptr);
}

// Leaving the palette with the pointer returns the keyboard to the drawings, unless a value is
// being typed into one of the palette's editors.
void CDeZurerevoziWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor && isAncestorOf(editor)) {
        editor->setFocus();
        return;
    }
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (QWidget* mdiArea = frame ? frame->GetMdiArea() : nullptr)
        mdiArea->setFocus();
}

void CDeZurerevoziWindow::FillClassCombo() {
    if (QApplication::activeModalWidget() || IsValid())
        return;
    m_objectChanges.Cancel(); // what it waited for is shown now
    if (!isVisible()) {
        SetValid();
        return;
    }
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!isEnabled() || !document)
        return;
    SetValid();
    const int remembered = comboBox->currentIndex();
    CFxSelectionSet* set = document->GetFxSelectionSet();
    unsigned total = set ? set->GetTotal() : 0;

    m_ids.clear();
    m_showingAll = true;
    const OdRxClass* rxClass = nullptr;
    if (total > 0) {
        rxClass = set->GetCommonBaseClass();
        const QVariant chosen = comboBox->currentData();
        if (remembered > 0 && !chosen.isNull()) {
            rxClass = reinterpret_cast<const OdRxClass*>(chosen.value<quintptr>());
            set->GetObjects(rxClass, m_ids);
            m_showingAll = false;
        } else {
            m_ids = set->GetIdArray();
        }
        RemoveOnLockedLayer(m_ids);
        total = static_cast<unsigned>(m_ids.size());
    }
    if (total == 0) {
        // Nothing usable selected: the panel shows the active viewport.
        const OdDbObjectId viewportId = ActiveViewportId(document->GetFxDatabase());
        const OdDbObjectPtr viewport = viewportId.isNull() ? OdDbObjectPtr() : viewportId.openObject();
        if (viewport.isNull())
            return;
        rxClass = viewport->isA();
        m_ids.assign(1, viewportId);
    }

    {
        const QSignalBlocker blocker(comboBox);
        comboBox->clear();
        if (total > 0) {
            std::vector<const OdRxClass*> classes;
            std::vector<int> counts;
            set->GetClassesFound(classes, counts);
            if (classes.size() > 1)
                comboBox->insertItem(0, Tr("All (%1)").arg(total), 0);
            for (const OdRxClass* found : classes) {
                if (!found)
                    continue;
                std::vector<OdDbObjectId> ids;
                set->GetObjects(found, ids);
                const OdDbObjectPtr first = ids.empty() ? OdDbObjectPtr() : ids.front().openObject();
                const CFxPropertyBasePtr protocol = CFxPropertyBase::cast(first.get());
                if (!protocol)
                    continue;
                comboBox->addItem(
                    Tr("%1 (%2)").arg(protocol->GetClassDisplayName(first.get()).toQString()).arg(ids.size()),
                    QVariant::fromValue(reinterpret_cast<quintptr>(found)));
            }
        } else {
            comboBox->insertItem(0, Tr("No Selection"), 0);
        }
        if (remembered >= 0 && remembered < comboBox->count())
            comboBox->setCurrentIndex(remembered);
    }
    BuildPropertyPanel(rxClass, m_ids);
    UpdatePickAddButton();
}
