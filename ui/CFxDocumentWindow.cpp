/*
 * Hosts one drawing in a view picked by the render engine number, with the sheet tabs and scroll
 * bars laid out around it by UpdateLayout. A bar's change of value runs through OnScrollBarMoved,
 * which turns it into a pan in pixels; the last value of each bar is kept because leaving 0 is
 * handled apart. The title is built from the path in the database's file data. Close requests
 * become shell commands and arrow keys go to the command line. The status bar belongs to the main
 * window, so the model button and single toggles are passed on for the active drawing alone.
 */
#include "CFxDocumentWindow.h"

#include "CDaZedPerformanceData.h"
#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxOverallWindowGL.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxRefEditHistory.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxTabBar.h"
#include "CFxView.h"
#include "FxRunCommand.h"
#include "FxSheetCommand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Both bars run from 0 to 1000 whatever the drawing's size. The last-value members in the header
// start at the same 500, so a change of the middle has to be made there too.
const int kBarRange = 1000;
const int kBarMiddle = 500;

// Falls back to 1 without host services, which ViewKindForRenderEngine maps to the painted view.
int RenderEngine() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->getRENDERENGINE() : 1;
}

// Runs from the constructor's initializer list, before the window is complete, so it works from
// its two arguments alone.
CFxOverallWindow* CreateView(QWidget* parent, CFxDocument* document) {
    switch (CFxDocumentWindow::ViewKindForRenderEngine(RenderEngine())) {
    case CFxDocumentWindow::ViewKind::OpenGL:
        return CFxOverallWindowGL::CreateOverallWindowGL(parent, document);
    case CFxDocumentWindow::ViewKind::PaintedFlagged:
        return CFxOverallWindow::CreateOverallWindow(parent, document, true);
    case CFxDocumentWindow::ViewKind::Painted:
        break;
    }
    return CFxOverallWindow::CreateOverallWindow(parent, document, false);
}

// Without display preferences the scroll bars count as off, while DisplayLayoutTabs below counts
// the tabs as on.
bool DisplayScrollBars() {
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    return display && display->GetDisplayScrollBars();
}

bool DisplayLayoutTabs() {
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    return display ? display->GetDisplayLayoutTabs() : true;
}

// A missing link in the chain down to the user preferences gives 0, which UpdateTitle reads as
// "show the file name alone".
int UseFullPath() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    CFxPreferencesUser* user = preferences ? preferences->GetUserPreferences() : nullptr;
    return user ? user->GetUseFullPath() : 0;
}

// The name of the block being edited in place in the drawing; empty when none is.
QString RefEditName(CFxDocument* document) {
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    CFxDatabaseHistory* history = db ? db->GetDatabaseHistory() : nullptr;
    // The history is looked up by name, so its type is checked by the cast; another type counts as
    // no edit in place.
    auto* stack =
        history ? dynamic_cast<CFxRefEditHistory*>(history->GetHistory(CFxString(u"REFEDIT"))) : nullptr;
    return stack ? CFxString(stack->GetRefEditName()).toQString() : QString();
}

std::function<void()>& TimersDialogOpener() {
    // Built on the first call, so an opener can be set before a window exists. The reference
    // returned is the stored function itself, which SetTimersDialogOpener overwrites.
    static std::function<void()> opener = [] {
        CDaZedPerformanceData dialog;
        dialog.exec();
    };
    return opener;
}

// Set while an arrow key is on its way to the command line, which may hand it back.
bool g_forwardingArrowKey = false;

} // namespace

CFxDocumentWindow::ViewKind CFxDocumentWindow::ViewKindForRenderEngine(int renderEngine) {
    switch (renderEngine) {
    case 2:
    case 5:
        return ViewKind::OpenGL;
    case 3:
        return ViewKind::PaintedFlagged;
    default:
        return ViewKind::Painted;
    }
}

// With "/" as separator and a limit of 20, "/data/jobs/north/site/plan.dwg" (30 characters)
// becomes "/data/jobs/.../plan.dwg". The count starts at 9 for the last part, grows to 10, 15 and
// 20 over "", "data" and "jobs", and "north" would reach 25, which ends the head.
QString CFxDocumentWindow::ShortenedPath(const QString& path, int limit) {
    if (limit <= 0)
        return QFileInfo(path).fileName();
    if (path.size() <= limit)
        return path;
    // Empty parts are kept so that the leading separator of an absolute path comes back when the
    // parts are joined.
    const QStringList parts = path.split(QDir::separator(), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 3)
        return path;
    int length = parts.last().size() + 1;
    QStringList kept;
    // The path is longer than the limit here, so the sum reaches the limit at the part before the
    // last at the latest. The last part is therefore never taken into the head and shown twice.
    for (const QString& part : parts) {
        if (length + part.size() >= limit)
            break;
        kept << part;
        length += part.size() + 1;
    }
    kept << QStringLiteral("...") << parts.last();
    return kept.join(QDir::separator());
}

// The centre travels half the difference between field and box to each side of the box's centre.
// For a field of 100 and a box from 0 to 300 that is 100, so value 750 gives 150 + 250 * 100 / 500
// = 200, and value 1000 gives 250, where the view's edge meets the box's edge at 300.
double CFxDocumentWindow::ScrolledCentre(double field, double boxMin, double boxMax, int value) {
    const double halfRange = std::fabs((field - std::fabs(boxMax - boxMin)) * 0.5);
    return (boxMin + boxMax) * 0.5 + (value - kBarMiddle) * halfRange / kBarMiddle;
}

// An empty function is allowed and turns the shortcut off, since event() tests the opener before
// it calls it.
void CFxDocumentWindow::SetTimersDialogOpener(std::function<void()> opener) {
    TimersDialogOpener() = std::move(opener);
}

// Members are built in the order the header declares them, and m_view reads m_overallWindow, so
// the view host has to stay declared before it.
CFxDocumentWindow::CFxDocumentWindow(CFxDocument* document)
    : m_document(document), m_tabBar(new CFxTabBar(document, this)),
      m_overallWindow(CreateView(this, document)), m_view(m_overallWindow->GetWidget()),
      m_horizontalBar(MakeScrollBar(Qt::Horizontal)), m_verticalBar(MakeScrollBar(Qt::Vertical)) {
    // The document owns its window and frees it when it goes, so a close never deletes it: a
    // window that deleted itself on close would leave its document holding a freed window.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The GL surface is painted afresh when the system wakes up.
    if (qobject_cast<CFxOverallWindowGL*>(m_view)) {
        if (QWidget* mainWindow = FxShellMainWindow()) {
            // The signal is looked up by name because the main window is known here only as a
            // QWidget; a connection to a signal it lacks would fail with a runtime warning.
            if (mainWindow->metaObject()->indexOfSignal("resumeOS()") >= 0)
                connect(mainWindow, SIGNAL(resumeOS()), m_view, SLOT(OSWakeup()));
        }
    }
    // Connected after MakeScrollBar has put the bars at the middle, so the starting value does not
    // set off a pan.
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &CFxDocumentWindow::OnHorizontalScrollBarMoved);
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &CFxDocumentWindow::OnVerticalScrollBarMoved);
    // Hidden explicitly, because child widgets otherwise appear together with their parent when it
    // is first shown.
    if (!DisplayScrollBars()) {
        m_horizontalBar->hide();
        m_verticalBar->hide();
    }
    setAcceptDrops(true);
    UpdateLayout();
}

// The connection to the main window's wake-up signal goes with the view widget, a child.
CFxDocumentWindow::~CFxDocumentWindow() = default;

QScrollBar* CFxDocumentWindow::MakeScrollBar(Qt::Orientation orientation) {
    auto* bar = new QScrollBar(orientation, this);
    // The range has to come before the value: a slider clamps its value, and Qt's default range
    // ends at 99, so 500 would be cut down.
    bar->setRange(0, kBarRange);
    bar->setPageStep(30);
    bar->setTracking(true);
    bar->setSingleStep(10);
    bar->setValue(kBarMiddle);
    // Makes the bar send a signal in place of opening Qt's own menu. Both bars share the slot,
    // which finds out by sender() which one was clicked.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, &CFxDocumentWindow::DisplayScrollBarContextMenu);
    return bar;
}

void CFxDocumentWindow::RefreshTitle() {
    CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
    if (!db)
        return;
    CFxFileData* file = db->GetFileData();
    // A drawing without file data gets an empty path and counts as writable.
    UpdateTitle(file ? file->GetFilename().toQString() : QString(), file && file->IsReadOnly());
    m_tabBar->UpdateTabs();
}

// An edit of the block "door" in a read-only plan.dwg gives, untranslated and with a limit of 0,
// "door-in-plan.dwg[*]- Read Only". Qt puts its modified mark at "[*]" and hides the placeholder
// while the window is unmodified.
void CFxDocumentWindow::UpdateTitle(const QString& path, bool readOnly) {
    const QFileInfo info(path);
    // Set before the title is built, because GetFileName reads it. The canonical path exists only
    // for a file on disk, so a drawing without one keeps its bare name, or the path as given when
    // that name is empty.
    m_filePath = info.exists() ? info.canonicalFilePath() : info.fileName();
    if (m_filePath.isEmpty())
        m_filePath = path;
    setWindowModified(false);
    const int limit = UseFullPath();
    QString title = (limit <= 0 ? GetFileName() : ShortenedPath(path, limit)) + QStringLiteral("[*]");
    if (readOnly)
        title += tr("- Read Only");
    const QString refEdit = RefEditName(m_document);
    if (!refEdit.isEmpty())
        title = refEdit + tr("-in-") + title;
    setWindowTitle(title);
    // The enclosing sub-window gets the same text, placeholder included.
    if (QWidget* parent = parentWidget())
        parent->setWindowTitle(title);
}

QString CFxDocumentWindow::GetFileName() const {
    return QFileInfo(m_filePath).fileName();
}

// The tab height h also serves as the thickness of both bars. At 900 by 600 with h 20, tabs 700
// wide in total and both preferences on, the view gets 880 by 580, the tabs are cut to 600, the
// horizontal bar starts at 600 and is 280 wide, and the vertical bar stands at 880.
void CFxDocumentWindow::UpdateLayout() {
    const int tabCount = m_tabBar->count();
    const int h = tabCount > 0 ? m_tabBar->tabRect(tabCount - 1).height() : m_tabBar->height();
    int t = 0;
    for (int i = 0; i < tabCount; ++i)
        t += m_tabBar->tabSizeHint(i).width();
    t = qMin(t, width());
    const int w3 = (2 * width()) / 3;
    // Room is given by the preferences and not by what is visible, so ShowLayoutTabs and
    // ShowScrollBars lay out correctly only once the preference holds the new value.
    const bool bars = DisplayScrollBars();
    const bool tabs = DisplayLayoutTabs();
    int viewWidth = width();
    int viewHeight = height();
    if (bars) {
        viewWidth -= h;
        t = qMin(t, w3);
    }
    m_tabBar->setGeometry(0, height() - h, t, h);
    // Tabs and horizontal bar share one bottom row, so its height is taken off once even when both
    // are on.
    if (tabs || bars)
        viewHeight -= h;
    const int x = tabs ? w3 : 0;
    m_horizontalBar->setGeometry(x, height() - h, width() - x - h, h);
    // The horizontal page step keeps the vertical one's share of the view; a window too small to
    // give the ratio a positive size keeps the step it has.
    const double barWidth = width() - x - h;
    // With a bar width of 280, a height of 580 and a vertical step of 30, the horizontal step
    // becomes 30 / (280 / 580), cut to 62.
    const double barHeight = height() - h;
    if (barWidth > 0 && barHeight > 0)
        m_horizontalBar->setPageStep(int(m_verticalBar->pageStep() / (barWidth / barHeight)));
    m_verticalBar->setGeometry(width() - h, 0, h, height() - h);
    m_view->setGeometry(0, 0, viewWidth, viewHeight);
}

void CFxDocumentWindow::ShowLayoutTabs(bool show) {
    m_tabBar->setVisible(show);
    UpdateLayout();
}

void CFxDocumentWindow::ShowScrollBars(bool show) {
    m_horizontalBar->setVisible(show);
    m_verticalBar->setVisible(show);
    UpdateLayout();
}

// Each bar hands over its own last value by reference, so leaving 0 on one bar does not affect the
// other.
void CFxDocumentWindow::OnHorizontalScrollBarMoved(int value) {
    OnScrollBarMoved(m_horizontalBar, false, value, m_lastHorizontalValue);
}

void CFxDocumentWindow::OnVerticalScrollBarMoved(int value) {
    OnScrollBarMoved(m_verticalBar, true, value, m_lastVerticalValue);
}

void CFxDocumentWindow::OnScrollBarMoved(QScrollBar* bar, bool vertical, int value, int& lastValue) {
    // A bar at 0 stepped to 10 jumps to 500 without a pan. Setting 500 calls this method again
    // while lastValue is still 0, so the inner call takes this branch too; its own setValue
    // changes nothing and sends no signal, which ends the nesting.
    if (lastValue <= 0) {
        // A bar left at its start springs back to the middle; the drawing stays where it is.
        bar->setValue(kBarMiddle);
    } else if (CFxView* view = m_document ? m_document->GetActiveFxView() : nullptr) {
        OdGeExtents3d box;
        const double pixel = view->GetPixelSize();
        // Without extents there is nothing to place the view against, and the pixel size is a
        // divisor below.
        if (view->GetExtents(box) && pixel > 0.0) {
            // The target is brought into eye coordinates because the new centre is worked out
            // along the eye axes.
            const OdGePoint3d target = OdGePoint3d(view->GetTarget()).transformBy(view->worldToEye());
            // Keeps a change made to this bar during the pan from coming back here as another
            // move.
            const QSignalBlocker blocker(bar);
            // A vertical bar has 0 at its top while y grows upwards, so its value is mirrored: 250
            // is worked out as 750. Dividing by the pixel size turns eye units into pixels; 50
            // units at 0.5 per pixel are 100 pixels.
            if (vertical) {
                const double y = ScrolledCentre(view->GetFieldHeight(), box.minPoint().y, box.maxPoint().y,
                                                kBarRange - value);
                m_overallWindow->PanPixels(0.0, (y - target.y) / pixel);
            } else {
                const double x =
                    ScrolledCentre(view->GetFieldWidth(), box.minPoint().x, box.maxPoint().x, value);
                m_overallWindow->PanPixels(-(x - target.x) / pixel, 0.0);
            }
        }
    }
    lastValue = value;
}

int CFxDocumentWindow::ValueAt(QScrollBar* bar, const QPoint& pos) {
    // Filled by hand because QScrollBar's own method for it is protected. The style needs range,
    // position and page step to work out where the handle lies.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect groove =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QRect handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // The handle's length is taken off the groove, since its leading edge can travel only that
    // far. A horizontal groove from 0 to 199 with a handle of 40 leaves 160, so a click at 80
    // gives 500; positions beyond either end give the end values.
    int start, end, position;
    bool upsideDown = option.upsideDown;
    if (bar->orientation() == Qt::Horizontal) {
        start = groove.x();
        end = groove.right() - handle.width() + 1;
        position = pos.x();
        if (bar->layoutDirection() == Qt::RightToLeft)
            upsideDown = !upsideDown;
    } else {
        start = groove.y();
        end = groove.bottom() - handle.height() + 1;
        position = pos.y();
    }
    return QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), position - start, end - start,
                                           upsideDown);
}

void CFxDocumentWindow::DisplayScrollBarContextMenu(const QPoint& pos) {
    // sender() is set only while a signal is being delivered, so a direct call returns here.
    auto* bar = qobject_cast<QScrollBar*>(sender());
    if (!bar)
        return;
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    CFxMenu menu(this);
    QAction* here = menu.addAction(tr("Scroll here"));
    menu.addSeparator();
    struct Entry {
        const char* horizontal;
        const char* vertical;
        QAbstractSlider::SliderAction action;
    };
    // The texts are only marked for translation here and translated when the menu is filled, so
    // the static table holds no fixed language. A row without texts stands for a separator.
    static const Entry kEntries[] = {
        {QT_TR_NOOP("Left edge"), QT_TR_NOOP("Top"), QAbstractSlider::SliderToMinimum},
        {QT_TR_NOOP("Right edge"), QT_TR_NOOP("Bottom"), QAbstractSlider::SliderToMaximum},
        {nullptr, nullptr, QAbstractSlider::SliderNoAction},
        {QT_TR_NOOP("Page left"), QT_TR_NOOP("Page up"), QAbstractSlider::SliderPageStepSub},
        {QT_TR_NOOP("Page right"), QT_TR_NOOP("Page down"), QAbstractSlider::SliderPageStepAdd},
        {nullptr, nullptr, QAbstractSlider::SliderNoAction},
        {QT_TR_NOOP("Scroll left"), QT_TR_NOOP("Scroll up"), QAbstractSlider::SliderSingleStepSub},
        {QT_TR_NOOP("Scroll right"), QT_TR_NOOP("Scroll down"), QAbstractSlider::SliderSingleStepAdd},
    };
    for (const Entry& entry : kEntries) {
        if (!entry.horizontal) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(tr(horizontal ? entry.horizontal : entry.vertical));
        action->setData(int(entry.action));
    }
    QAction* chosen = menu.exec(bar->mapToGlobal(pos));
    if (!chosen)
        return;
    // "Scroll here" carries no action data, so it is told apart first. Either way the bar's value
    // changes, and the pan follows from its valueChanged signal.
    if (chosen == here)
        bar->setValue(ValueAt(bar, pos));
    else
        bar->triggerAction(QAbstractSlider::SliderAction(chosen->data().toInt()));
}

bool CFxDocumentWindow::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
        // Both Ctrl and Alt must be down, and further modifiers do not matter. The key still goes
        // on to the base class after the opener returns.
        if ((key->modifiers() & chord) == chord && key->key() == Qt::Key_T &&
            CFxIncrementalTimerManager::isEnabled()) {
            if (TimersDialogOpener())
                TimersDialogOpener()();
        }
    }
    return QWidget::event(event);
}

void CFxDocumentWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // An arrow key handed back by the command line ends here; forwarding it again would
        // recurse without end.
        if (g_forwardingArrowKey)
            return;
        CFxSystemServices* services = GetFxSystemServices();
        CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
        QWidget* commandLine = frame ? frame->GetCommandLine() : nullptr;
        if (!commandLine)
            return;
        // sendEvent returns after the key has been handled, so the flag covers just that span. The
        // event stays the caller's, which rules out posting it.
        g_forwardingArrowKey = true;
        commandLine->setFocus();
        QCoreApplication::sendEvent(commandLine, event);
        g_forwardingArrowKey = false;
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

void CFxDocumentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void CFxDocumentWindow::closeEvent(QCloseEvent* event) {
    if (!m_document || !m_document->IsValid()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // The person's close while a script runs stops the script and closes after it, asking the
    // person.
    const QPointer<CFxDocumentWindow> window(this);
    // The close may run later, when the window is already gone; the guarded pointer then makes it
    // do nothing.
    const auto close = [window] {
        if (window)
            window->RequestClose();
    };
    // A false result means the close was not put off, so it runs at once.
    if (!FxDeferPersonsAct(QStringLiteral("close %1").arg(m_document->GetFxNumber()),
                             tr("the person closed the drawing %1").arg(GetFileName()), close))
        RequestClose();
}

// Checks the document again because a deferred call can come after it has closed. For a background
// drawing the active one runs the command that activates it, and without an active drawing nothing
// happens.
void CFxDocumentWindow::RequestClose() {
    if (!m_document || !m_document->IsValid())
        return;
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (m_document == active)
        m_runCommand(true, m_document, FxCloseDocumentChain());
    else if (active)
        m_runCommand(true, active, FxActivateDocumentChain(m_document->GetFxNumber()));
}

void CFxDocumentWindow::WriteToCommandWindow(const QString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(text), m_document);
}

namespace {

CFxStatusBar* MainStatusBar() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetFxStatusBar() : nullptr;
}

// The toggles a document reports by name, and the bar's update for each.
struct ToggleUpdate {
    const char* name;
    void (CFxStatusBar::*update)(bool);
};
// SetStatusToggle finds the row by exact, case-sensitive name and calls its member function; a
// name without a row is ignored.
const ToggleUpdate kToggleUpdates[] = {
    {"GRID", &CFxStatusBar::UpdateGRIDButton},
    {"SNAP", &CFxStatusBar::UpdateSNAPButton},
    {"LWT", &CFxStatusBar::UpdateLWTButton},
    {"ORTHO", &CFxStatusBar::UpdateORTHOButton},
};

} // namespace

void CFxDocumentWindow::RefreshAtIdlePrompt(bool statusBar) {
    // Noted before the early return, so a request for the status bar counts even when a refresh is
    // already posted. Calls with false, true and false in one turn give one refresh that includes
    // the bar.
    m_idleRefreshStatusBar = m_idleRefreshStatusBar || statusBar;
    if (m_idleRefreshPosted)
        return;
    m_idleRefreshPosted = true;
    // The window is the context object, so Qt drops the queued call if the window is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a request made during the refresh posts a new one.
            m_idleRefreshPosted = false;
            RefreshTitle();
            if (std::exchange(m_idleRefreshStatusBar, false))
                RefreshStatusBar();
        },
        Qt::QueuedConnection);
}

void CFxDocumentWindow::RefreshStatusBar() {
    if (CFxStatusBar* bar = MainStatusBar())
        bar->UpdateButtons(m_document);
}

void CFxDocumentWindow::SetModelButton(bool model) {
    CFxStatusBar* bar = MainStatusBar();
    // The bar gets the flag inverted, and a change in a background drawing is dropped so that it
    // does not overwrite the active one's state.
    if (bar && m_document && m_document == ACTIVE_DOCUMENT())
        bar->UpdateMODELButton(!model);
}

void CFxDocumentWindow::SetStatusToggle(const char* name, bool on) {
    CFxStatusBar* bar = MainStatusBar();
    // Only the active drawing's state shows in the bar.
    if (!bar || !name || !m_document || m_document != ACTIVE_DOCUMENT())
        return;
    for (const ToggleUpdate& row : kToggleUpdates) {
        if (std::strcmp(row.name, name) == 0)
            (bar->*row.update)(on);
    }
}
