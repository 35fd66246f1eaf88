/*
 * Keeps a palette's own size memory apart from what Qt enforces on its widget at the moment. Pins
 * set the widget's limits directly, while the m_min and m_max fields hold the limits to return to,
 * and the posted event 1273 puts those back after the layout has run. The saved width and height
 * are refreshed on hide, close and pin, and the dock form reads them when it shows the palette
 * again. SaveState and RestoreState must agree on the order and type of their fields.
 */
#include "CFxDockWidgetImpl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMessageBox.h"
#include "CFxSystemServices.h"
#include "FxPaletteHost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QDockWidget>
#include <QKeySequence>
#include <QMainWindow>
#include <QResizeEvent>

namespace {

// This class is no QObject and has no tr(), so the translation context is named here; changing it
// would cut the texts off from their translations.
QString Translate(const char* text) {
    return QCoreApplication::translate("CFxDockWidgetImpl", text);
}

// Keeps the restoring mark for the span of one restore, however it ends.
class FxRestoringScope {
public:
    // The end of the scope clears the flag rather than putting an earlier value back, so scopes on
    // the same flag must not be nested.
    explicit FxRestoringScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FxRestoringScope() { m_flag = false; }
    // A copy would clear the flag at its own end, while the restore is still running.
    FxRestoringScope(const FxRestoringScope&) = delete;
    FxRestoringScope& operator=(const FxRestoringScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

CFxDockWidgetImpl::~CFxDockWidgetImpl() = default;

void CFxDockWidgetImpl::SetName(const CFxString& name) {
    m_name = name;
    // QMainWindow recognises docks in a saved layout by their object name, so a changed name no
    // longer matches an older layout.
    GetWidget()->setObjectName(name.toQString());
}

bool CFxDockWidgetImpl::NameIs(const char16_t* name) const {
    return m_name.toQString().compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

void CFxDockWidgetImpl::SetMinimumSize(int width, int height) {
    if (!QSize(width, height).isValid())
        return;
    // Zero is accepted, a negative value is not. The values are stored as well as applied, since
    // the next event 1273 would otherwise undo them.
    GetWidget()->setMinimumSize(width, height);
    m_minWidth = width;
    m_minHeight = height;
}

void CFxDockWidgetImpl::SetMaximumSize(int width, int height) {
    if (!QSize(width, height).isValid())
        return;
    GetWidget()->setMaximumSize(width, height);
    m_maxWidth = width;
    m_maxHeight = height;
}

void CFxDockWidgetImpl::ApplyLimits() {
    QWidget* widget = GetWidget();
    // A palette that was given no limits gets 0 and QWIDGETSIZE_MAX here, which frees it again
    // after a pin.
    widget->setMinimumHeight(m_minHeight);
    widget->setMinimumWidth(m_minWidth);
    widget->setMaximumHeight(m_maxHeight);
    widget->setMaximumWidth(m_maxWidth);
}

void CFxDockWidgetImpl::PinWidget(QWidget* widget) {
    // Goes straight to the widget and leaves the remembered limits alone, so ApplyLimits can undo
    // it.
    widget->setMinimumSize(widget->size());
    widget->setMaximumSize(widget->size());
}

void CFxDockWidgetImpl::PinSize(int width, int height) {
    const QSize size(width, height);
    if (!size.isValid())
        return;
    QWidget* widget = GetWidget();
    widget->resize(size);
    // The pinned size also becomes the saved one, so a show that follows uses it: PrepareShow in
    // the dock form relies on this after tabbing.
    m_savedWidth = width;
    m_savedHeight = height;
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
    // Posted rather than sent, so the pin outlasts the current call and is lifted when the event
    // loop next delivers events. The event queue owns the event object.
    QCoreApplication::postEvent(widget, new QEvent(QEvent::Type(kRestoreLimitsEvent)));
}

void CFxDockWidgetImpl::MakeDialogWindow(QWidget* widget) {
    const Qt::WindowFlags flags = widget->windowFlags();
    // Qt::Tool includes the window bit and the dialog bits. Clearing it removes them all, and
    // adding Qt::Dialog sets the needed ones again.
    const Qt::WindowFlags dialog = (flags & ~Qt::WindowFlags(Qt::Tool)) | Qt::Dialog;
    // setWindowFlags hides a visible widget, so it is skipped when nothing changes; callers must
    // show the palette again afterwards.
    if (dialog != flags)
        widget->setWindowFlags(dialog);
}

void CFxDockWidgetImpl::SaveSize() {
    m_savedWidth = GetWidget()->width();
    m_savedHeight = GetWidget()->height();
}

QByteArray CFxDockWidgetImpl::SaveState() const {
    const QWidget* widget = GetWidget();
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    // The place is that of the palette's own area, without the frame a window manager adds: that
    // is the place setGeometry takes back, whether the frame is known yet or not.
    const QRect area = widget->geometry();
    // One byte for each of the three bools and four for each qint32 give 3 + 4 * 4 = 19, the value
    // of kStateSize. The qint32 casts fix the width of the fields whatever the platform's int is.
    stream << widget->isVisible() << widget->isWindow() << qint32(area.x()) << qint32(area.y())
           << qint32(widget->width()) << qint32(widget->height()) << m_dockVisible;
    return state;
}

// The bytes come from a UI-state file: a field missing or cut short leaves the palette as it is
// rather than pinning it to a size read from nothing.
void CFxDockWidgetImpl::RestoreState(const QByteArray& state) {
    QDataStream stream(state);
    bool visible = false;
    bool floating = false;
    qint32 x = 0, y = 0, width = 0, height = 0;
    bool onTop = false;
    stream >> visible >> floating >> x >> y >> width >> height >> onTop;
    // All fields are read before any is applied. With 18 bytes the last read fails, the status is
    // no longer Ok, and the palette is left untouched.
    if (stream.status() != QDataStream::Ok)
        return;

    // Set before setFloating, which can lead through OnTopLevelChanged to a show: the dock form
    // then leaves the tab groups alone.
    FxRestoringScope restoring(m_restoring);
    m_dockVisible = onTop;
    QWidget* widget = GetWidget();
    auto* dock = qobject_cast<QDockWidget*>(widget);
    const bool topLevelMode = FxPaletteHost::IsTopLevelMode();
    if (!topLevelMode) {
        if (!dock)
            return;
        dock->setFloating(floating);
    }
    // Moves the palette at its present size; the stored size follows by resize in top-level mode
    // and by PinSize for a dock, where the layout could otherwise change it.
    widget->setGeometry(QRect(QPoint(x, y), widget->size()));
    if (topLevelMode) {
        widget->resize(width, height);
        widget->setVisible(visible);
        return;
    }
    PinSize(width, height);
    if (m_dockVisible)
        widget->raise();
    widget->setProperty("on_top", m_dockVisible);
}

void CFxDockWidgetImpl::hideEvent(QHideEvent*) {
    SaveSize();
}

// Closing the command window hides all command feedback, so it is confirmed first unless no
// drawing is open or a LISP evaluation is running in it.
bool CFxDockWidgetImpl::ConfirmClose() const {
    if (!NameIs(u"CommandWindow"))
        return true;
    CFxDocument* active = ACTIVE_DOCUMENT();
    CFxCommandContext* context = active ? active->GetFxCommandContext() : nullptr;
    // A missing document is tested before its context, so a null context here means an open
    // document without one, and the question is then asked.
    if (!active || (context && context->IsLISPActive()))
        return true;
    const QString key = QKeySequence(QStringLiteral("CTRL+9")).toString(QKeySequence::NativeText);
    const QString text = Translate("Closing the command window means you will no longer see command line "
                                   "feedback. \nOnce closed, pressing %1 will display the command window "
                                   "again.\nDo you want to proceed?")
                             .arg(key);
    return CFxMessageBox::warning(FxBox::CloseCommandWindow, FxPaletteHost::MainWindow(),
                                  Translate("Close Command Window"), text,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CFxDockWidgetImpl::closeEvent(QCloseEvent* event) {
    QWidget* widget = GetWidget();
    // A palette that is already hidden is not asked about or announced again, and its saved size
    // stays as it is.
    if (widget->isHidden())
        return;
    // Ignoring the event is what keeps the window open; the code below then skips the message but
    // still records the size.
    if (!ConfirmClose())
        event->ignore();
    if (event->isAccepted()) {
        QWidget* content = GetContentWidget();
        QString title = content ? content->windowTitle() : QString();
        if (title.isEmpty())
            title = widget->windowTitle();
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintWithPrompt(CFxString(Translate("\"%1\" palette closed\n").arg(title)),
                                      ACTIVE_DOCUMENT());
    }
    SaveSize();
}

void CFxDockWidgetImpl::resizeEvent(QResizeEvent* event) {
    // Resizes from the window system are spontaneous and are left out. The size before the change
    // is kept, and PrepareShow in the dock form uses it for a floating palette once it is valid.
    if (GetWidget()->isWindow() && !event->spontaneous())
        m_floatSize = event->oldSize();
}

// Typing into a floating palette goes on in the command line.
void CFxDockWidgetImpl::keyPressEvent(QKeyEvent* event) {
    if (!GetWidget()->isWindow())
        return;
    if (QMainWindow* main = FxPaletteHost::MainWindow()) {
        main->activateWindow();
        // sendEvent delivers at once and does not take ownership, so the event received here can
        // be passed on as it is.
        QCoreApplication::sendEvent(main, event);
    }
}

bool CFxDockWidgetImpl::event(QEvent* event) {
    // The cast lets the switch take 1273 and 1274, which are no named QEvent types.
    switch (static_cast<int>(event->type())) {
    case QEvent::ShortcutOverride:
        if (QMainWindow* main = GetWidget()->isWindow() ? FxPaletteHost::MainWindow() : nullptr) {
            main->activateWindow();
            return QCoreApplication::sendEvent(main, event);
        }
        return false;
    case kRestoreLimitsEvent: {
        // Showing one dock pins the others as well, so a single event has to free them all.
        const std::vector<CFxDockWidgetImpl*> palettes = FxPaletteHost::Palettes();
        for (CFxDockWidgetImpl* palette : palettes)
            palette->ApplyLimits();
        // A palette the host does not list would otherwise stay pinned.
        if (std::find(palettes.begin(), palettes.end(), this) == palettes.end())
            ApplyLimits();
        return true;
    }
    case kRepaintEvent:
        // repaint() draws at once, where update() would wait for the event loop.
        GetWidget()->repaint();
        return true;
    default:
        return false;
    }
}
