#include "FxTestProbes.h"

#include "CFxCommandContext.h"
#include "CDeZurerevoziWindow.h"
#include "CFxCommandWindow.h"
#include "CFxDockWidgetImpl.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxMatrixToolbar.h"
#include "CFxScriptEngine.h"
#include "CFxSelectionSet.h"
#include "CFxStatusBarImpl.h"
#include "CFxSystemServices.h"
#include "CFxTestEventPlayer.h"
#include "CFxVSTA.h"
#include "CFxVSTAHookup.h"
#include "CFxView.h"
#include "CFxOutputWindow.h"
#include "CFxOverallWindow.h"
#include "FxPropertiesProbe.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbMText.h"
#include "OdDbObjectIterator.h"
#include "OdDbText.h"
#include "OdGeExtents3d.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <map>

namespace {

QString AreaName(int area) {
    switch (area) {
    case Qt::LeftDockWidgetArea:
        return QStringLiteral("left");
    case Qt::RightDockWidgetArea:
        return QStringLiteral("right");
    case Qt::TopDockWidgetArea:
        return QStringLiteral("top");
    case Qt::BottomDockWidgetArea:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("none");
    }
}

QString Geometry(const QWidget* widget) {
    const QRect r = widget->geometry();
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A title as the window shows it: the modified mark in place of its placeholder.
QString ShownTitle(const QWidget* widget) {
    QString title = widget->windowTitle();
    return title.replace(QStringLiteral("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
}

QString ToolbarPlace(QMainWindow& window, QToolBar* toolbar) {
    if (toolbar->isFloating())
        return QStringLiteral("floating");
    switch (window.toolBarArea(toolbar)) {
    case Qt::LeftToolBarArea:
        return QStringLiteral("left");
    case Qt::RightToolBarArea:
        return QStringLiteral("right");
    case Qt::TopToolBarArea:
        return QStringLiteral("top");
    case Qt::BottomToolBarArea:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("none");
    }
}

// "main geometry <x>,<y> <w>x<h> state normal|maximized|fullscreen|minimized", then
// "floating toolbars <names>".
QStringList MainWindowStateLines(CFxMainWindowImpl& window) {
    QString state = QStringLiteral("normal");
    if (window.isFullScreen())
        state = QStringLiteral("fullscreen");
    else if (window.isMaximized())
        state = QStringLiteral("maximized");
    else if (window.isMinimized())
        state = QStringLiteral("minimized");
    QStringList floating;
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
        if (toolbar->isFloating())
            floating << toolbar->objectName();
    }
    return {QStringLiteral("main geometry %1 state %2").arg(Geometry(&window), state),
            QStringLiteral("floating toolbars %1").arg(floating.join(QLatin1Char(' ')))};
}

// One line per toolbar of the main window: "toolbar <object name> title <title> area
// top|right|bottom|left|floating visible 0|1 icon <w>x<h> buttons <with an icon>/<all>".
QStringList ProbeToolbars(CFxMainWindowImpl& window) {
    QStringList lines;
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
        int buttons = 0;
        int withIcon = 0;
        for (QAction* action : toolbar->actions()) {
            // A hidden action is no button: the option toolbar keeps its unused ones for reuse.
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action) || !action->isVisible())
                continue;
            ++buttons;
            if (!action->icon().isNull())
                ++withIcon;
        }
        lines << QStringLiteral("toolbar %1 title %2 area %3 visible %4 icon %5x%6 buttons %7/%8")
                     .arg(toolbar->objectName(), toolbar->windowTitle(), ToolbarPlace(window, toolbar))
                     .arg(toolbar->isVisible() ? 1 : 0)
                     .arg(toolbar->iconSize().width())
                     .arg(toolbar->iconSize().height())
                     .arg(withIcon)
                     .arg(buttons);
    }
    return lines;
}

// "main title <title>", "palette <name> form dock|window area <area> floating 0|1 visible 0|1 index <n>",
// then "document <number> frame subwindow|window geometry <x>,<y> <w>x<h> maximized 0|1 visible 0|1", then
// the status bar's holder, then the main window's geometry and state and its floating toolbars.
QStringList ProbeWindows(CFxMainWindowImpl& window) {
    QStringList lines;
    lines << QStringLiteral("main title %1").arg(ShownTitle(&window));
    for (CFxDockWidgetImpl* palette : window.GetDockWidgets()) {
        QWidget* widget = palette->GetWidget();
        auto* dock = qobject_cast<QDockWidget*>(widget);
        const bool floating = dock ? dock->isFloating() : true;
        lines << QStringLiteral("palette %1 form %2 area %3 floating %4 visible %5 index %6")
                     .arg(palette->GetName().toQString(),
                          dock ? QStringLiteral("dock") : QStringLiteral("window"),
                          floating ? QStringLiteral("none") : AreaName(window.GetDockWidgetArea(palette)))
                     .arg(floating ? 1 : 0)
                     .arg(widget->isVisible() ? 1 : 0)
                     .arg(widget->property("index").toInt());
    }
    if (auto* options = window.findChild<QDockWidget*>(QStringLiteral("OptionsWidget"))) {
        lines << QStringLiteral("dock OptionsWidget floating %1 visible %2 closable %3 areas %4")
                     .arg(options->isFloating() ? 1 : 0)
                     .arg(options->isVisible() ? 1 : 0)
                     .arg(options->features().testFlag(QDockWidget::DockWidgetClosable) ? 1 : 0)
                     .arg(int(options->allowedAreas()));
    }
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    for (CFxDocumentIteratorPtr it = documents ? documents->NewIterator() : CFxDocumentIteratorPtr();
         !it.isNull() && !it->IsDone(); it->Next()) {
        CFxDocument* document = it->GetDocument();
        QWidget* documentWindow = document ? document->GetDocumentWindow() : nullptr;
        QWidget* frame = documentWindow ? documentWindow->parentWidget() : nullptr;
        if (!frame)
            continue;
        lines << QStringLiteral("document %1 frame %2 geometry %3 maximized %4 visible %5")
                     .arg(document->GetFxNumber())
                     .arg(qobject_cast<QMdiSubWindow*>(frame) ? QStringLiteral("subwindow")
                                                              : QStringLiteral("window"),
                          Geometry(frame))
                     .arg(frame->isMaximized() ? 1 : 0)
                     .arg(frame->isVisible() ? 1 : 0);
    }
    if (QStatusBar* bar = window.findChild<QStatusBar*>()) {
        QWidget* holder = bar->parentWidget();
        lines << QStringLiteral("statusbar in %1").arg(holder ? holder->objectName() : QString());
    }
    lines << MainWindowStateLines(window);
    return lines;
}

// One line per open drawing: "drawing <number> active 0|1 title <title>", then for the active one
// "view <x>,<y> <w>x<h> corner <x>,<y> pixel <size> bars <shown 0|1> <horizontal> <vertical>": the
// view's place in the main window, the world point at its top left corner and the world size of a
// pixel.
QStringList ProbeDrawings(CFxMainWindowImpl& window) {
    QStringList lines;
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CFxDocument* active = ACTIVE_DOCUMENT();
    for (CFxDocumentIteratorPtr it = documents ? documents->NewIterator() : CFxDocumentIteratorPtr();
         !it.isNull() && !it->IsDone(); it->Next()) {
        CFxDocument* document = it->GetDocument();
        auto* drawing = qobject_cast<CFxDocumentWindow*>(document ? document->GetDocumentWindow() : nullptr);
        if (!drawing)
            continue;
        lines << QStringLiteral("drawing %1 active %2 title %3")
                     .arg(document->GetFxNumber())
                     .arg(document == active ? 1 : 0)
                     .arg(ShownTitle(drawing));
        CFxView* view = document == active ? document->GetActiveFxView() : nullptr;
        QWidget* viewWidget = drawing->GetViewWidget();
        if (!view || !viewWidget)
            continue;
        const QPoint origin = viewWidget->mapTo(&window, QPoint(0, 0));
        const QRect rect = view->GetScreenRect();
        const OdGePoint3d corner = view->ScreenToWorld(rect.x(), rect.y());
        QScrollBar* horizontal = drawing->GetHorizontalScrollBar();
        lines << QStringLiteral("view %1,%2 %3x%4 corner %5,%6 pixel %7 bars %8 %9 %10")
                     .arg(origin.x() + rect.x())
                     .arg(origin.y() + rect.y())
                     .arg(rect.width())
                     .arg(rect.height())
                     .arg(corner.x, 0, 'g', 12)
                     .arg(corner.y, 0, 'g', 12)
                     .arg(view->GetPixelSize(), 0, 'g', 12)
                     .arg(horizontal->isVisibleTo(drawing) ? 1 : 0)
                     .arg(horizontal->value())
                     .arg(drawing->GetVerticalScrollBar()->value());
    }
    return lines;
}

// "focus <class> <object name>" of the widget with the keyboard focus; "focus none" without one.
QStringList ProbeFocus(CFxMainWindowImpl&) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {QStringLiteral("focus none")};
    return {QStringLiteral("focus %1 %2")
                .arg(QString::fromLatin1(focus->metaObject()->className()), focus->objectName())};
}

// "dialog <title>" of the modal dialog open over the window, then "edit <name> <text>" for each of
// its edit boxes; "dialog none" without one.
QStringList ProbeDialog(CFxMainWindowImpl& window) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == &window)
        return {QStringLiteral("dialog none")};
    QStringList lines = {QStringLiteral("dialog %1").arg(dialog->windowTitle())};
    for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        lines << QStringLiteral("edit %1 %2").arg(edit->objectName(), edit->text());
    return lines;
}

// "matrix visible 0|1 small 0|1 columns <open columns> of <columns>": the Tool Matrix palette.
QStringList ProbeMatrix(CFxMainWindowImpl& window) {
    CFxMatrixToolbar* matrix = window.GetMatrixToolbar();
    if (!matrix)
        return {QStringLiteral("matrix none")};
    return {QStringLiteral("matrix visible %1 small %2 columns %3 of %4")
                .arg(matrix->isVisible() ? 1 : 0)
                .arg(matrix->IsSmallView() ? 1 : 0)
                .arg(matrix->ColumnCount())
                .arg(matrix->Columns().size())};
}

// Shows the Tool Matrix palette, hidden at start, and reports it.
QStringList ShowMatrix(CFxMainWindowImpl& window) {
    window.ShowMatrixToolbar(true);
    return ProbeMatrix(window);
}

// Clicks the palette's button that switches between the extended and the small view.
QStringList ToggleMatrix(CFxMainWindowImpl& window) {
    if (CFxMatrixToolbar* matrix = window.GetMatrixToolbar())
        matrix->ToggleButton()->click();
    return ProbeMatrix(window);
}

// The active drawing's main selection: how many objects, and how many grips they show.
QStringList ProbeSelection(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxSelectionSet* set = document ? document->GetFxSelectionSet() : nullptr;
    auto* manager =
        document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetFxInputPointManager()) : nullptr;
    return {QStringLiteral("selected %1 grips %2")
                .arg(set ? int(set->GetCount()) : -1)
                .arg(manager ? int(manager->GetGripPointsImpl()->GetGrips().size()) : -1)};
}

// "snap found|none": whether the running object snap at the pointer has found a point, and "snap
// at <x>,<y> mode <n>" for the one it found. A look that leaves first-time work unfinished looks
// again from the event loop: a test waits for "snap found".
QStringList ProbeSnap(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    auto* manager =
        document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetFxInputPointManager()) : nullptr;
    const CFxOsnapPoint* snap = manager ? manager->GetOsnap() : nullptr;
    if (!snap)
        return {QStringLiteral("snap none")};
    const OdGePoint3d at = snap->GetPoint();
    return {QStringLiteral("snap found"), QStringLiteral("snap at %1,%2 mode %3")
                                              .arg(at.x, 0, 'g', 12)
                                              .arg(at.y, 0, 'g', 12)
                                              .arg(snap->GetMode())};
}

// "coordinates <text>": the coordinates the status bar shows once the active drawing's view has
// painted what it has to paint: they follow the pointer as the view draws its cursor.
QStringList ProbeCoordinates(CFxMainWindowImpl& window) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (QWidget* view = document ? document->GetViewWidget() : nullptr)
        view->repaint();
    const auto* label = window.findChild<QLabel*>(QStringLiteral("right_label"));
    return {QStringLiteral("coordinates ") + (label ? label->text() : QStringLiteral("none"))};
}

// "paint last <ms> longest <ms> count <n>": the processor time of the last part of a paint of the
// active view's drawing and of its longest part (a picture painted whole for a grab left out), and
// how many whole pictures were painted; "picture whole|unfinished": whether the picture shows the
// drawing and the views as they are now, painted to its end; "shortfalls <n>": how many kinds of
// line saying what was drawn in a simpler form were said for the drawing.
QStringList ProbePaint(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    const CFxOverallWindow* view =
        CFxOverallWindow::FromWidget(document ? document->GetViewWidget() : nullptr);
    if (!view)
        return {QStringLiteral("paint none")};
    return {QStringLiteral("paint last %1 longest %2 count %3")
                .arg(view->GetLastPaintMs(), 0, 'f', 1)
                .arg(view->GetLongestPaintMs(), 0, 'f', 1)
                .arg(view->GetScenePaintCount()),
            QStringLiteral("picture %1").arg(view->IsPictureWhole() ? "whole" : "unfinished"),
            QStringLiteral("shortfalls %1").arg(view->GetShortfallsSaid())};
}

// "latency longest <ms>": the longest time, in milliseconds of the wall clock, that the event loop
// took to come back to a timer due every 5 ms since the probe was last asked (the first ask starts
// the timer and answers 0): how long the window did not answer input.
QStringList ProbeLatency(CFxMainWindowImpl& window) {
    struct Watch {
        QTimer timer;
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
    };
    static Watch* watch = nullptr;
    if (!watch) {
        watch = new Watch;
        watch->timer.setParent(&window);
        watch->timer.setInterval(5);
        QObject::connect(&watch->timer, &QTimer::timeout, [] {
            const qint64 now = watch->clock.elapsed();
            watch->longest = std::max(watch->longest, now - watch->last);
            watch->last = now;
        });
        watch->clock.start();
        watch->timer.start();
    }
    const qint64 now = watch->clock.elapsed();
    const qint64 longest = std::max(watch->longest, now - watch->last);
    watch->longest = 0;
    watch->last = now;
    return {QStringLiteral("latency longest %1").arg(longest)};
}

// "view origin <x>,<y> unit <pixels> frame <x>,<y> <width>x<height>": where the active drawing's
// view puts the world origin in the main window's pixels (as a grab shows them), how many pixels
// a drawing unit is across and the rectangle the drawing's window takes, so that a test finds the
// pixels of a world point in a grab of a plan view.
QStringList ProbeView(CFxMainWindowImpl& window) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    QWidget* widget = document ? document->GetViewWidget() : nullptr;
    CFxView* view = document ? document->GetActiveFxView() : nullptr;
    if (!widget || !view)
        return {QStringLiteral("view none")};
    const QPoint corner = widget->mapTo(&window, QPoint(0, 0));
    const OdGePoint3d origin = view->WorldToScreen(OdGePoint3d(0.0, 0.0, 0.0));
    const OdGePoint3d unit = view->WorldToScreen(OdGePoint3d(1.0, 0.0, 0.0));
    return {QStringLiteral("view origin %1,%2 unit %3 frame %4,%5 %6x%7")
                .arg(corner.x() + origin.x)
                .arg(corner.y() + origin.y)
                .arg(unit.x - origin.x)
                .arg(corner.x())
                .arg(corner.y())
                .arg(widget->width())
                .arg(widget->height())};
}

// "stack <address>": where the stack stands while the probe runs, to compare two moments of a
// long run of work that polls for input from the same place.
QStringList ProbeStack(CFxMainWindowImpl&) {
    volatile char here = 0;
    return {QStringLiteral("stack %1").arg(reinterpret_cast<quintptr>(&here))};
}

// "boxes <n>": how many boxes, dialogs and pickers came up so far, whoever answered them.
QStringList ProbeBoxes(CFxMainWindowImpl&) {
    return {QStringLiteral("boxes %1").arg(CFxTestEventPlayer::BoxesAsked())};
}

// "idle <0|1>": whether the active drawing waits at the idle prompt, with no command, LISP
// evaluation or script running.
QStringList ProbeIdle(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxScriptEngine* engine = document ? document->GetFxScriptEngine() : nullptr;
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    const bool idle = context && context->IsIdle() && !(engine && engine->IsScriptActive());
    return {QStringLiteral("idle %1").arg(idle ? 1 : 0)};
}

// "USERI1 <value>" and "USERS1 <value>": the user variables the tests count and mark with.
QStringList ProbeUserVariables(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    OdDbDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db)
        return {QStringLiteral("USERI1 none"), QStringLiteral("USERS1 none")};
    return {QStringLiteral("USERI1 %1").arg(db->getUSERI1()),
            QStringLiteral("USERS1 %1").arg(CFxString(db->getUSERS1()).toQString())};
}

// "documents <count>": how many documents are open.
QStringList ProbeDocuments(CFxMainWindowImpl&) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    return {QStringLiteral("documents %1").arg(documents ? documents->GetDocumentCount() : 0)};
}

// "memory <peak kB>" and "now <kB>": the peak resident memory of the program so far, and what it
// holds now.
QStringList ProbeMemory(CFxMainWindowImpl&) {
    QFile status(QStringLiteral("/proc/self/status"));
    QStringList lines;
    if (status.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QString kB = QString::fromLatin1(line.mid(6)).simplified().section(' ', 0, 0);
            if (line.startsWith("VmHWM:"))
                lines.prepend(QStringLiteral("memory %1").arg(kB));
            else if (line.startsWith("VmRSS:"))
                lines << QStringLiteral("now %1").arg(kB);
        }
    return lines.isEmpty() ? QStringList{QStringLiteral("memory unknown")} : lines;
}

// The command window as a person sees it: how many output lines show above the input line, and
// the palette's size, and whether the detached text window is shown and is the active window.
QStringList ProbeCommandWindow(CFxMainWindowImpl& window) {
    CFxCommandWindow* commands = window.GetCommandWindowWidget();
    if (!commands)
        return {QStringLiteral("command window none")};
    const CFxCommandWindow* text = commands->GetTextWindow();
    return {QStringLiteral("command window lines %1 size %2x%3 textwindow %4 active %5")
                .arg(commands->GetOutputWindow()->GetVisibleLineCount())
                .arg(commands->width())
                .arg(commands->height())
                .arg(text && text->isVisible() ? 1 : 0)
                .arg(commands->IsTextWindowFocused() ? 1 : 0)};
}

// The command window's colours and font, as the display preferences gave them.
QStringList ProbeCommandStyle(CFxMainWindowImpl& window) {
    CFxCommandWindow* commands = window.GetCommandWindowWidget();
    if (!commands)
        return {QStringLiteral("command window none")};
    const QPalette colours = commands->palette();
    return {QStringLiteral("command window base %1 text %2 font %3 %4")
                .arg(colours.color(QPalette::Base).name(), colours.color(QPalette::Text).name(),
                     commands->font().family())
                .arg(commands->font().pointSize())};
}

// "prompt <text>": the active drawing's prompt on the command line, for a test to wait until a
// request asks (also one of a script, whose output the line collects).
QStringList ProbePrompt(CFxMainWindowImpl& window) {
    CFxCommandWindow* commands = window.GetCommandWindowWidget();
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!commands || !document)
        return {QStringLiteral("prompt none")};
    return {QStringLiteral("prompt %1").arg(commands->ShownPrompt(document).toQString().trimmed())};
}

// The text at the status bar's left end: messages and the evaluated MODEMACRO.
QStringList ProbeStatusBar(CFxMainWindowImpl& window) {
    CFxStatusBarImpl* bar = window.GetStatusBar();
    return {QStringLiteral("status text %1").arg(bar ? bar->LeftText() : QString())};
}

// "progress <percent>" while the status bar shows the progress of a long operation (an open),
// "progress none" else.
QStringList ProbeProgress(CFxMainWindowImpl& window) {
    CFxStatusBarImpl* bar = window.GetStatusBar();
    const int progress = bar ? bar->ProgressShown() : -1;
    return {progress < 0 ? QStringLiteral("progress none") : QStringLiteral("progress %1").arg(progress)};
}

// What the Properties palette shows now, without changing the selection.
QStringList ProbePalette(CFxMainWindowImpl& window) {
    CDeZurerevoziWindow* palette = window.GetPropertiesWindow();
    if (!palette)
        return {QStringLiteral("no palette")};
    // The paint that is due comes first, as it does on a screen: the palette refreshes from it.
    if (!palette->IsValid())
        palette->repaint();
    QCoreApplication::sendPostedEvents(palette, CDeZurerevoziUpdateEvent::kType);
    return FxReadPropertyPanel(*palette);
}

// "text <handle> <x0>,<y0> <x1>,<y1>": the extents of every text and paragraph in the active
// drawing's model space, as measured with their fonts.
QStringList ProbeTexts(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    OdDbDatabase* db = document ? document->GetFxDatabase() : nullptr;
    OdDbBlockTableRecordPtr space =
        db ? OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject()) : OdDbBlockTableRecordPtr();
    if (space.isNull())
        return {QStringLiteral("texts none")};
    QStringList lines;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = it->entity();
        OdGeExtents3d box;
        if (entity.isNull() || !(entity->isKindOf(OdDbText::desc()) || entity->isKindOf(OdDbMText::desc())) ||
            entity->getGeomExtents(box) != eOk)
            continue;
        lines << QStringLiteral("text %1 %2,%3 %4,%5")
                     .arg(QString::fromStdString(entity->objectId().getHandle().ascii().toUtf8()))
                     .arg(box.minPoint().x)
                     .arg(box.minPoint().y)
                     .arg(box.maxPoint().x)
                     .arg(box.maxPoint().y);
    }
    return lines;
}

// The line that tells whether the macro host has its integration component: without one, the
// macro list comes back S_OK with both outputs untouched.
QString MacroIntegrationLine(CFxVSTAHookup& hookup) {
    char16_t** names = nullptr;
    int count = -1;
    HRESULT hr = 0;
    try {
        hr = hookup.GetMacros(&names, &count);
    } catch (...) {
        // The host raises its failures; the probe reports them instead of ending the run.
        return QStringLiteral("integration present macros failed");
    }
    if (hr == 0 && count < 0)
        return QStringLiteral("integration none");
    for (int k = 0; names && k < count; ++k)
        delete[] names[k];
    delete[] names;
    return hr < 0 ? QStringLiteral("integration present macros failed %1")
                        .arg(quint32(hr), 8, 16, QLatin1Char('0'))
                  : QStringLiteral("integration present macros %1").arg(count);
}

// The macro host as the system services hand it out, made on first use: "loaded 0|1", "setup
// present|missing", "hookup present|missing" and "integration none|present ...".
QStringList ProbeVSTA(CFxMainWindowImpl&) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxVSTA* vsta = services ? services->GetVSTA() : nullptr;
    if (!vsta)
        return {QStringLiteral("vsta none")};
    const auto shown = [](const void* object) {
        return object ? QStringLiteral("present") : QStringLiteral("missing");
    };
    CFxVSTAHookup* hookup = vsta->GetHookup();
    QStringList lines = {QStringLiteral("loaded %1").arg(vsta->IsLoaded() ? 1 : 0),
                         QStringLiteral("setup ") + shown(vsta->GetSetup()),
                         QStringLiteral("hookup ") + shown(hookup)};
    if (hookup)
        lines << MacroIntegrationLine(*hookup);
    return lines;
}

// The open pop-up menu: its title, then one line per shown entry ("-" for a separator, a ">"
// after a sub-menu's title).
QStringList ProbePopup(CFxMainWindowImpl&) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {QStringLiteral("none")};
    QStringList lines = {QStringLiteral("title ") + menu->title()};
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        QString text =
            action->isSeparator() ? QStringLiteral("-") : action->text().section(QLatin1Char('\t'), 0, 0);
        text.remove(QLatin1Char('&'));
        if (action->menu())
            text += QStringLiteral(" >");
        if (!action->isEnabled())
            text += QStringLiteral(" (disabled)");
        lines << QStringLiteral("entry ") + text;
    }
    return lines;
}

// Every entity class of the program's class registry, by name: "class <name> concrete" for one
// that makes objects of its own, "class <name> abstract" for a base of others.
QStringList ProbeEntityClasses(CFxMainWindowImpl&) {
    QStringList lines;
    for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictSorted); !it->done();
         it->next()) {
        const OdRxClass* cls = OdRxClass::cast(it->object()).get();
        if (cls && cls->isDerivedFrom(OdDbEntity::desc()))
            lines << QStringLiteral("class %1 %2")
                         .arg(CFxString(cls->name()).toQString(),
                              cls->constructor() ? QStringLiteral("concrete") : QStringLiteral("abstract"));
    }
    return lines;
}

std::map<QString, FxTestProbe>& Probes() {
    static std::map<QString, FxTestProbe> probes = {
        {QStringLiteral("windows"), ProbeWindows},     {QStringLiteral("focus"), ProbeFocus},
        {QStringLiteral("drawings"), ProbeDrawings},   {QStringLiteral("matrix"), ProbeMatrix},
        {QStringLiteral("showmatrix"), ShowMatrix},    {QStringLiteral("togglematrix"), ToggleMatrix},
        {QStringLiteral("selection"), ProbeSelection}, {QStringLiteral("stack"), ProbeStack},
        {QStringLiteral("idle"), ProbeIdle},           {QStringLiteral("documents"), ProbeDocuments},
        {QStringLiteral("boxes"), ProbeBoxes},
        {QStringLiteral("memory"), ProbeMemory},       {QStringLiteral("uservars"), ProbeUserVariables},
        {QStringLiteral("selection"), ProbeSelection}, {QStringLiteral("commandwindow"), ProbeCommandWindow},
        {QStringLiteral("statusbar"), ProbeStatusBar}, {QStringLiteral("progress"), ProbeProgress},
        {QStringLiteral("palette"), ProbePalette},     {QStringLiteral("texts"), ProbeTexts},
        {QStringLiteral("vsta"), ProbeVSTA},           {QStringLiteral("toolbars"), ProbeToolbars},
        {QStringLiteral("popup"), ProbePopup},         {QStringLiteral("dialog"), ProbeDialog},
        {QStringLiteral("prompt"), ProbePrompt},       {QStringLiteral("coordinates"), ProbeCoordinates},
        {QStringLiteral("paint"), ProbePaint},         {QStringLiteral("latency"), ProbeLatency},
        {QStringLiteral("snap"), ProbeSnap},           {QStringLiteral("entityclasses"), ProbeEntityClasses},
    };
    return probes;
}

} // namespace

void FxRegisterTestProbe(const QString& name, FxTestProbe probe) {
    Probes()[name.toLower()] = std::move(probe);
}

namespace {
const bool g_commandStyleProbe =
    (FxRegisterTestProbe(QStringLiteral("commandstyle"), ProbeCommandStyle), true);

// The clipboard's text, one "line <text>" per line (a last line break ends the last line), or "empty".
QStringList ProbeClipboard(CFxMainWindowImpl&) {
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return {QStringLiteral("empty")};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << QStringLiteral("line ") + line;
    return lines;
}
const bool g_viewProbe = (FxRegisterTestProbe(QStringLiteral("view"), ProbeView), true);
const bool g_clipboardProbe = (FxRegisterTestProbe(QStringLiteral("clipboard"), ProbeClipboard), true);

// "toolbar <title> overflow 0|1" for each shown toolbar: whether some of its buttons hide behind
// its overflow button, because the toolbar is too short for them.
QStringList ProbeToolbarOverflow(CFxMainWindowImpl& window) {
    QStringList lines;
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
        if (!toolbar->isVisible())
            continue;
        auto* overflow = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        lines << QStringLiteral("toolbar %1 overflow %2")
                     .arg(toolbar->windowTitle())
                     .arg(overflow && overflow->isVisible() ? 1 : 0);
    }
    return lines;
}
const bool g_toolbarOverflowProbe =
    (FxRegisterTestProbe(QStringLiteral("overflow"), ProbeToolbarOverflow), true);
} // namespace

FxTestProbe FxFindTestProbe(const QString& name) {
    const auto found = Probes().find(name.toLower());
    return found == Probes().end() ? FxTestProbe() : found->second;
}
