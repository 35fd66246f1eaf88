/*
 * Runs a modal preview of a plot and returns the user's decision as the result of exec; it plots
 * nothing itself. The constructor creates the actions, and both the tool bar and the context menu
 * show those same objects. The tool slots pass their choice on to the canvas, while print and
 * cancel end the dialog with a result code. BeforeShowing restores the window geometry from the
 * current profile, and exec stores it again afterwards, with m_geometryRestored telling exec
 * whether this run placed the window.
 */
#include "CDaZedPlotPreview.h"

#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPlPreviewEngine.h"
#include "CFxPlotPreviewScrollArea.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "FxTestProbes.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QGridLayout>
#include <QMainWindow>
#include <QScrollBar>
#include <QToolBar>

#include <utility>

namespace {

const CFxString kGeometryKey(QStringLiteral("geometry"));

// The current profile's settings, or null before a profile is loaded.
CFxSettings* ProfileSettings() {
    // Each step may yield null and the null is passed along, so callers need only one check;
    // without settings, reading falls back to the default placement and saving does nothing.
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

// Keeps the settings open for one read or write, however it ends.
class OpenSettings {
public:
    // Opening in the constructor and closing in the destructor ties the pair to a scope, so an
    // early return or an exception still closes the settings. The settings object must outlive
    // this one, which holds only a reference.
    explicit OpenSettings(CFxSettings& settings) : m_settings(settings) { m_settings.Open(); }
    ~OpenSettings() { m_settings.Close(); }
    OpenSettings(const OpenSettings&) = delete;
    OpenSettings& operator=(const OpenSettings&) = delete;

private:
    CFxSettings& m_settings;
};

// How the last preview window ended, for the test aid's probe "plotpreview".
QString g_lastRun = QStringLiteral("none");

QStringList ProbeLastPreview(CFxMainWindowImpl&) {
    // Reads "last none" until an exec has returned; nested runs overwrite the text too.
    return {QStringLiteral("last ") + g_lastRun};
}

// The comma expression makes the registration run during static initialization; the constant
// exists only to carry that call.
const bool g_probeRegistered = (FxRegisterTestProbe(QStringLiteral("plotpreview"), ProbeLastPreview), true);

} // namespace

CDaZedPlotPreview::CDaZedPlotPreview(CFxPlPreviewEngine* engine, QWidget* parent)
    : CFxDialog(FxBox::PlotPreview, parent, false,
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
      m_engine(engine) {
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    setWindowTitle(tr("Print Preview"));
    setObjectName(QStringLiteral("cfxdlgplotpreview"));

    m_print = AddAction(tr("&Print"), QStringLiteral(":/images/plot/print.png"), &CDaZedPlotPreview::print);
    m_pan = AddAction(tr("&Pan"), QStringLiteral(":/images/plot/realtime.png"), &CDaZedPlotPreview::pan);
    m_zoom = AddAction(tr("&Zoom"), QStringLiteral(":/images/plot/zoom2.png"), &CDaZedPlotPreview::zoom);
    m_zoomWindow = AddAction(tr("Zoom &Window"), QStringLiteral(":/images/plot/ZOOMWIN.png"),
                             &CDaZedPlotPreview::window);
    m_zoomOriginal =
        AddAction(tr("Zoom &Original"), QStringLiteral(":/images/plot/zoom3.png"), &CDaZedPlotPreview::reset);
    m_close =
        AddAction(tr("&Close"), QStringLiteral(":/images/shared/cancel.png"), &CDaZedPlotPreview::cancel);
    auto* tools = new QActionGroup(this);
    // The group is exclusive by default, so checking one tool unchecks the others. Zoom Original
    // stays outside because it is a single step, not a lasting tool.
    for (QAction* action : {m_pan, m_zoom, m_zoomWindow}) {
        action->setCheckable(true);
        tools->addAction(action);
    }
    // setChecked does not emit triggered, so zoom() does not run here, where m_canvas is still
    // null; the canvas gets its matching tool once it exists.
    m_zoom->setChecked(true);
    if (!m_engine || !m_engine->isPlotAllowed())
        m_print->setVisible(false);

    m_toolBar = new QToolBar(this);
    m_toolBar->addAction(m_print);
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_pan, m_zoom, m_zoomWindow, m_zoomOriginal});
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_close);
    m_toolBar->setMovable(true);
    m_toolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Created before the canvas, whose constructor takes them; the dialog's own grid places them
    // beside and below it.
    auto* vertical = new QScrollBar(Qt::Vertical, this);
    auto* horizontal = new QScrollBar(Qt::Horizontal, this);
    vertical->setInvertedAppearance(true);
    horizontal->setInvertedAppearance(true);
    m_canvas = new CFxPlotPreviewScrollArea(m_engine, vertical, horizontal, this);
    // Triggering the action both checks its button and runs zoom(), so the tool bar and the canvas
    // return to Zoom together after a window zoom.
    connect(m_canvas, &CFxPlotPreviewScrollArea::zoomWindowFinished, m_zoom, &QAction::trigger);
    m_canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_canvas->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_canvas->setBackgroundRole(QPalette::Dark);
    m_canvas->setAutoFillBackground(true);
    m_canvas->SetTool(CFxPlotPreviewScrollArea::kZoom);

    grid->addWidget(m_toolBar, 0, 0);
    grid->addWidget(m_canvas, 1, 0);
    grid->addWidget(vertical, 1, 1);
    grid->addWidget(horizontal, 2, 0);
}

QAction* CDaZedPlotPreview::AddAction(const QString& text, const QString& icon,
                                      void (CDaZedPlotPreview::*slot)()) {
    // The dialog is the parent and so deletes the action; placing it in a tool bar or menu is left
    // to the caller.
    auto* action = new QAction(QIcon(icon), text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QList<QAction*> CDaZedPlotPreview::GetActions() const {
    return {m_print, m_pan, m_zoom, m_zoomWindow, m_zoomOriginal, m_close};
}

// The object name is part of the group, so changing it makes geometry stored earlier unreachable.
QString CDaZedPlotPreview::GetGeometryGroup() const {
    // One group for reading and writing, so that the geometry comes back.
    return GetGroupName() + objectName();
}

void CDaZedPlotPreview::print() {
    done(kPrint);
}

void CDaZedPlotPreview::cancel() {
    done(kClose);
}

void CDaZedPlotPreview::pan() {
    m_canvas->SetTool(CFxPlotPreviewScrollArea::kPan);
}

void CDaZedPlotPreview::zoom() {
    m_canvas->SetTool(CFxPlotPreviewScrollArea::kZoom);
}

void CDaZedPlotPreview::window() {
    m_canvas->SetTool(CFxPlotPreviewScrollArea::kZoomWindow);
}

void CDaZedPlotPreview::reset() {
    m_canvas->FitPage();
}

void CDaZedPlotPreview::resizeEvent(QResizeEvent* event) {
    CFxDialog::resizeEvent(event);
    // This is the same call as Zoom Original, so resizing gives up a zoom or pan the user had set.
    m_canvas->FitPage();
}

void CDaZedPlotPreview::contextMenuEvent(QContextMenuEvent* event) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QWidget* parent = frame ? frame->GetMainWindow() : nullptr;
    auto* menu = new CFxMenu(parent ? parent : this);
    // popup returns at once, so the menu must outlive this method and delete itself on closing.
    // The actions belong to the dialog and survive it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(GetActions());
    menu->popup(event->globalPos());
}

void CDaZedPlotPreview::RestoreGeometry() {
    CFxSettings* settings = ProfileSettings();
    QByteArray geometry;
    if (settings) {
        const OpenSettings open(*settings);
        geometry = settings->GetBytes(CFxString(GetGeometryGroup()), kGeometryKey);
    }
    if (geometry.isEmpty()) {
        QScreen* primary = QGuiApplication::primaryScreen();
        const QRect screen = primary ? primary->geometry() : QRect(0, 0, 800, 600);
        // Centres an 800 by 600 window, the size it returns to when no longer maximized: a 1920 by
        // 1080 screen gives x = 960 - 400 = 560 and y = 540 - 300 = 240.
        setGeometry(screen.width() / 2 - 400, screen.height() / 2 - 300, 800, 600);
        showMaximized();
    } else {
        // If restoreGeometry rejects the stored bytes, the window still opens at the screen
        // origin.
        move(0, 0);
        restoreGeometry(geometry);
        show();
    }
}

void CDaZedPlotPreview::SaveGeometry() {
    if (CFxSettings* settings = ProfileSettings()) {
        const OpenSettings open(*settings);
        settings->SetBytes(CFxString(GetGeometryGroup()), kGeometryKey, saveGeometry());
    }
}

// The window is placed (and shown) once the person is known to answer it: behind a script or a
// client's call it takes its default without showing, and its stored geometry stays as it was.
void CDaZedPlotPreview::BeforeShowing() {
    if (m_geometryRestored)
        return;
    // Set before the window is shown, so a repeated call during the same run cannot move it back
    // to its stored place.
    m_geometryRestored = true;
    if (!objectName().isEmpty())
        RestoreGeometry();
    m_canvas->FitPage();
}

int CDaZedPlotPreview::exec() {
    const int result = CFxDialog::exec();
    g_lastRun = QStringLiteral("title %1 visible %2 maximized %3 result %4")
                    .arg(windowTitle())
                    .arg(isVisible() ? 1 : 0)
                    .arg(isMaximized() ? 1 : 0)
                    .arg(result);
    // A nested run reports -1 and leaves the geometry to the outer one; a run that did not show
    // has none to keep.
    if (result == -1 || !std::exchange(m_geometryRestored, false))
        return result;
    // The exchange above has cleared the flag, so a later exec of this dialog restores the
    // geometry again. For -1 the condition stops before the exchange, so the outer run still finds
    // the flag set.
    if (!objectName().isEmpty())
        SaveGeometry();
    return result;
}
