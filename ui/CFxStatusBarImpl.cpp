/*
 * Builds the status bar, with a message area, drafting toggles, model and sheet buttons,
 * coordinates and a progress bar, and ties it to the settings of the active drawing and the
 * application. A click travels through a button's toggled signal into a slot, which writes a
 * variable or sends a command chain. The way back goes through the update methods, which set
 * buttons with their signals blocked, so that showing a value does not write it again. Layout
 * buttons and menu entries carry handles that are resolved to ids only when used.
 */
#include "CFxStatusBarImpl.h"
#include "FxSheetCommand.h"

#include "CFxDIESELParser.h"
#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParserData.h"
#include "CFxGridTracker.h"
#include "CFxHistoryStack.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputPointManager.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxRefEditSettings.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "FxRunCommand.h"
#include "FxShellAccess.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbHandle.h"
#include "OdDbLayout.h"
#include "OdGePoint3d.h"
#include "FxServiceParts.h"

#include <algorithm>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// One drafting toggle: object name, text, frame group, the slot its toggled(bool) drives, and the
// command its "Settings..." entry runs (null: none).
struct ToggleRow {
    // Doubles as the object name that Button() searches for and that the context menus compare,
    // upper and lower case included.
    const char* name;
    const char* text;
    // Must be 1 or 2: the constructor makes just these two groups, and afterwards it uses the
    // button of each row without a null check, as SetButtonsVisible does.
    int group;
    // The signature as Qt's string-based connect wants it, without the leading "1" that the
    // constructor adds. It is matched at run time, so a mistyped slot still compiles but leaves
    // the button without effect.
    const char* slot;
    const char* settings;
};

// AddToggleGroup walks the rows from the top, so the order within a group is also the order of the
// buttons on screen.
const ToggleRow kToggles[] = {
    {"SNAP", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "Snap"), 1, "OnSNAPButton(bool)",
     "^P'_+DRAFTINGOPTIONS 0 ^P"},
    {"GRID", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "Grid"), 1, "OnGRIDButton(bool)",
     "^P'_+DRAFTINGOPTIONS 1 ^P"},
    {"ORTHO", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "Ortho"), 1, "OnORTHOButton(bool)", nullptr},
    {"POLAR", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "Polar"), 2, "OnPOLARButton(bool)",
     "^P'_+DRAFTINGOPTIONS 2 ^P"},
    {"ESNAP", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "ESnap"), 2, "OnENTSNAPButton(bool)",
     "^P'_+DRAFTINGOPTIONS 3 ^P"},
    {"ETRACK", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "ETrack"), 2, "OnENTTRACKButton(bool)",
     "^P'_+DRAFTINGOPTIONS 4 ^P"},
    {"LWT", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "LWeight"), 2, "OnLWTButton(bool)", "^P'_LINEWEIGHT ^P"},
    {"MODEL", QT_TRANSLATE_NOOP("CFxStatusBarImpl", "MODEL"), 2, "OnMODELButton(bool)", nullptr},
};

const ToggleRow* FindToggle(const QString& name) {
    for (const ToggleRow& row : kToggles) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

// The widest coordinate text the right label makes room for from the start.
const char kWidestCoordinates[] = "10000.0000, 10000.0000, 0.0000";

// The POLAR and ETRACK bits of DYNASNAP.
const short kPolarBit = 8;
const short kTrackBit = 16;

// This getter and the next two give null when a link of their chain is missing, so a caller needs
// to test just the final pointer.
CFxDocument* ActiveDocument() {
    CFxDocumentManager* documents = FxDocumentManager();
    return documents ? documents->GetActiveDocument() : nullptr;
}

CFxDatabase* ActiveDatabase() {
    CFxDocument* document = ActiveDocument();
    return document ? document->GetFxDatabase() : nullptr;
}

CFxHostAppServices* Host() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

using FxShell::DisplayPreferences;

// The label's width for the text, as its size hint would give it, without making a widget.
int TextWidth(const QLabel* label, const QString& text) {
    // With a text of 150 pixels, contents margins of 2 on both sides and a label margin of 1, the
    // result is 150 + 2 + 2 + 2 * 1 = 156.
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() +
           2 * label->margin();
}

OdDbLayoutPtr OpenLayout(const OdDbObjectId& id) {
    return OdDbLayout::cast(id.openObject(OdDb::kForRead));
}

OdDbObjectId LayoutOfBlock(const OdDbObjectId& blockId) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead));
    return block.isNull() ? OdDbObjectId() : block->getLayoutId();
}

// Layout ids travel in QVariants as their handles in the active drawing: pointer-sized and
// resolved again on use, so that a layout that is gone gives a null id.
QVariant HandleData(const OdDbObjectId& id) {
    return id.isNull() ? QVariant() : QVariant(qulonglong(OdUInt64(id.getHandle())));
}

OdDbObjectId IdFromData(const QVariant& data) {
    // A handle has a meaning only in the drawing it came from, and the lookup uses whichever
    // drawing is active now. Stored data therefore has to be renewed after a change of drawing,
    // which UpdateLayoutButtons does for the model button and the menu.
    CFxDatabase* database = ActiveDatabase();
    if (!database || !data.isValid())
        return OdDbObjectId();
    return database->getOdDbObjectId(OdDbHandle(OdUInt64(data.toULongLong())));
}

OdString LayoutName(const OdDbObjectId& id) {
    OdDbLayoutPtr layout = OpenLayout(id);
    return layout.isNull() ? OdString() : layout->getLayoutName();
}

} // namespace

CFxStatusBarImpl::CFxStatusBarImpl(QMainWindow* parent) : QStatusBar(parent) {
    setObjectName("statusBar");
    // Every command of the bar goes through this callable by way of RunChain, which does nothing
    // while it is empty. The parser options live on the stack for the length of the call.
    m_runCommand = [](bool ignoreMacroSymbols, CFxDocument* document, OdResBufPtr chain) {
        CFxExpressionParserData options;
        RunCommandChain(ignoreMacroSymbols, document, &options, chain);
    };

    m_leftLabel = new QLabel(QString());
    m_leftLabel->setObjectName("left_label");
    m_leftLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(m_leftLabel, 1);

    AddToggleGroup("hbox_1", 1);
    AddToggleGroup("hbox_2", 2);

    m_layoutButtons = new QWidget(this);
    auto* layoutBox = new QHBoxLayout(m_layoutButtons);
    layoutBox->setObjectName("hbox_3");
    layoutBox->setContentsMargins(0, 0, 0, 0);
    m_modelButton = new QToolButton(this);
    // Differs from the "MODEL" toggle by case alone. Object names are compared with case, so
    // Button("MODEL") does not find this button.
    m_modelButton->setObjectName("Model");
    m_modelButton->setText(tr("Model"));
    m_sheetButton = new QToolButton(this);
    m_sheetButton->setObjectName("Sheet");
    m_sheetButton->setText(tr("Sheet"));
    // Splits the button: its face toggles and so activates a layout, while the arrow opens the
    // menu that UpdateLayoutButtons attaches.
    m_sheetButton->setPopupMode(QToolButton::MenuButtonPopup);
    for (QToolButton* button : {m_modelButton, m_sheetButton}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::toggled, this, &CFxStatusBarImpl::OnMODELLAYOUTButton);
        connect(button, &QWidget::customContextMenuRequested, this, &CFxStatusBarImpl::DisplayContextMenu);
        layoutBox->addWidget(button, 0);
    }
    addWidget(m_layoutButtons, 0);
    // Exactly one of MODEL and the layout buttons shows: the latter only while the sheet tabs are hidden.
    const bool tabs = DisplayLayoutTabs();
    m_layoutButtons->setVisible(!tabs);
    if (!tabs)
        Button("MODEL")->hide();

    m_rightLabel = new QLabel(QString());
    m_rightLabel->setObjectName("right_label");
    m_rightLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Room for a long coordinate text is reserved at once, so the neighbours do not shift as the
    // cursor moves. SetText widens the label later if a text needs more.
    m_rightLabel->setMinimumWidth(TextWidth(m_rightLabel, kWidestCoordinates));
    addPermanentWidget(m_rightLabel, 1);

    m_progress = new QProgressBar();
    m_progress->setRange(0, 100);
    // Hidden before it is added, because the status bar shows an added widget unless it was hidden
    // explicitly. StartProgress brings it up.
    m_progress->hide();
    m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_progress->setFocusPolicy(Qt::NoFocus);
    addWidget(m_progress, 1);

    // Covers the toggles too, which AddToggleGroup leaves uncheckable. A button that cannot be
    // checked emits no toggled signal, and the slots connected below depend on that signal.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setCheckable(true);

    m_modelButton->setContextMenuPolicy(Qt::CustomContextMenu);
    m_sheetButton->setContextMenuPolicy(Qt::CustomContextMenu);
    m_rightLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    for (const ToggleRow& row : kToggles) {
        QToolButton* button = Button(row.name);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The "1" is the prefix that the SLOT() macro would put before the signature. It is added
        // by hand because the slot name comes from the table and not from a literal.
        connect(button, SIGNAL(toggled(bool)), this, QByteArray("1") + row.slot);
        // MODEL has no entries in BuildContextMenu, so its right click is left unconnected. With
        // the custom policy set, such a click shows nothing.
        if (qstrcmp(row.name, "MODEL") != 0)
            connect(button, &QWidget::customContextMenuRequested, this,
                    &CFxStatusBarImpl::DisplayContextMenu);
    }
    connect(m_rightLabel, &QWidget::customContextMenuRequested, this, &CFxStatusBarImpl::DisplayContextMenu);
    setFocusPolicy(Qt::NoFocus);
}

CFxStatusBarImpl::~CFxStatusBarImpl() = default;

void CFxStatusBarImpl::AddToggleGroup(const char* layoutName, int group) {
    auto* box = new QGroupBox(this);
    auto* layout = new QHBoxLayout(box);
    layout->setObjectName(layoutName);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const ToggleRow& row : kToggles) {
        if (row.group != group)
            continue;
        // Created as a child of the bar and then moved into the group box by the layout. Button()
        // still finds it, since findChild searches at every depth.
        auto* button = new QToolButton(this);
        button->setObjectName(row.name);
        button->setText(tr(row.text));
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button, 0);
    }
    addWidget(box, 0);
    (group == 1 ? m_group1 : m_group2) = box;
}

QToolButton* CFxStatusBarImpl::Button(const char* name) const {
    return findChild<QToolButton*>(QLatin1String(name));
}

void CFxStatusBarImpl::SetChecked(const char* name, bool on) {
    // A name without a button is passed over silently, so callers may name a toggle that the table
    // does not hold.
    if (QToolButton* button = Button(name)) {
        // Without the blocker, setChecked would emit toggled and run the slot, which would write
        // the variable and print the echo as if the user had clicked.
        const QSignalBlocker blocker(button);
        button->setChecked(on);
    }
}

void CFxStatusBarImpl::Echo(const char* word) {
    // The word arrives untranslated, marked by QT_TR_NOOP at the call, and is translated here. A
    // caller that passes an already translated text would have it looked up a second time.
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintWithPrompt(FxStateEcho(tr(word)), ActiveDocument());
}

void CFxStatusBarImpl::RunChain(bool ignoreMacroSymbols, OdResBufPtr chain) {
    if (m_runCommand)
        m_runCommand(ignoreMacroSymbols, ActiveDocument(), chain);
}

bool CFxStatusBarImpl::DisplayLayoutTabs() const {
    CFxPreferencesDisplay* display = DisplayPreferences();
    // Without preferences the sheet tabs count as shown, so the MODEL toggle appears and not the
    // layout buttons.
    return display ? display->GetDisplayLayoutTabs() : true;
}

// Progress and texts.

// The bar's own text: the message beside the percentage. A "%" of the message is kept from
// forming one of the bar's placeholders ("%p", "%v", "%m") by an invisible break after it.
static QString ProgressFormat(const QString& message) {
    QString shown = message.trimmed();
    shown.replace(QLatin1Char('%'), QStringLiteral("%\u200B"));
    // "%p" is replaced by the percentage and the last "%" is printed as it is: the message
    // "Loading" at 40 shows as "Loading  40%", and an empty message as "40%".
    return shown.isEmpty() ? QStringLiteral("%p%") : shown + QStringLiteral("  %p%");
}

// The progress bar takes the place of the coordinates, and the message appears both inside it and
// in the left label. Each call needs a StopProgress to bring the coordinates back.
void CFxStatusBarImpl::StartProgress(const CFxString& text) {
    {
        const QSignalBlocker blocker(this);
        m_rightLabel->hide();
        // Puts the value below the minimum, at -1, so a new run does not start with the percentage
        // of the last one.
        m_progress->reset();
        m_progress->setFormat(ProgressFormat(QString(text)));
        m_progress->show();
    }
    SetText(text, true);
}

void CFxStatusBarImpl::StopProgress() {
    {
        const QSignalBlocker blocker(this);
        m_progress->hide();
        m_progress->setFormat(ProgressFormat(QString()));
        m_rightLabel->show();
        // A single space is not an empty text, so SetText writes it as it is and does not fall
        // back to the mode text or the in-place editing notice. Those return with the next empty
        // text or UpdateModeMacro.
        SetText(CFxString(" "), true);
    }
    SetText(CFxString(" "), false);
}

void CFxStatusBarImpl::SetProgress(double percent) {
    // The fraction is cut off, not rounded: 99.9 shows as 99. QProgressBar ignores values outside
    // its range of 0 to 100.
    m_progress->setValue(static_cast<int>(percent));
}

CFxString CFxStatusBarImpl::GetText(bool left) {
    return CFxString((left ? m_leftLabel : m_rightLabel)->text());
}

// The right label simply takes the text. On the left, an empty text means "show the standing
// state", chosen in this order: the evaluated mode text, a notice of in-place editing, and
// otherwise nothing. With no drawing open, an empty text just clears the label.
void CFxStatusBarImpl::SetText(const CFxString& text, bool left) {
    const QString shown(text);
    if (!left) {
        const int width = TextWidth(m_rightLabel, shown);
        // The minimum width only grows here. A shorter text leaves it alone, so the layout does
        // not jump back and forth with every coordinate.
        if (width > m_rightLabel->width() && width > m_rightLabel->minimumWidth())
            m_rightLabel->setMinimumWidth(width);
        m_rightLabel->setText(shown);
        return;
    }
    CFxDocumentManager* documents = FxDocumentManager();
    if (!documents || documents->GetDocumentCount() == 0 || !shown.isEmpty()) {
        m_leftLabel->setText(shown);
        return;
    }
    if (!m_modeText.isEmpty()) {
        m_leftLabel->setText(QString(m_modeText));
        return;
    }
    CFxDatabase* database = ActiveDatabase();
    CFxHostAppServices* host = Host();
    if (database && host && !host->getREFEDITNAME().isEmpty()) {
        CFxDatabaseHistory* history = database->GetDatabaseHistory();
        CFxHistoryStack* stack = history ? history->GetHistory(CFxString("REFEDIT")) : nullptr;
        if (stack && !stack->IsEmpty()) {
            // Top() is reached only after the check for an empty stack. An entry of another type
            // gives null here and is reported as a block, not as a reference.
            const auto* settings = dynamic_cast<const CFxRefEditSettings*>(&stack->Top());
            const bool isXref = settings && settings->IsXref();
            m_leftLabel->setText(isXref ? tr("Editing Reference In-Place") : tr("Editing Block In-Place"));
            return;
        }
    }
    m_leftLabel->setText(QString(m_modeText));
}

void CFxStatusBarImpl::UpdateModeMacro(CFxDatabase*, const CFxString&) {
    UpdateModeMacro();
}

void CFxStatusBarImpl::UpdateModeMacro() {
    CFxDocumentManager* documents = FxDocumentManager();
    CFxHostAppServices* host = Host();
    // Leaves the previous mode text and the label as they are when no drawing or host can supply
    // the macro.
    if (!documents || documents->GetDocumentCount() == 0 || !host)
        return;
    const CFxString macro(host->getMODEMACRO());
    if (macro.isEmpty()) {
        m_modeText = CFxString();
    } else {
        CFxDIESELParser parser(ActiveDocument(), true);
        const CFxString result = parser.Evaluate(macro);
        // A macro that evaluates to nothing is shown in its raw form, so a non-empty macro does
        // not end up as an empty mode text.
        m_modeText = result.isEmpty() ? macro : result;
    }
    // An empty mode text still has to go through SetText, which may then show the in-place editing
    // notice.
    SetText(m_modeText, true);
}

QString CFxStatusBarImpl::LeftText() const {
    return m_leftLabel ? m_leftLabel->text() : QString();
}

int CFxStatusBarImpl::ProgressShown() const {
    // Gives -1 while no progress is visible. A visible bar that has just been reset holds -1
    // itself, so it is raised to 0 to keep the two states apart.
    return m_progress && m_progress->isVisible() ? std::max(0, m_progress->value()) : -1;
}

void CFxStatusBarImpl::ShowCoordinates(const OdGePoint3d& point, bool relative,
                                       const OdGePoint3d* reference) {
    CFxDatabase* database = ActiveDatabase();
    CFxUnitsFormatter* units = database ? database->GetUnitsFormatter() : nullptr;
    CFxHostAppServices* host = Host();
    if (!units || !host)
        return;
    OdGePoint3d shown = point;
    // Three things must agree before a difference is shown: COORDS is 2, the caller asks for
    // relative, and there is a reference point. If one is missing, the point itself is formatted
    // as absolute.
    const bool asRelative = host->getCOORDS() == 2 && relative && reference;
    if (asRelative)
        shown = OdGePoint3d(reference->x - point.x, reference->y - point.y, reference->z - point.z);
    CFxString text;
    units->PointToString(text, shown, asRelative, -1, -1, u',');
    SetText(text, false);
}

// Visibility of the toggles and the layout buttons.

void CFxStatusBarImpl::SetButtonsVisible(bool visible) {
    // Picks which of the MODEL toggle and the layout buttons comes back, so that the two are not
    // shown together. Hiding needs no such choice, as both go.
    const bool tabs = DisplayLayoutTabs();
    if (!visible) {
        m_group1->hide();
        m_group2->hide();
    }
    for (const ToggleRow& row : kToggles) {
        if (qstrcmp(row.name, "MODEL") != 0)
            Button(row.name)->setVisible(visible);
    }
    m_rightLabel->setVisible(visible);
    Button("MODEL")->setVisible(tabs && visible);
    m_leftLabel->clear();
    m_layoutButtons->setVisible(!tabs && visible);
    if (visible) {
        m_group1->show();
        m_group2->show();
    }
}

void CFxStatusBarImpl::ShowLayoutButtons(bool show) {
    Button("MODEL")->setVisible(!show);
    m_layoutButtons->setVisible(show);
    // Must follow setVisible, because UpdateLayoutButtons returns at once while its buttons are
    // not visible and would leave old tooltips and an old menu.
    if (show)
        UpdateLayoutButtons();
}

// Updates from the variables.

void CFxStatusBarImpl::UpdateButtons(CFxDocument* document) {
    // A notice from a drawing in the background is dropped, since the bar shows the state of the
    // active one only.
    if (!document || document != ActiveDocument())
        return;
    if (CFxDatabase* database = document->GetFxDatabase()) {
        UpdateMODELButton(database->GetActiveBlockId() != database->getModelSpaceId());
        const bool ortho = database->getORTHOMODE();
        UpdateORTHOButton(ortho);
        // Ortho and polar are not shown as on together. This changes the look of the POLAR button
        // alone: signals are blocked, so the polar bit of DYNASNAP stays as it is.
        if (ortho)
            UpdatePOLARButton(false);
        UpdateGRIDButton(database->getGRIDMODE());
        UpdateSNAPButton(database->getSNAPMODE());
        UpdateLWTButton(database->getLWDISPLAY());
    }
    UpdateLayoutButtons();
    UpdateModeMacro();
}

void CFxStatusBarImpl::UpdateSNAPButton(bool on) {
    SetChecked("SNAP", on);
}
void CFxStatusBarImpl::UpdateGRIDButton(bool on) {
    SetChecked("GRID", on);
}
void CFxStatusBarImpl::UpdateORTHOButton(bool on) {
    SetChecked("ORTHO", on);
}
void CFxStatusBarImpl::UpdatePOLARButton(bool on) {
    SetChecked("POLAR", on);
}
void CFxStatusBarImpl::UpdateESNAPButton(bool on, bool) {
    SetChecked("ESNAP", on);
}
void CFxStatusBarImpl::UpdateETRACKButton(bool on) {
    SetChecked("ETRACK", on);
}
void CFxStatusBarImpl::UpdateDYNButton(bool on) {
    SetChecked("DYN", on);
}
void CFxStatusBarImpl::UpdateLWTButton(bool on) {
    SetChecked("LWT", on);
}

void CFxStatusBarImpl::UpdateMODELButton(bool paperSpace) {
    if (QToolButton* button = Button("MODEL")) {
        const QSignalBlocker blocker(button);
        // The button is kept pressed and tells its state by its text. A click therefore releases
        // it, which emits toggled and runs OnMODELButton, and the next update presses it again.
        button->setChecked(true);
        button->setText(paperSpace ? tr("SHEET") : tr("MODEL"));
    }
}

// The toggles.

void CFxStatusBarImpl::OnSNAPButton(bool bOptionActivated) {
    if (CFxDatabase* database = ActiveDatabase())
        database->setSNAPMODE(bOptionActivated);
    Echo(bOptionActivated ? QT_TR_NOOP("Snap On") : QT_TR_NOOP("Snap Off"));
}

void CFxStatusBarImpl::OnGRIDButton(bool bOptionActivated) {
    Echo(bOptionActivated ? QT_TR_NOOP("Grid On") : QT_TR_NOOP("Grid Off"));
    CFxDocument* document = ActiveDocument();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database)
        return;
    if (bOptionActivated && CFxGridTracker::IsGridTooDense(document->GetActiveFxView())) {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintWithPrompt(CFxString(tr("Grid too dense to display \n")), nullptr);
        SetChecked("GRID", false);
    }
    database->setGRIDMODE(bOptionActivated);
}

// Answers whether ORTHOMODE was set here: without an active drawing the macro parser, which
// calls this directly, sets the variable of its own drawing instead.
bool CFxStatusBarImpl::OnORTHOButton(bool bOptionActivated) {
    CFxDatabase* database = ActiveDatabase();
    if (database)
        database->setORTHOMODE(bOptionActivated);
    // Needed for direct calls, where no click has moved the button yet. After a click the button
    // already has this state and nothing changes.
    SetChecked("ORTHO", bOptionActivated);
    Echo(bOptionActivated ? QT_TR_NOOP("Ortho On") : QT_TR_NOOP("Ortho Off"));
    return database != nullptr;
}

void CFxStatusBarImpl::OnPOLARButton(bool bOptionActivated) {
    if (CFxHostAppServices* host = Host()) {
        const short old = host->getDYNASNAP();
        // Changes one bit and keeps the others: with DYNASNAP at 1, switching on gives 1 | 8 = 9,
        // and switching off gives 9 & ~8 = 1.
        host->setDYNASNAP(bOptionActivated ? short(old | kPolarBit) : short(old & ~kPolarBit));
    }
    Echo(bOptionActivated ? QT_TR_NOOP("Polar On") : QT_TR_NOOP("Polar Off"));
}

void CFxStatusBarImpl::OnENTTRACKButton(bool bOptionActivated) {
    if (CFxHostAppServices* host = Host()) {
        const short old = host->getDYNASNAP();
        // 0xFFEF is the complement of kTrackBit in 16 bits: 63 & 0xFFEF = 47, which drops 16 and
        // keeps the rest.
        host->setDYNASNAP(bOptionActivated ? short(old | kTrackBit) : short(old & 0xFFEF));
    }
    Echo(bOptionActivated ? QT_TR_NOOP("ETrack On") : QT_TR_NOOP("ETrack Off"));
}

void CFxStatusBarImpl::OnENTSNAPButton(bool bOptionActivated) {
    CFxHostAppServices* host = Host();
    if (!host)
        return;
    const int modes = host->getOSMODE();
    const int suppressed = CFxUtils::ConvertToOSMODE(15);
    // A value equal to the suppression bits alone holds no mode that switching on could bring
    // back, so it counts as empty in that direction. Switching off with the same value goes on
    // below and changes nothing.
    if (modes == 0 || (modes == suppressed && bOptionActivated)) {
        // No snap mode is chosen at all: open the object-snap settings instead.
        RunChain(false, BuildResbufChain(1000, u"^P'_+DRAFTINGOPTIONS 3", 5000));
        // Undoes the click, as no mode was changed. The blocked signal keeps this from running the
        // slot again.
        SetChecked("ESNAP", !bOptionActivated);
        return;
    }
    // The chosen modes survive switching off, because only the suppression bits are added, and
    // switching on takes just those away again.
    host->setOSMODE(short(bOptionActivated ? modes & ~suppressed : modes | suppressed));
    Echo(bOptionActivated ? QT_TR_NOOP("ESnaps On") : QT_TR_NOOP("ESnaps Off"));
}

void CFxStatusBarImpl::OnLWTButton(bool bOptionActivated) {
    if (CFxDatabase* database = ActiveDatabase())
        database->setLWDISPLAY(bOptionActivated);
}

void CFxStatusBarImpl::OnDYNButton(bool bOptionActivated) {
    CFxHostAppServices* host = Host();
    if (!host)
        return;
    short mode = host->getDYNMODE();
    if (bOptionActivated)
        mode = mode < 0 ? short(-mode) : mode == 0 ? short(3) : mode;
    else if (mode > 0)
        mode = short(-mode);
    host->setDYNMODE(mode);
}

void CFxStatusBarImpl::OnMODELButton(bool) {
    CFxDatabase* database = ActiveDatabase();
    if (!database)
        return;
    // The argument is ignored, because the drawing decides the direction. From the model layout,
    // TILEMODE is set to 0. On a sheet, SHEETMODE runs if model space is the active block, and
    // MODELMODE runs if it is not.
    if (database->IsModelLayoutActive())
        RunChain(true, BuildResbufChain(-5002, -5002, 5005, u"._TILEMODE", 5010, 0, 5000));
    else if (database->GetActiveBlockId() == database->getModelSpaceId())
        RunChain(true, BuildResbufChain(-5002, -5002, 5005, u"._SHEETMODE", 5000));
    else
        RunChain(true, BuildResbufChain(-5002, -5002, 5005, u"._MODELMODE", 5000));
}

// The layout buttons.

void CFxStatusBarImpl::UpdateLayoutButtons() {
    CFxDatabase* database = ActiveDatabase();
    // While either button is hidden nothing is refreshed, so whoever shows them has to call this
    // afterwards, as ShowLayoutButtons does.
    if (!m_modelButton->isVisible() || !m_sheetButton->isVisible() || !database)
        return;
    const bool model = database->IsModelLayoutActive();
    {
        // Both buttons are connected to OnMODELLAYOUTButton, so setting them unblocked would
        // activate a layout while the bar is merely showing the current one.
        const QSignalBlocker modelBlocker(m_modelButton);
        const QSignalBlocker sheetBlocker(m_sheetButton);
        m_modelButton->setChecked(model);
        m_sheetButton->setChecked(!model);
    }
    // Taken once, at the first update with visible buttons, one pixel lower at the bottom edge,
    // and then applied at each update. Computing it anew each time would shrink the button by a
    // further pixel.
    if (!m_sheetGeometry.isValid())
        m_sheetGeometry = m_sheetButton->geometry().adjusted(0, 0, 0, -1);
    m_sheetButton->setGeometry(m_sheetGeometry);

    // While the model layout is active there is no current sheet, so the tooltip names the layout
    // of the paper space block.
    const OdDbObjectId sheetBlock = model ? database->getPaperSpaceId() : database->getActiveLayoutBTRId();
    if (sheetBlock.openObject(OdDb::kForRead).isNull())
        return;
    m_sheetButton->setText(tr("Sheet"));
    m_sheetButton->setToolTip(QString(CFxString(LayoutName(LayoutOfBlock(sheetBlock)))));
    m_modelButton->setToolTip(tr("Model"));
    m_modelLayoutId = HandleData(LayoutOfBlock(database->getModelSpaceId()));

    if (m_rebuildLayoutMenu) {
        QMenu* previous = m_sheetButton->menu();
        m_sheetButton->setMenu(BuildLayoutMenu(m_sheetButton));
        // Deleted only after the new menu is set, so the button does not point to a menu that is
        // gone.
        delete previous;
    } else if (QMenu* menu = m_sheetButton->menu()) {
        CheckActiveLayoutInMenu(menu);
    }
}

CFxMenu* CFxStatusBarImpl::BuildLayoutMenu(QWidget* parent) {
    auto* menu = new CFxMenu(parent);
    CFxDatabase* database = ActiveDatabase();
    if (!database)
        return menu;
    OdDbDictionaryPtr layouts =
        OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject(OdDb::kForRead));
    if (layouts.isNull())
        return menu;
    // Compared with each layout's block to check the entry in use. In the model layout no entry is
    // checked, as the model block is skipped below.
    const OdDbObjectId activeBlock = database->getActiveLayoutBTRId();
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject(OdDb::kForRead));
        if (layout.isNull())
            throw OdError_NotThatKindOfClass(OdDbObject::desc(), OdDbLayout::desc());
        const OdDbObjectId block = layout->getBlockTableRecordId();
        if (block == database->getModelSpaceId())
            continue;
        const QString name(CFxString(layout->getLayoutName()));
        auto* action = new QAction(name, parent);
        action->setData(HandleData(it->objectId()));
        action->setToolTip(name);
        connect(action, &QAction::triggered, this, &CFxStatusBarImpl::OnSetCurrentLayout);
        action->setCheckable(true);
        action->setChecked(block == activeBlock);
        // The menu's own action remembers the layout of the paper space block. OnMODELLAYOUTButton
        // reads it when the face of the sheet button is clicked, and without it such a click has
        // no target.
        if (block == database->getPaperSpaceId())
            menu->menuAction()->setData(HandleData(it->objectId()));
        menu->addAction(action);
    }
    return menu;
}

void CFxStatusBarImpl::CheckActiveLayoutInMenu(QMenu* menu) {
    CFxDatabase* database = ActiveDatabase();
    if (!database || !menu)
        return;
    // Entries are matched by name here, not by handle, so the texts must be the plain layout names
    // that BuildLayoutMenu gives them.
    const QString active(CFxString(LayoutName(database->currentLayoutId())));
    for (QAction* action : menu->actions()) {
        const bool current = action->text() == active;
        if (current)
            action->setCheckable(true);
        action->setChecked(current);
    }
}

void CFxStatusBarImpl::ActivateLayout(const OdString& name) {
    FxSendSheetControl(ActiveDocument(), {CFxString(u"_ACTIVATE"), CFxString(name)});
}

void CFxStatusBarImpl::OnSetCurrentLayout() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const OdString name = LayoutName(IdFromData(action->data()));
    if (name.isEmpty())
        return;
    m_sheetButton->setToolTip(QString(CFxString(name)));
    // Activating the layout can refresh the buttons while the chosen entry is still being handled.
    // A rebuild would then delete the menu this entry sits in, so UpdateLayoutButtons is held to
    // moving the check mark.
    m_rebuildLayoutMenu = false;
    struct RestoreRebuild {
        bool& flag;
        // Runs on every way out of the slot, an exception included, so menus are not left without
        // rebuilding for good.
        ~RestoreRebuild() { flag = true; }
    } restore{m_rebuildLayoutMenu};
    ActivateLayout(name);
}

void CFxStatusBarImpl::OnMODELLAYOUTButton(bool) {
    QObject* source = sender();
    QVariant data;
    // Invalid until UpdateLayoutButtons has run once. The handle then resolves to a null id, the
    // name is empty and the click activates nothing.
    if (source == m_modelButton)
        data = m_modelLayoutId;
    else if (source == m_sheetButton && m_sheetButton->menu())
        data = m_sheetButton->menu()->menuAction()->data();
    else
        return;
    const OdString name = LayoutName(IdFromData(data));
    if (!name.isEmpty())
        ActivateLayout(name);
}

// Context menus.

void CFxStatusBarImpl::DisplayContextMenu(const QPoint&) {
    // popup returns at once, so the menu has to outlive this call; it deletes itself when closed.
    // Null means the sender has no menu.
    if (CFxMenu* menu = BuildContextMenu(sender()))
        menu->popup(QCursor::pos());
}

CFxMenu* CFxStatusBarImpl::BuildContextMenu(QObject* source) {
    auto* widget = qobject_cast<QWidget*>(source);
    if (!widget || widget->parent() == nullptr)
        return nullptr;
    QStringList texts;
    std::vector<bool> enabled;
    // Fills the two lists in step, so an index means the same entry in both. An empty text stands
    // for a separator, and its flag is not read.
    auto add = [&](const QString& text, bool on) {
        texts << text;
        enabled.push_back(on);
    };
    auto* button = qobject_cast<QToolButton*>(widget);
    if (button == m_modelButton || button == m_sheetButton) {
        add(tr("Display Sheet and Model Tabs"), true);
    } else if (button && FindToggle(button->objectName()) && button->objectName() != "MODEL") {
        const bool checked = button->isChecked();
        if (button->objectName() == "SNAP") {
            CFxHostAppServices* host = Host();
            const short type = host ? host->getSNAPTYPE() : 0;
            // The snap type in use is disabled only while snap is on: when checked with SNAPTYPE
            // 0, "Polar Snap On" and "Off" can be chosen. With snap off, both types can be chosen.
            add(tr("Grid Snap On"), !(checked && type == 0));
            add(tr("Polar Snap On"), !(checked && type == 1));
        } else {
            add(tr("On"), !checked);
        }
        add(tr("Off"), checked);
        add(QString(), false);
        // ORTHO is the one row reaching this point that has no settings command.
        add(tr("Settings..."), button->objectName() != "ORTHO");
    } else if (widget == m_rightLabel) {
        CFxHostAppServices* host = Host();
        CFxDocument* document = ActiveDocument();
        const short coords = host ? host->getCOORDS() : 0;
        const bool command = document && document->IsCommandActive();
        OdGePoint3d base;
        CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
        const bool hasBase = points && points->GetBasePoint(base);
        add(tr("Relative"), command && hasBase && coords != 2);
        // With COORDS at 2 and no command running, only "Off" can be chosen. During a command with
        // COORDS at 0 and a base point, "Relative" and "Absolute" can be chosen.
        add(tr("Absolute"), (command && coords != 1) || (!command && coords == 0));
        add(tr("Off"), coords != 0);
    } else {
        return nullptr;
    }

    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QWidget* menuParent = frame ? static_cast<QWidget*>(frame->GetMainWindow()) : window();
    auto* menu = new CFxMenu(menuParent);
    // The menu and its actions go once it closes, so that repeated right clicks leave nothing behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty()) {
            menu->addSeparator();
            continue;
        }
        auto* action = new QAction(texts[i], menu);
        action->setToolTip(texts[i]);
        action->setEnabled(enabled[size_t(i)]);
        // The sender as a full pointer: an integer would cut it on 64-bit builds.
        action->setData(QVariant::fromValue(static_cast<QObject*>(widget)));
        connect(action, &QAction::triggered, this, &CFxStatusBarImpl::OnAction);
        menu->addAction(action);
    }
    return menu;
}

void CFxStatusBarImpl::OnAction() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    auto* target = action->data().value<QObject*>();
    // Only widgets of this bar are acted on; anything else in the data is ignored.
    if (!target || !findChildren<QWidget*>().contains(qobject_cast<QWidget*>(target)))
        return;
    // Entries are told apart by their translated text, so the strings compared below must stay the
    // same as those in BuildContextMenu.
    const QString text = action->text();
    if (auto* button = qobject_cast<QToolButton*>(target)) {
        const ToggleRow* row = FindToggle(button->objectName());
        if (text == tr("Settings...")) {
            if (row && row->settings)
                RunChain(false, BuildResbufChain(1000, CFxString(row->settings).c_str(), 5000));
            return;
        }
        if (button == m_modelButton || button == m_sheetButton) {
            // Turns the sheet tabs on through the preferences; the buttons themselves are not
            // touched here.
            if (CFxPreferencesDisplay* display = DisplayPreferences())
                display->SetDisplayLayoutTabs(true);
            return;
        }
        if (button->objectName() == "SNAP") {
            // Both snap types need snap on, so it is switched on first, and toggling runs
            // OnSNAPButton. "Off" is offered only while the button is checked, so this step is
            // then skipped and the toggle in the last branch switches snap off.
            if (!button->isChecked())
                button->toggle();
            CFxHostAppServices* host = Host();
            if (text == tr("Grid Snap On")) {
                if (host)
                    host->setSNAPTYPE(0);
            } else if (text == tr("Polar Snap On")) {
                if (host)
                    host->setSNAPTYPE(1);
            } else {
                button->toggle();
            }
            return;
        }
        // The menu enables only the entry opposite to the button's state, so one toggle serves
        // both "On" and "Off".
        button->toggle();
        return;
    }
    if (target == m_rightLabel) {
        CFxHostAppServices* host = Host();
        if (!host)
            return;
        if (text == tr("Relative"))
            host->setCOORDS(2);
        else if (text == tr("Absolute"))
            host->setCOORDS(1);
        else if (text == tr("Off"))
            host->setCOORDS(0);
    }
}
