/*
 * Builds the program's main window from its palettes, toolbars, menu bar and status bar, and
 * passes requests on to them. The document window manager comes first, because its top-level mode
 * decides which palette class AddDockWidget creates and GetDockWidgets and CastToDockWidget look
 * for. A new palette starts hidden; a hook may restore its state, and one marked as pending
 * instead is shown by SetUIReady(true). While running, the window hands keys nobody used to the
 * command line, turns a close into the exit command unless the program is already quitting, and
 * reports the system's suspend and resume as signals.
 */
#include "CFxMainWindowImpl.h"

#include "CFxMatrixToolbar.h"

#include "CDeZurerevoziWindow.h"
#include "CFxCommandContext.h"
#include "CFxCommandLine.h"
#include "CFxCustomEvent.h"
#include "CFxDatabase.h"
#include "CFxDeferredIconStyle.h"
#include "CFxDockWidgetMac.h"
#include "CFxDockWidgetWin.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMatrixToolbar.h"
#include "CFxMenuBarImpl.h"
#include "CFxOptionToolBar.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxScriptedAnswers.h"
#include "CFxStatusBarImpl.h"
#include "CFxSystemServices.h"
#include "CFxTestEventPlayer.h"
#include "FxFirstPaintReport.h"
#include "FxWindowPaintPacer.h"
#include "CFxWorkspaceImpl.h"
#include "FxMainWindowHooks.h"
#include "FxRunCommand.h"
#include "FxSheetCommand.h"
#include "FxWinTypes.h"
#include "FxNativeWindow.h"
#include "OdResBuf.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>
#include <QStatusTipEvent>

namespace {

// The result-buffer type of a cancel request (RTCAN).
constexpr int kCancelItem = -5002;
// The warning icon of a message box.
constexpr int kWarningBox = 0x30;

CFxSystemServices* Services() {
    return GetFxSystemServices();
}

// Null as soon as one link from the services to the profile is missing, so callers test the
// result.
CFxPreferences* CurrentPreferences() {
    CFxSystemServices* services = Services();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetPreferences() : nullptr;
}

bool TopLevelModePreference() {
    CFxPreferences* preferences = CurrentPreferences();
    CFxPreferencesSystem* system = preferences ? preferences->GetSystemPreferences() : nullptr;
    return system && system->GetTopLevelMode();
}

// Without display preferences the mode is 0, which makes AddOptionToolBar choose the dockable
// palette.
int OptionsToolbarModePreference() {
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    return display ? display->GetOptionsToolbarMode() : 0;
}

// Also 0 while there is no document manager; AddDockWidget then leaves the frame's geometry alone.
int DocumentCount() {
    CFxSystemServices* services = Services();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    return documents ? documents->GetDocumentCount() : 0;
}

// Searches the active drawing's window at any depth and takes the first bar of the orientation;
// null without a drawing or such a bar.
QScrollBar* ActiveDocumentScrollBar(Qt::Orientation orientation) {
    CFxDocument* active = ACTIVE_DOCUMENT();
    QWidget* window = active ? active->GetDocumentWindow() : nullptr;
    if (!window)
        return nullptr;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation)
            return bar;
    }
    return nullptr;
}

} // namespace

CFxMainWindowImpl::CFxMainWindowImpl(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    // The palettes, toolbars and menu bar made below get standard icons that are read when drawn.
    CFxDeferredIconStyle::Install();
    // The hook gets the window before its palettes and bars are made, so it must not reach for
    // them yet.
    FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    if (hooks.setMainWindow)
        hooks.setMainWindow(this);
    // The test aid hears of the message boxes that building the user interface brings up, unless
    // a script already answers them, and of the window's first paint.
    if (!qEnvironmentVariable(TestEventsVariable()).isEmpty()) {
        if (!CFxScriptedAnswers::HasHandler())
            CFxTestEventPlayer::ReportMessageBoxes();
        FxFirstPaintReport::Watch(this);
    }
    const bool topLevelMode = TopLevelModePreference();
    // Must exist before the first AddDockWidget call, which asks it for the mode without a null
    // test.
    m_documentWindowManager = new CFxDocumentWindowManager(this, topLevelMode);
    setObjectName(QStringLiteral("MainWindow"));
    new FxWindowPaintPacer(this);
    setWindowTitle(FxShellProgramName().toQString());

    m_commandWindow = new CFxCommandWindow(false, nullptr);
    m_commandOutput = m_commandWindow;
    m_propertiesWindow = new CDeZurerevoziWindow(nullptr);
    m_propertiesWindow->SetDisabledOnCommand(true);
    m_matrixToolbar = new CFxMatrixToolbar(this);
    m_matrixToolbar->SetDisabledOnCommand(true);
    m_menuBar = new CFxMenuBarImpl(this);
    setMenuBar(m_menuBar);
    const int optionsToolbarMode = OptionsToolbarModePreference();
    m_optionToolBar = new CFxOptionToolBar(nullptr);

    setDockNestingEnabled(false);
    // This replaces the whole option set, so docks sharing an area are stacked as tabs and never
    // stand side by side.
    setDockOptions(QMainWindow::ForceTabbedDocks);
    // 174 by 142 is the minimum size. The -1 pairs leave the content's maximum size and the
    // palette's default size unset, and the final false leaves the pending mark to ShowByDefault
    // below.
    m_propertiesPalette = AddDockWidget(m_propertiesWindow, Qt::RightDockWidgetArea,
                                        Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, tr("Properties"),
                                        CFxString(u"PropertyWindow"), 174, 142, -1, -1, -1, -1, false);
    m_commandPalette = AddDockWidget(m_commandWindow, Qt::BottomDockWidgetArea,
                                     Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, tr("Command window"),
                                     CFxString(u"CommandWindow"), 344, 20, -1, -1, -1, -1, false);
    // The command window starts as tall as its size hint asks (a few output lines and the input),
    // the Properties palette as wide as its hint asks.
    m_commandWindow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Both policies have to follow the AddDockWidget calls, which set the content to Ignored in
    // both directions and would overwrite them.
    m_propertiesWindow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    AddOptionToolBar(optionsToolbarMode);
    // In options mode 1 no option palette is made, and ShowByDefault passes over what is not a
    // palette. The matrix palette is left out on purpose of this list's effect: it stays hidden
    // unless its state is restored or ShowMatrixToolbar shows it.
    for (QWidget* palette : {m_propertiesPalette, m_commandPalette, m_optionPalette})
        ShowByDefault(palette);

    // The status bar follows the command palette because PlaceStatusBar may put it inside that
    // palette.
    m_statusBar = new CFxStatusBarImpl(this);
    m_fxStatusBar = m_statusBar;
    PlaceStatusBar();
    AddMatrixPalette();

    setAcceptDrops(true);
    setAnimated(false);
    connect(m_documentWindowManager, &CFxDocumentWindowManager::subWindowActivated, this,
            &CFxMainWindowImpl::OnActiveDocumentChanged);
    // The layout then puts no limits on the window's size, whatever its docks and bars ask for.
    if (QLayout* frameLayout = layout())
        frameLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // Until the profile's layout says otherwise the window has a usable size.
    resize(1024, 768);
}

// Runs before the base class destroys the child widgets, so the hook can let go of the window
// while they still exist.
CFxMainWindowImpl::~CFxMainWindowImpl() {
    FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    if (hooks.setMainWindow)
        hooks.setMainWindow(nullptr);
}

// Mode 1 uses a plain QDockWidget, which is not one of the palette classes: GetDockWidgets does
// not list it and SetUIReady does not show it. Any other mode goes through AddDockWidget like the
// other palettes.
void CFxMainWindowImpl::AddOptionToolBar(int optionsToolbarMode) {
    if (optionsToolbarMode == 1) {
        // A floating dock of its own that can neither be closed nor docked.
        m_optionsDock = new QDockWidget(tr("Options"), this);
        m_optionsDock->setObjectName(QStringLiteral("OptionsWidget"));
        m_optionsDock->setWidget(m_optionToolBar);
        m_optionsDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        m_optionsDock->hide();
        // The dock is first added to an area so that the frame manages it, and then floated. The
        // empty set of allowed areas comes last and keeps it from being docked again.
        addDockWidget(Qt::LeftDockWidgetArea, m_optionsDock);
        m_optionsDock->setFloating(true);
        m_optionsDock->setAllowedAreas(Qt::NoDockWidgetArea);
        return;
    }
    m_optionPalette =
        AddDockWidget(m_optionToolBar, Qt::TopDockWidgetArea, Qt::TopDockWidgetArea, tr("Options Toolbar"),
                      CFxString(u"OptionToolBar"), -1, -1, -1, -1, -1, -1, false);
    m_optionToolBar->AttachToPalette(CastToDockWidget(m_optionPalette));
}

// In top-level mode the status bar sits at the bottom of the floating command palette, which
// grows by the bar's height; otherwise it is the frame's own.
void CFxMainWindowImpl::PlaceStatusBar() {
    // Only the palette of the top-level mode is a main window with room for a status bar of its
    // own; in the docked mode both tests below fail and the frame takes the bar.
    auto* palette =
        m_documentWindowManager->IsTopLevelMode() ? qobject_cast<QMainWindow*>(m_commandPalette) : nullptr;
    CFxDockWidgetImpl* part = CastToDockWidget(palette);
    if (!palette || !part) {
        setStatusBar(m_statusBar);
        return;
    }
    // A palette minimum of 20 with a bar 22 high becomes 42, so the bar takes nothing from the
    // command window's own minimum.
    part->SetMinimumSize(palette->minimumWidth(), palette->minimumHeight() + m_statusBar->height());
    palette->setStatusBar(m_statusBar);
}

CFxStatusBar* CFxMainWindowImpl::GetFxStatusBar() {
    return m_fxStatusBar;
}

CFxMenuBar* CFxMainWindowImpl::GetFxMenuBar() {
    return m_menuBar;
}

// winId() creates the native window if there is none yet, so even this getter has an effect when
// called early.
HWND CFxMainWindowImpl::GetWindowHandle() {
    return reinterpret_cast<HWND>(winId());
}

QMdiArea* CFxMainWindowImpl::GetMdiArea() {
    return m_documentWindowManager->GetWorkspace();
}

// Null without a command window or when its input is of another class; callers must test it.
CFxCommandLine* CFxMainWindowImpl::GetCommandLine() {
    return m_commandWindow ? qobject_cast<CFxCommandLine*>(m_commandWindow->GetCommandLine()) : nullptr;
}

QScrollBar* CFxMainWindowImpl::GetHorizontalScrollBar() {
    return ActiveDocumentScrollBar(Qt::Horizontal);
}

QScrollBar* CFxMainWindowImpl::GetVerticalScrollBar() {
    return ActiveDocumentScrollBar(Qt::Vertical);
}

CFxString CFxMainWindowImpl::GetCommandLineText() {
    return m_commandWindow->GetInputText(ACTIVE_DOCUMENT());
}

// The whole text travels as one key press with key code 0. It is posted, so the line receives it
// from the event loop after this call has returned, and the event queue owns the event.
void CFxMainWindowImpl::PostCommandLineText(const CFxString& text) {
    if (CFxCommandLine* line = GetCommandLine())
        QCoreApplication::postEvent(line,
                                    new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, text.toQString()));
}

void CFxMainWindowImpl::RefreshProperties() {
    if (m_propertiesWindow)
        m_propertiesWindow->RefreshProperties();
}

void CFxMainWindowImpl::InvalidateProperties() {
    if (m_propertiesWindow)
        m_propertiesWindow->Invalidate();
}

void CFxMainWindowImpl::SheetViewChanged() {
    if (m_propertiesWindow)
        m_propertiesWindow->SheetViewChanged();
}

void CFxMainWindowImpl::UpdatePickAddButton() {
    if (m_propertiesWindow)
        m_propertiesWindow->UpdatePickAddButton();
}

// raise() matters for a palette tabbed with others: show() alone could leave it behind another
// tab.
void CFxMainWindowImpl::ShowPropertiesWindow(bool show) {
    if (!m_propertiesPalette)
        return;
    if (show) {
        m_propertiesPalette->show();
        m_propertiesPalette->raise();
    } else {
        m_propertiesPalette->hide();
    }
}

// Hiding goes through close(), so the palette gets a close event, unlike the Properties and matrix
// palettes, which are just hidden.
void CFxMainWindowImpl::ShowCommandWindow(bool show) {
    if (!m_commandPalette)
        return;
    if (show)
        m_commandPalette->show();
    else
        m_commandPalette->close();
}

void CFxMainWindowImpl::ShowMatrixToolbar(bool show) {
    if (!m_matrixToolbar || !m_matrixPalette)
        return;
    if (show) {
        m_matrixPalette->show();
        m_matrixPalette->raise();
    } else {
        m_matrixPalette->hide();
    }
}

void CFxMainWindowImpl::AddMatrixPalette() {
    m_matrixPalette = AddDockWidget(m_matrixToolbar, Qt::LeftDockWidgetArea,
                                    Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, tr("Tool Matrix"),
                                    CFxString(u"MatrixToolbarWindow"), -1, -1, -1, -1, -1, -1, false);
    if (!m_matrixPalette)
        return;
    // The floating palette of the top-level mode has no dock signals; only the present ones join.
    const QMetaObject* meta = m_matrixPalette->metaObject();
    // SIGNAL() puts a code character before the signature; signal + 1 skips it for the lookup,
    // while connect() needs the full string. Without the lookup, connecting an absent signal would
    // fail with a warning at run time.
    auto join = [&](const char* signal, const char* slot) {
        if (meta->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) >= 0)
            connect(m_matrixPalette, signal, m_matrixToolbar, slot);
    };
    join(SIGNAL(tabified(bool)), SLOT(onDockWidgetTabified(bool)));
    join(SIGNAL(topLevelChanged(bool)), SLOT(onDockWidgetTopLevel(bool)));
    join(SIGNAL(visibilityChanged(bool)), SLOT(visibilityChanged(bool)));
    join(SIGNAL(positionChanged(QPoint, QPoint)), SLOT(positionChanged(QPoint, QPoint)));
}

bool CFxMainWindowImpl::IsCommandWindowFocused() {
    return m_commandWindow->IsTextWindowFocused();
}

void CFxMainWindowImpl::ClearCommandWindow() {
    m_commandWindow->ClearOutput();
}

void CFxMainWindowImpl::ShowTextWindow(bool show) {
    m_commandWindow->ShowTextWindow(show);
}

void CFxMainWindowImpl::GetCommandWindowState(CFxCommandWindowState& state) {
    m_commandWindow->GetState(state);
}

// A docked palette tabbed behind another is visible to Qt but not to the user: its last reported
// visibility tells.
bool CFxMainWindowImpl::IsPropertiesWindowShown() {
    // The content's parent is taken as its palette; if it is of another class the window counts as
    // not shown.
    QWidget* parent = m_propertiesWindow ? m_propertiesWindow->parentWidget() : nullptr;
    CFxDockWidgetImpl* palette = CastToDockWidget(parent);
    if (!palette)
        return false;
    const QWidget* widget = palette->GetWidget();
    // A palette that is a window of its own is not behind a dock tab, so Qt's visibility is
    // enough.
    if (widget->isWindow())
        return widget->isVisible();
    return widget->isVisible() && palette->IsDockVisible();
}

void CFxMainWindowImpl::OnFrameNotify(int) {}

void CFxMainWindowImpl::OnFocusChanged(QWidget*, QWidget*) {}

// The palettes are made as this window's children and stay so, docked, tabbed or floating: only
// the direct children are looked at, not the many menus, actions and widgets below them, since
// palettes and their layout ask for this list on every show and resize.
std::vector<CFxDockWidgetImpl*> CFxMainWindowImpl::GetDockWidgets() const {
    std::vector<CFxDockWidgetImpl*> palettes;
    if (m_documentWindowManager && m_documentWindowManager->IsTopLevelMode()) {
        for (CFxDockWidgetMac* palette :
             findChildren<CFxDockWidgetMac*>(QString(), Qt::FindDirectChildrenOnly))
            palettes.push_back(palette);
    } else {
        for (CFxDockWidgetWin* palette :
             findChildren<CFxDockWidgetWin*>(QString(), Qt::FindDirectChildrenOnly))
            palettes.push_back(palette);
    }
    return palettes;
}

// The class tested must match the one AddDockWidget creates in the same mode. Null or any other
// object gives null, which callers use as the test for a palette.
CFxDockWidgetImpl* CFxMainWindowImpl::CastToDockWidget(QObject* object) const {
    if (m_documentWindowManager && m_documentWindowManager->IsTopLevelMode())
        return qobject_cast<CFxDockWidgetMac*>(object);
    return qobject_cast<CFxDockWidgetWin*>(object);
}

// 0 is Qt's value for no dock area; it is also the answer for null and for top-level palettes,
// which are no QDockWidget.
int CFxMainWindowImpl::GetDockWidgetArea(CFxDockWidgetImpl* palette) const {
    auto* dock = palette ? qobject_cast<QDockWidget*>(palette->GetWidget()) : nullptr;
    return dock ? static_cast<int>(dockWidgetArea(dock)) : 0;
}

// Returns the palette widget that holds the given content, or null when there is no content. The
// object name is the key: an existing palette of that name gets the new content, title and allowed
// areas and is returned early. Otherwise a hidden palette is made, named, limited in size, docked
// where the mode has docks, and offered to the restore hook; defaults apply only if that hook
// restores nothing. A size of -1 means not given.
QWidget* CFxMainWindowImpl::AddDockWidget(QWidget* widget, int area, int allowedAreas, const CFxString& title,
                                          const CFxString& objectName, int minWidth, int minHeight,
                                          int maxWidth, int maxHeight, int defaultWidth, int defaultHeight,
                                          bool showPending) {
    if (!widget) {
        qWarning("CFxMainWindowImpl::AddDockWidget: no widget for the palette \"%s\"",
                 qPrintable(objectName.toQString()));
        return nullptr;
    }
    // The box only warns and the work goes on. Since the search below goes by name, a second
    // unnamed widget would take over the palette of the first.
    if (objectName.isEmpty()) {
        if (CFxSystemServices* services = Services())
            services->MessageBox(
                CFxString(tr("Object name is empty for %1 Docking Widget").arg(title.toQString())),
                CFxString(QCoreApplication::applicationName()), kWarningBox);
    }
    const std::vector<CFxDockWidgetImpl*> palettes = GetDockWidgets();
    for (CFxDockWidgetImpl* palette : palettes) {
        if (palette->GetName().compare(objectName) != 0)
            continue;
        QWidget* paletteWidget = palette->GetWidget();
        palette->SetContentWidget(widget);
        paletteWidget->setWindowTitle(title.toQString());
        if (auto* dock = qobject_cast<QDockWidget*>(paletteWidget))
            dock->setAllowedAreas(Qt::DockWidgetAreas(allowedAreas));
        // The size passed is the palette's present one, not one taken from the new content.
        palette->PinSize(paletteWidget->width(), paletteWidget->height());
        return paletteWidget;
    }

    // Adding a dock would change the size of the frame around open drawings.
    const bool drawingsOpen = DocumentCount() != 0;
    FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    // Paired with the restore near the end under the same flag; a return added between the two
    // would leave the frame's size changed.
    if (drawingsOpen && hooks.saveMainWindowGeometry)
        hooks.saveMainWindowGeometry(this);
    // The number of palettes made before this one: the third gets 2. The frame's popup menu sorts
    // its palette entries by this property.
    const int index = static_cast<int>(palettes.size());
    CFxDockWidgetImpl* palette = nullptr;
    if (m_documentWindowManager->IsTopLevelMode()) {
        auto* window = new CFxDockWidgetMac(this);
        // Qt::Tool makes the palette a tool window belonging to the frame; the added hint turns
        // off the default title bar buttons.
        window->setWindowFlags(Qt::Tool);
        window->setWindowFlags(window->windowFlags() | Qt::CustomizeWindowHint);
        palette = window;
    } else {
        palette = new CFxDockWidgetWin(this);
    }
    QWidget* paletteWidget = palette->GetWidget();
    palette->SetName(objectName);
    paletteWidget->setWindowTitle(title.toQString());
    // Hidden while it is put together; the restore hook, SetUIReady or a Show method brings it up
    // later.
    paletteWidget->hide();
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // The palette, not the content's size hint, then sets the size. A caller that wants the hint
    // to count sets its own policy after this call, as the constructor does.
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    palette->SetContentWidget(widget);
    auto* dock = qobject_cast<QDockWidget*>(paletteWidget);
    if (dock)
        dock->setAllowedAreas(Qt::DockWidgetAreas(allowedAreas));
    paletteWidget->setProperty("index", index);
    palette->SetMinimumSize(minWidth, minHeight);
    palette->SetMaximumSize(maxWidth, maxHeight);
    // isValid() needs both numbers to be 0 or more: 174 by 142 is applied, while 200 by -1 is
    // skipped as a whole.
    if (QSize(minWidth, minHeight).isValid())
        widget->setMinimumSize(minWidth, minHeight);
    if (QSize(maxWidth, maxHeight).isValid())
        widget->setMaximumSize(maxWidth, maxHeight);
    // Palettes of the top-level mode are separate windows, so the area and the allowed areas have
    // no effect on them.
    if (dock)
        addDockWidget(Qt::DockWidgetArea(area), dock);
    // Called once the palette has its name, limits and dock place, so restored values come after
    // these and are not overwritten by them.
    const bool restored = hooks.restoreDockWidget && hooks.restoreDockWidget(palette);
    // Kept for ShowByDefault, which must not force a palette open whose restored state may be
    // hidden.
    m_paletteRestored[paletteWidget] = restored;
    if (!restored) {
        if (showPending)
            palette->SetShowPending(true);
        // One given number is enough: 300 and -1 ask for a width of 300 and the present height.
        if (defaultWidth != -1 || defaultHeight != -1)
            palette->PinSize(defaultWidth != -1 ? defaultWidth : paletteWidget->width(),
                             defaultHeight != -1 ? defaultHeight : paletteWidget->height());
    }
    if (drawingsOpen && hooks.restoreMainWindowGeometry)
        hooks.restoreMainWindowGeometry(this);
    // The mark works once: a visible palette carrying 1 comes to the front and the mark goes back
    // to 0. An unset property reads as 0, so other palettes are left where they are.
    if (paletteWidget->property("on_top").toInt() == 1 && paletteWidget->isVisible()) {
        paletteWidget->raise();
        paletteWidget->setProperty("on_top", 0);
    }
    return paletteWidget;
}

// Takes the content out first, then detaches the palette from the frame. Without a parent
// GetDockWidgets no longer finds it, so AddDockWidget would make a new one for its name. The
// palette object is not deleted here. False means the object is no palette of the current mode.
bool CFxMainWindowImpl::RemoveDockWidget(QObject* object) {
    CFxDockWidgetImpl* palette = CastToDockWidget(object);
    if (!palette)
        return false;
    palette->SetContentWidget(nullptr);
    if (auto* dock = qobject_cast<QDockWidget*>(palette->GetWidget()))
        removeDockWidget(dock);
    palette->GetWidget()->setParent(nullptr);
    return true;
}

// Until the customization subsystem lays the palettes out, the shell's own palettes whose state
// nobody restored appear once the window is shown.
void CFxMainWindowImpl::ShowByDefault(QWidget* paletteWidget) {
    CFxDockWidgetImpl* palette = CastToDockWidget(paletteWidget);
    if (palette && !m_paletteRestored[paletteWidget])
        palette->SetShowPending(true);
}

// Passing false only stores the state. Passing true shows the palettes still marked as pending.
void CFxMainWindowImpl::SetUIReady(bool ready) {
    m_uiReady = ready;
    if (!ready)
        return;
    for (CFxDockWidgetImpl* palette : GetDockWidgets()) {
        if (!palette->IsShowPending())
            continue;
        // The mark is cleared before showing, so a later call does not reopen a palette that the
        // user has closed since.
        palette->SetShowPending(false);
        palette->GetWidget()->show();
        palette->GetWidget()->raise();
    }
}

void CFxMainWindowImpl::keyPressEvent(QKeyEvent* event) {
    // The base class normally leaves a key ignored, and that is what lets the code below run; an
    // accepted key ends here.
    QWidget::keyPressEvent(event);
    if (event->isAccepted())
        return;
    // Up and Down carry no text but are let through. Other keys without text, such as Shift alone
    // or a function key, stay out of the command line.
    const bool forCommandLine =
        !event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    CFxCommandLine* line = forCommandLine ? GetCommandLine() : nullptr;
    if (!line)
        return;
    // Comes before the test of the line, so that the test sees its state for the active drawing.
    m_commandWindow->ShowCurrentDocument();
    // Without a drawing the line is disabled; a disabled line would hand the key back here.
    if (!line->isEnabled())
        return;
    // The focus brings the following keys straight to the line; this one has already been
    // delivered here and must be sent on by hand.
    line->setFocus();
    QCoreApplication::sendEvent(line, event);
}

void CFxMainWindowImpl::closeEvent(QCloseEvent* event) {
    // Once the program quits, the close that the quit makes goes through; any other close asks
    // the exit command, which decides.
    CFxSystemServices* services = Services();
    if (services && services->IsQuitting()) {
        // The layout and geometry are taken while the window still shows them.
        FxMainWindowHooks& hooks = GetFxMainWindowHooks();
        if (hooks.saveMainWindowGeometry)
            hooks.saveMainWindowGeometry(this);
        QMainWindow::closeEvent(event);
        event->accept();
        return;
    }
    // Keeps the window open for now; if the exit command goes through, the quit closes it by the
    // branch above.
    event->ignore();
    // The runner is copied so that the closure does not hold the window: a deferred exit may run
    // much later. The active drawing is looked up only then, too.
    const FxShellCommandRunner run = m_runCommand;
    const auto exit = [run] {
        // Two cancel requests go ahead of the command name, so that a running command is ended
        // before the exit starts.
        run(true, ACTIVE_DOCUMENT(), BuildResbufChain(kCancelItem, kCancelItem, 5005, u"_EXIT", 5000));
    };
    // The person's close while a script runs stops the script and exits after it, asking the person.
    if (!FxDeferPersonsAct(QStringLiteral("exit"), tr("the person closed the window"), exit))
        exit();
}

bool CFxMainWindowImpl::nativeEvent(const QByteArray& eventType, void* message, long* result) {
    // The type is checked before the cast, as the message is a MSG only for this kind of native
    // event.
    if (eventType == FxNativeWindow::NativeEventType() && message) {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_POWERBROADCAST) {
            // Both kinds of resume give the same signal; other power messages give none.
            if (msg->wParam == PBT_APMSUSPEND)
                emit suspendOS();
            else if (msg->wParam == PBT_APMRESUMECRITICAL || msg->wParam == PBT_APMRESUMESUSPEND)
                emit resumeOS();
        }
    }
    // Power messages also continue to the base class and the result is not set here, so the
    // signals only observe them.
    return QMainWindow::nativeEvent(eventType, message, result);
}
