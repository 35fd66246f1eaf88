/*
 * Forms the main window: it registers itself with the application object, routes document events
 * to the drawing view, and answers events that finish start-up or run a queued command. Messages
 * that reach handleMessage open a drawing through the same CreateNewDocument call that start-up
 * uses. An environment variable adds progress lines on standard output and closes the window after
 * start-up or, when its value is forward, after a forwarded drawing.
 */
#include "CFxMainWindowImpl.h"

#include "CFxApplication.h"
#include "CFxCustomEvent.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxFileData.h"
#include "FxMessageHooks.h"
#include "CFxStartupSwitches.h"
#include "CFxSystemServices.h"
#include "OdResBuf.h"

#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>
#include <cstdio>

namespace {
// The result-buffer type of a cancel request (RTCAN).
constexpr int kCancelItem = -5002;
} // namespace

CFxMainWindowImpl::CFxMainWindowImpl(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QCoreApplication::applicationName());
    setCentralWidget(new QMdiArea(this));
    resize(1024, 768);
    // Registered last, so that the application receives a window whose central widget and size are
    // already set.
    if (CFxApplication* app = GetFxApplication())
        app->SetMainWindow(this);
}

CFxMainWindowImpl::~CFxMainWindowImpl() {
    CFxApplication* app = GetFxApplication();
    // Clears the registration only while it still points here, so that another window registered
    // since then stays in place.
    if (app && app->GetMainWindow() == this)
        app->SetMainWindow(nullptr);
}

QStatusBar* CFxMainWindowImpl::GetStatusBar() const {
    // QMainWindow::statusBar() would create a bar when there is none; this search changes nothing
    // and gives null.
    return findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// The document events that the drawing view handles: input text ready, input begins and ends,
// and the others of the document's range.
bool CFxMainWindowImpl::IsViewEvent(int type) {
    // Both ends of the range are included: 1257 and 1266 go to the view, while 1267 does so only
    // if it equals kSystemVariableChanged.
    return (type >= 1257 && type <= 1266) || type == 1270 || type == CFxCustomEvent::kSystemVariableChanged;
}

bool CFxMainWindowImpl::PassToView(QEvent* event) {
    auto* custom = dynamic_cast<CFxCustomEvent*>(event);
    // The document named by the event goes before the active one, so an event for a background
    // document reaches its own view. An event that is not a CFxCustomEvent, or names no document,
    // falls back to the active document.
    CFxDocument* document =
        custom && custom->GetDocument() ? custom->GetDocument() : GetFxMessageHooks().activeDocument();
    QWidget* view = document ? document->GetViewWidget() : nullptr;
    if (view)
        QCoreApplication::sendEvent(view, event);
    // Counts as handled even when there was no view to take it, so QMainWindow does not see these
    // events.
    return true;
}

bool CFxMainWindowImpl::event(QEvent* event) {
    if (IsViewEvent(static_cast<int>(event->type())))
        return PassToView(event);
    switch (static_cast<int>(event->type())) {
    case kStartupFinished:
        OnStartupFinished();
        return true;
    case kRunQueuedCommand:
        RunQueuedCommand();
        return true;
    default:
        return QMainWindow::event(event);
    }
}

void CFxMainWindowImpl::RunQueuedCommand() {
    CFxApplication* app = GetFxApplication();
    if (!app)
        return;
    const OdResBufPtr chain = app->DequeueCommand();
    // Cleared before the new chain runs, so that a current chain set during the run is not wiped
    // afterwards.
    app->SetCurrentCommandChain(OdResBufPtr());
    CFxSystemServices* services = GetFxSystemServices();
    if (chain && services)
        services->RunCommandChain(nullptr, chain);
}

void CFxMainWindowImpl::OnStartupFinished() {
    // Unlike handleMessage, start-up passes the drawing name on even when it is empty.
    if (CFxApplication* app = GetFxApplication())
        app->CreateNewDocument(app->GetStartupSwitches().GetDrawingFile());
    // Being set is enough to turn the reports on, even with an empty value.
    if (!qEnvironmentVariableIsSet(QuitAfterStartupVariable()))
        return;
    Report(QStringLiteral("TARVEKQT: start-up finished"));
    Report(QStringLiteral("TARVEKQT: active drawing ") + ActiveDrawingName());
    ReportStatusBarButtons();
    // With the value forward the window stays open, and handleMessage closes it later. The zero
    // timer runs close from the event loop, after this handler has returned.
    if (qgetenv(QuitAfterStartupVariable()) != "forward")
        QTimer::singleShot(0, this, &QWidget::close);
}

QString CFxMainWindowImpl::ActiveDrawingName() {
    CFxDocument* document = GetFxMessageHooks().activeDocument();
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db)
        return QStringLiteral("(none)");
    // The folder is dropped and a new drawing is marked: /tmp/Plan1.dwg gives Plan1.dwg (untitled)
    // while it is a new file, and Plan1.dwg otherwise.
    const QString name = QFileInfo(db->GetFileData()->GetFilename().toQString()).fileName();
    return db->GetFileData()->IsNewFile() ? name + QStringLiteral(" (untitled)") : name;
}

void CFxMainWindowImpl::ReportStatusBarButtons() const {
    QStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    QStringList shown;
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        // Asks whether the button would show if the bar were shown, so the report does not depend
        // on the window being on screen.
        if (button->isVisibleTo(bar))
            shown << button->objectName();
    }
    Report(QStringLiteral("TARVEKQT: status bar ") + shown.join(QLatin1Char(' ')));
}

void CFxMainWindowImpl::Report(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Flushed at once, so that a program reading the output through a pipe gets the line without
    // waiting for the buffer to fill.
    std::fflush(stdout);
}

void CFxMainWindowImpl::handleMessage(const QString& message, bool& handled) {
    // Stays false on the early return for a message without a drawing; needToShow is not emitted
    // then either, and the running command is not cancelled.
    handled = false;
    // The arguments come back exactly as sent: blanks inside a path are kept.
    const QStringList arguments = CFxSingleApplication::SplitMessage(message);
    int count = arguments.size();
    CFxStartupSwitches switches(count, nullptr, arguments);
    const QString drawing = switches.GetDrawingFile();
    if (drawing.isEmpty())
        return;
    // Cancel what the active document is running before the drawing opens.
    if (CFxSystemServices* services = GetFxSystemServices())
        services->RunCommandChain(nullptr, OdResBuf::newRb(kCancelItem));
    if (CFxApplication* app = GetFxApplication())
        app->CreateNewDocument(drawing);
    handled = true;
    emit needToShow();
    if (qgetenv(QuitAfterStartupVariable()) == "forward") {
        Report(QStringLiteral("TARVEKQT: forwarded ") + drawing);
        // Closing is left to the event loop, so the caller still gets handled back before the
        // window starts to close.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}
