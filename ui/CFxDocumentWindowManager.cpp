/*
 * Hosts document windows in one of two ways, fixed at construction: as sub-windows of an MDI area
 * or in separate QMainWindow frames. DocumentCreated wraps a window and places it, ActivateWindow
 * makes it the active one, and DocumentToBeDestroyed takes it out again. For separate frames an
 * event filter handles keys, activation and closing, and hands an activation on as a signal
 * instead of switching at once. The m_last* values carry size and place from one frame to the next
 * and to the profile settings, so loaded geometry affects the frames created after
 * LoadWindowGeometry.
 */
#include "CFxDocumentWindowManager.h"

#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxWorkspaceImpl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// New frames are placed this far right and down from the one before.
constexpr int kCascadeStep = 30;

// A function-local static is built on first use, so an installer can be registered even during
// static initialization.
CFxDocumentWindowManager::ShortcutInstaller& Installer() {
    static CFxDocumentWindowManager::ShortcutInstaller installer;
    return installer;
}

// Where the geometry of the last top-level document window is kept between runs.
const char16_t* const kGeometryGroup = u"window";

// Null as soon as one link is missing: services, profile manager, current profile or its settings.
// Loading and saving then do nothing.
CFxSettings* ProfileSettings() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

// Opens the store for the span of one read or write.
class FxSettingsOpenScope {
public:
    // Open and Close stay paired on every way out of the enclosing block; a copy would close the
    // store a second time.
    explicit FxSettingsOpenScope(CFxSettings& settings) : m_settings(settings) { m_settings.Open(); }
    ~FxSettingsOpenScope() { m_settings.Close(); }
    FxSettingsOpenScope(const FxSettingsOpenScope&) = delete;
    FxSettingsOpenScope& operator=(const FxSettingsOpenScope&) = delete;

private:
    CFxSettings& m_settings;
};

// Takes a snapshot in the manager's iteration order, on which GetAdjacentDocumentNumber bases next
// and previous.
std::vector<std::uint16_t> DocumentNumbers() {
    std::vector<std::uint16_t> numbers;
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    if (!manager)
        return numbers;
    for (CFxDocumentIteratorPtr it = manager->NewIterator(); !it.isNull() && !it->IsDone(); it->Next()) {
        if (CFxDocument* document = it->GetDocument())
            numbers.push_back(document->GetFxNumber());
    }
    return numbers;
}

} // namespace

void CFxDocumentWindowManager::SetShortcutInstaller(ShortcutInstaller installer) {
    Installer() = std::move(installer);
}

void CFxDocumentWindowManager::InstallShortcuts(QWidget* window) {
    // Calling an empty std::function throws std::bad_function_call, so an unset installer is
    // tested for first.
    if (Installer() && window)
        Installer()(window);
}

CFxDocumentWindowManager::CFxDocumentWindowManager(QObject* parent, bool topLevelMode)
    : QObject(parent), m_topLevelMode(topLevelMode) {
    if (m_topLevelMode)
        return;
    // A parent that is not a QMainWindow casts to null; the workspace then has no parent, and the
    // destructor deletes it.
    auto* mainWindow = qobject_cast<QMainWindow*>(parent);
    m_workspace = new CFxWorkspaceImpl(mainWindow);
    if (mainWindow)
        mainWindow->setCentralWidget(m_workspace);
    connect(m_workspace, &QMdiArea::subWindowActivated, this,
            &CFxDocumentWindowManager::OnSubWindowActivated);
}

CFxDocumentWindowManager::~CFxDocumentWindowManager() {
    // The workspace and the frames belong to the main window; a workspace made without one is
    // the manager's own.
    if (m_workspace && !m_workspace->parent())
        delete m_workspace;
}

QWidget* CFxDocumentWindowManager::GetActiveWindow() const {
    if (m_topLevelMode)
        return m_activeWindow;
    return m_workspace->activeSubWindow();
}

QWidget* CFxDocumentWindowManager::DocumentCreated(QWidget* window) {
    if (!window)
        return nullptr;
    // The frame must be made before Place runs: MakeTopLevelFrame appends it to m_windows, and
    // Place recognizes a sole frame by a list size of 1.
    QWidget* frame = m_topLevelMode ? MakeTopLevelFrame(window) : m_workspace->AddDocumentWindow(window);
    Place(frame);
    return frame;
}

QWidget* CFxDocumentWindowManager::MakeTopLevelFrame(QWidget* window) {
    // Qt::Window makes the frame a window of its own although the main window is its parent.
    auto* frame = new QMainWindow(qobject_cast<QWidget*>(parent()), Qt::Window);
    frame->setCentralWidget(window);
    frame->installEventFilter(this);
    // Closing a frame does not count towards quitting the application when its last window closes.
    frame->setAttribute(Qt::WA_QuitOnClose, false);
    m_windows.append(frame);
    InstallShortcuts(frame);
    return frame;
}

// Frames open cascaded at two thirds of the area's height; a top-level frame takes the size of
// the active one, and the first one opens maximized until a size is remembered.
void CFxDocumentWindowManager::Place(QWidget* frame) {
    QRect area;
    if (m_topLevelMode) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    } else {
        area = m_workspace->rect();
    }
    const int areaWidth = area.width();
    const int areaHeight = area.height();
    // An area of 1920 by 1080 gives height 720 and width 1920 - 1080 + 720 + 30 = 1590, which
    // leaves 330 free across and 360 down for the cascade. std::abs keeps the width from going
    // negative in a tall, narrow area: 300 by 1200 gives -70, used as 70.
    int height = 2 * areaHeight / 3;
    int width = std::abs(areaWidth - areaHeight + height + kCascadeStep);
    // The active frame's current size replaces the remembered one, so a resize by the user carries
    // over to the next frame.
    if (m_topLevelMode && m_activeWindow) {
        m_lastWidth = m_activeWindow->width();
        m_lastHeight = m_activeWindow->height();
    }
    const bool sizeRemembered = m_lastWidth > 0 && m_lastHeight > 0;
    if (m_topLevelMode && sizeRemembered) {
        width = m_lastWidth;
        height = m_lastHeight;
    }
    // Starts again at the corner when the frame would come too near the bottom. With height 720 in
    // an area 1080 high, the offsets 0 to 300 pass, which is eleven frames; at 330 the sum 330 +
    // 720 + 30 reaches 1080 and resets to 0.
    if (m_cascadeY + height + kCascadeStep >= areaHeight)
        m_cascadeX = m_cascadeY = 0;
    // With no other frame open, the remembered position replaces the cascade offsets, which still
    // advance below.
    if (m_topLevelMode && m_windows.size() == 1)
        frame->move(m_lastX, m_lastY);
    else
        frame->move(m_cascadeX, m_cascadeY);
    frame->resize(width, height);
    if (m_topLevelMode && !sizeRemembered)
        frame->overrideWindowState(Qt::WindowMaximized);
    m_cascadeX += kCascadeStep;
    m_cascadeY += kCascadeStep;
}

void CFxDocumentWindowManager::DocumentToBeDestroyed(QWidget* window) {
    if (!window)
        return;
    if (!m_topLevelMode) {
        m_workspace->RemoveDocumentWindow(window);
        return;
    }
    // The parent has to be read before setParent(nullptr) clears it. Unparenting keeps the
    // document window from being deleted along with the frame.
    auto* frame = qobject_cast<QMainWindow*>(window->parentWidget());
    window->setParent(nullptr);
    if (!frame)
        return;
    int index = m_windows.indexOf(frame);
    // Removal comes before close(): eventFilter then no longer recognizes the frame, and the close
    // takes its normal course instead of being ignored. The old index now points at the frame
    // created next. Of A, B, C, closing B selects C at index 1; closing C leaves index 2 in a list
    // of 2 and wraps to A.
    m_windows.removeAll(frame);
    if (index < 0 || index >= m_windows.size())
        index = 0;
    if (frame == m_activeWindow) {
        // Cleared before the neighbour is activated, so FrameActivated reports that activation and
        // has no old frame to go back to.
        m_activeWindow = nullptr;
        if (!m_windows.isEmpty())
            m_windows.at(index)->activateWindow();
    }
    if (m_windows.isEmpty())
        RememberGeometry(frame);
    frame->close();
    // Deferred deletion lets an event still being processed for this frame finish first.
    frame->deleteLater();
}

// x() and y() include the window's border while width() and height() leave it out, which matches
// what move() and resize() take in Place.
void CFxDocumentWindowManager::RememberGeometry(const QWidget* frame) {
    m_lastWidth = frame->width();
    m_lastHeight = frame->height();
    m_lastX = frame->x();
    m_lastY = frame->y();
}

void CFxDocumentWindowManager::ResetCascadePosition() {
    m_cascadeX = 0;
    m_cascadeY = 0;
}

// One table of keys and member addresses serves both loading and saving, so the names cannot drift
// apart. The pointers refer to this object and must not outlive it.
std::array<CFxDocumentWindowManager::GeometryField, 4> CFxDocumentWindowManager::GeometryFields() {
    return {{{u"last_document_x", &m_lastX},
             {u"last_document_y", &m_lastY},
             {u"last_document_width", &m_lastWidth},
             {u"last_document_height", &m_lastHeight}}};
}

void CFxDocumentWindowManager::LoadWindowGeometry() {
    CFxSettings* settings = m_topLevelMode ? ProfileSettings() : nullptr;
    if (!settings)
        return;
    FxSettingsOpenScope open(*settings);
    for (const GeometryField& field : GeometryFields()) {
        if (settings->Contains(kGeometryGroup, field.key))
            *field.value = settings->GetInt(kGeometryGroup, field.key);
    }
}

// A drawing still open at exit keeps its place: the active window's geometry is remembered as
// it would be when that window closed last.
bool CFxDocumentWindowManager::SaveWindowGeometry() {
    CFxSettings* settings = m_topLevelMode ? ProfileSettings() : nullptr;
    if (!settings)
        return false;
    // Without an active frame the one created last is used; with none open, the values already
    // held are written.
    if (QWidget* open = m_activeWindow ? m_activeWindow : (m_windows.isEmpty() ? nullptr : m_windows.last()))
        RememberGeometry(open);
    FxSettingsOpenScope scope(*settings);
    for (const GeometryField& field : GeometryFields())
        settings->SetInt(kGeometryGroup, field.key, *field.value);
    return true;
}

CFxDocumentWindowManager* CFxDocumentWindowManager::FindIn(QObject* mainWindow) {
    return mainWindow
               ? mainWindow->findChild<CFxDocumentWindowManager*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

void CFxDocumentWindowManager::ActivateWindow(QWidget* window) {
    if (!window)
        return;
    if (!m_topLevelMode) {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            m_workspace->setActiveSubWindow(subWindow);
        return;
    }
    // Set before activateWindow(), so the resulting WindowActivate event finds its frame already
    // active and FrameActivated lets it through. In the other order the activation would be
    // reported as a new request to switch.
    m_activeWindow = qobject_cast<QMainWindow*>(window->parentWidget());
    if (!m_activeWindow)
        return;
    m_activeWindow->activateWindow();
    m_lastWidth = m_activeWindow->width();
    m_lastHeight = m_activeWindow->height();
}

std::uint16_t CFxDocumentWindowManager::GetAdjacentDocumentNumber(bool forward) {
    const std::vector<std::uint16_t> numbers = DocumentNumbers();
    if (numbers.empty())
        return 0;
    CFxDocument* active = ACTIVE_DOCUMENT();
    // The list size stands for "not found"; a null active document skips the loop and leaves it
    // so. With numbers 3, 5, 9, forward from 9 wraps to 3 and backward from 3 wraps to 9. A single
    // document is its own neighbour.
    std::size_t at = numbers.size();
    for (std::size_t i = 0; active && i < numbers.size(); ++i) {
        if (numbers[i] == active->GetFxNumber()) {
            at = i;
            break;
        }
    }
    if (at == numbers.size())
        return forward ? 0 : numbers.back();
    if (forward)
        return at + 1 < numbers.size() ? numbers[at + 1] : numbers.front();
    return at > 0 ? numbers[at - 1] : numbers.back();
}

void CFxDocumentWindowManager::OnSubWindowActivated(QMdiSubWindow* pWindow) {
    // QMdiArea also sends null, when no sub-window is active any more; that is not passed on.
    if (pWindow)
        emit subWindowActivated(pWindow->widget());
}

bool CFxDocumentWindowManager::IsDocumentWindow(QObject* object) const {
    auto* frame = qobject_cast<QMainWindow*>(object);
    return frame && m_windows.contains(frame);
}

bool CFxDocumentWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (!IsDocumentWindow(watched))
        return QObject::eventFilter(watched, event);
    auto* frame = static_cast<QMainWindow*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (FrameKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::WindowActivate:
        if (FrameActivated(frame, event))
            return true;
        break;
    case QEvent::Close:
        // The document window turns the close into the close command; the frame goes when the
        // document is destroyed.
        if (QWidget* window = frame->centralWidget())
            window->close();
        // An ignored close event leaves the frame visible, and returning true keeps QMainWindow
        // from handling it.
        event->ignore();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The document keys act as in the workspace; typed text and the Up and Down keys belong to the
// command line of the main window.
bool CFxDocumentWindowManager::FrameKey(QKeyEvent* event) {
    if (FxHandleDocumentKey(event, m_runCommand))
        return true;
    const bool forCommandLine =
        !event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    QObject* mainWindow = parent();
    // Key releases are offered to FxHandleDocumentKey above, but they are not forwarded to the
    // main window.
    if (event->type() != QEvent::KeyPress || !forCommandLine || !mainWindow)
        return false;
    QCoreApplication::sendEvent(mainWindow, event);
    return true;
}

// Activating another frame does not switch by itself: the switch is reported, the frame that was
// active stays so, and the frame is activated once the command made its drawing current.
bool CFxDocumentWindowManager::FrameActivated(QMainWindow* frame, QEvent* event) {
    if (frame == m_activeWindow)
        return false;
    emit subWindowActivated(frame->centralWidget());
    event->ignore();
    // m_activeWindow is read after the signal: if a directly connected slot has already switched
    // through ActivateWindow, the new frame is the one activated here.
    if (m_activeWindow)
        m_activeWindow->activateWindow();
    return true;
}
