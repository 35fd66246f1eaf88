// The UI manager's side of the main window's state: geometry, dock layout, palette states and the
// floating toolbars, kept in memory and in the current profile's group "window", and the
// full-screen (clean screen) state.
#include "CFxUIImpl.h"

#include "CFxDockWidgetImpl.h"
#include "CFxDockWidgetWin.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxSavedGeometry.h"

#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include <memory>

namespace {

// The key strings of the window state, made once and given up at exit.
struct FxWindowStateKeys {
    const CFxString window{u"window"};
    const CFxString layout{u"layout"};
    const CFxString dockWidgets{u"dockwidgets"};
    const CFxString geometry{u"geometry"};
    const CFxString toolbars{u"toolbars"};
};

std::unique_ptr<FxWindowStateKeys>& KeyHolder() {
    static std::unique_ptr<FxWindowStateKeys> keys;
    return keys;
}

const FxWindowStateKeys& Keys() {
    std::unique_ptr<FxWindowStateKeys>& keys = KeyHolder();
    if (!keys)
        keys = std::make_unique<FxWindowStateKeys>();
    return *keys;
}

// The current profile's main customization file; empty without a profile.
CFxString CurrentMenuFile() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    return files ? files->GetMenuFile() : CFxString();
}

// The settings group of a main customization file's layout. The path becomes one group name:
// the store would read each "/" or "\" as a nested group.
CFxString LayoutGroup(const CFxString& file) {
    QString name = QDir::toNativeSeparators(file.toQString());
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return Keys().window + CFxString(u"/") + CFxString(name);
}

CFxString LayoutFileName(const CFxString& file) {
    return file.isEmpty() ? CurrentMenuFile() : file;
}

bool IsTopLevelMode(QMainWindow* window) {
    CFxDocumentWindowManager* windows = CFxDocumentWindowManager::FindIn(window);
    return windows && windows->IsTopLevelMode();
}

// The available area of every screen, and the primary one's index.
QVector<QRect> AvailableScreens(int& primary) {
    QVector<QRect> areas;
    const QList<QScreen*> screens = QGuiApplication::screens();
    primary = std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    for (QScreen* screen : screens)
        areas << screen->availableGeometry();
    return areas;
}

} // namespace

void CFxUIImpl::DestroyWindowStateKeys() {
    KeyHolder().reset();
}

QMainWindow* CFxUIImpl::MainWindow() const {
    CFxMainFrame* frame = MainFrame();
    return frame ? frame->GetMainWindow() : nullptr;
}

// The main window's palettes; a main window of another class lists its docks.
std::vector<CFxDockWidgetImpl*> CFxUIImpl::Palettes(QMainWindow* window) {
    if (auto* main = dynamic_cast<CFxMainWindowImpl*>(window))
        return main->GetDockWidgets();
    std::vector<CFxDockWidgetImpl*> palettes;
    if (window) {
        for (CFxDockWidgetWin* palette : window->findChildren<CFxDockWidgetWin*>())
            palettes.push_back(palette);
    }
    return palettes;
}

void CFxUIImpl::SaveWindowState(CFxSettings* settings) {
    if (!settings)
        return;
    const FxWindowStateKeys& keys = Keys();
    SaveMainWindowLayout(settings, CFxString());
    settings->SetBytes(keys.window, keys.geometry, m_geometry);
    QString names;
    for (const auto& entry : m_paletteStates) {
        settings->SetBytes(keys.window, entry.first, entry.second);
        names += entry.first.toQString() + QLatin1Char('|');
    }
    if (!names.isEmpty())
        settings->SetString(keys.window, keys.dockWidgets, CFxString(names));
    settings->SetString(keys.window, keys.toolbars, CFxString(m_floatingToolbars.join(QLatin1Char('|'))));
}

void CFxUIImpl::RestoreWindowState(CFxSettings* settings) {
    const FxWindowStateKeys& keys = Keys();
    if (!settings || !settings->HasGroup(keys.window))
        return;
    RestoreMainWindowLayout(settings, CFxString());
    m_geometry = settings->GetBytes(keys.window, keys.geometry);
    const QString names = settings->GetString(keys.window, keys.dockWidgets).toQString();
    for (const QString& name : names.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QByteArray state = settings->GetBytes(keys.window, CFxString(name));
        if (!state.isEmpty())
            m_paletteStates[CFxString(name)] = state;
    }
    m_floatingToolbars = settings->GetString(keys.window, keys.toolbars).toQString().split(QLatin1Char('|'));
}

void CFxUIImpl::RestoreMainWindowLayout(CFxSettings* settings, const CFxString& file) {
    if (!settings)
        return;
    const FxWindowStateKeys& keys = Keys();
    const CFxString name = LayoutFileName(file);
    QByteArray layout = name.isEmpty() ? QByteArray() : settings->GetBytes(LayoutGroup(name), keys.layout);
    if (layout.isEmpty())
        layout = settings->GetBytes(keys.window, keys.layout);
    if (!layout.isEmpty())
        m_layout = layout;
}

void CFxUIImpl::SaveMainWindowLayout(CFxSettings* settings, const CFxString& file) {
    if (!settings)
        return;
    const FxWindowStateKeys& keys = Keys();
    const CFxString name = LayoutFileName(file);
    if (!name.isEmpty())
        settings->SetBytes(LayoutGroup(name), keys.layout, m_layout);
    settings->SetBytes(keys.window, keys.layout, m_layout);
}

// While the start-up menu shows, its toolbars are not taken for the workspace's layout.
void CFxUIImpl::SaveMainWindowGeometry() {
    if (m_fullScreen || !MainFrame())
        return;
    QMainWindow* window = MainWindow();
    if (m_menuMode == kMenuModeWorkspace && window && window->isVisible())
        CaptureWindowLayout();
    if (window)
        m_geometry = window->saveGeometry();
}

void CFxUIImpl::CaptureWindowLayout() {
    QMainWindow* window = MainWindow();
    if (!window)
        return;
    m_floatingToolbars.clear();
    for (QToolBar* toolbar : window->findChildren<QToolBar*>()) {
        if (toolbar->isFloating())
            m_floatingToolbars << toolbar->objectName();
    }
    CFxMainFrame* frame = MainFrame();
    if (!window->isVisible() && !(IsTopLevelMode(window) && frame->IsUIReady()))
        return;
    for (CFxDockWidgetImpl* palette : Palettes(window)) {
        if (!palette->GetName().isEmpty())
            m_paletteStates[palette->GetName()] = palette->SaveState();
    }
    if (m_fullScreen)
        return;
    m_layout = window->saveState(0);
    // The workspace's palette list follows what the user showed and closed.
    if (auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(m_currentWorkspace))
        workspace->GetDockableWindows()->CaptureVisibility();
}

void CFxUIImpl::ApplyWindowLayout() {
    QMainWindow* window = MainWindow();
    if (!window)
        return;
    if (!m_layout.isEmpty() && !m_fullScreen) {
        // The toolbars the layout hides and shows keep their places in the workspace's list.
        CFxUIToolbarItemCollection* const current = m_currentToolbars;
        m_currentToolbars = nullptr;
        window->restoreState(m_layout, 0);
        m_currentToolbars = current;
    }
    // A palette shows only in a shown window: before that its mark stays for the main window,
    // which shows the marked palettes once it is ready.
    const bool ready = MainFrame()->IsUIReady();
    for (CFxDockWidgetImpl* palette : Palettes(window)) {
        const auto stored = m_paletteStates.find(palette->GetName());
        if (stored != m_paletteStates.end())
            palette->RestoreState(stored->second);
        if (ready && palette->IsShowPending()) {
            palette->GetWidget()->show();
            palette->GetWidget()->raise();
            palette->SetShowPending(false);
        }
    }
}

// The start-up look hides every palette but the command window, so that NEW and OPEN can still
// be typed and seen when no drawing is open; one still waiting for the window to show stays
// hidden too. The workspace's dockable-window list, which counted it as shown, brings it back.
void CFxUIImpl::HidePalettesForStartupLook(QMainWindow* window) {
    QWidget* commandWindow = nullptr;
    for (CFxDockWidgetImpl* palette : Palettes(window)) {
        if (palette->GetName() == CFxString(u"CommandWindow")) {
            commandWindow = palette->GetWidget();
            continue;
        }
        palette->SetShowPending(false);
    }
    for (QDockWidget* palette : window->findChildren<QDockWidget*>())
        if (palette != commandWindow)
            palette->hide();
}

bool CFxUIImpl::RestoreDockWidget(CFxDockWidgetImpl* palette) const {
    if (!palette || palette->GetName().isEmpty())
        return false;
    const auto stored = m_paletteStates.find(palette->GetName());
    if (stored == m_paletteStates.end())
        return false;
    palette->RestoreState(stored->second);
    return true;
}

void CFxUIImpl::RestoreMainWindowGeometry() {
    if (!MainFrame())
        return;
    QMainWindow* window = MainWindow();
    ApplyWindowLayout();
    FxSavedGeometry saved;
    if (!window || m_geometry.isEmpty() || !FxReadSavedGeometry(m_geometry, saved))
        return;
    int primary = 0;
    const QVector<QRect> screens = AvailableScreens(primary);
    FxFitSavedGeometry(saved, screens, primary, window->sizeHint());
    if (saved.maximized || saved.fullScreen) {
        if (window->normalGeometry() != saved.normal) {
            window->setWindowState(Qt::WindowNoState);
            window->setGeometry(saved.normal);
        }
        Qt::WindowStates state = window->windowState();
        if (saved.maximized)
            state |= Qt::WindowMaximized;
        if (saved.fullScreen)
            state |= Qt::WindowFullScreen;
        window->setWindowState(state);
        return;
    }
    // The window's own area is put back where it was: placing the frame at the saved frame's
    // corner would count the title bar twice where the window manager's frame is not known yet,
    // and the window would creep by its height at every start.
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    window->setGeometry(saved.normal);
}

// Clean screen keeps only the command window: the layout is captured on the way in and given
// back on the way out.
void CFxUIImpl::SetFullScreen(bool on) {
    QMainWindow* window = MainWindow();
    if (!window || on == m_fullScreen)
        return;
    Qt::WindowStates state = window->windowState();
    if (on) {
        state |= Qt::WindowFullScreen;
        m_currentToolbars = nullptr;
        CaptureWindowLayout();
        for (QToolBar* toolbar : window->findChildren<QToolBar*>())
            toolbar->hide();
        for (CFxDockWidgetImpl* palette : Palettes(window)) {
            if (palette->GetName() != CFxString(u"CommandWindow"))
                palette->GetWidget()->hide();
        }
        m_fullScreen = true;
    } else {
        state &= ~Qt::WindowFullScreen;
        m_fullScreen = false;
        // Toolbars shown or hidden from now on join the shown look's list again.
        m_currentToolbars = ShownToolbarSource();
        ApplyWindowLayout();
    }
    window->setWindowState(state);
}

bool CFxUIImpl::IsFloatingToolbar(const CFxString& name) const {
    return m_floatingToolbars.contains(name.toQString(), Qt::CaseSensitive);
}

// CLEANSCREEN of the command module: switches the clean screen on or off.
extern "C" void FxModuleToggleCleanScreen() {
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxUI* ui = services ? services->GetUI() : nullptr)
        ui->SetFullScreen(!ui->IsFullScreen());
}
