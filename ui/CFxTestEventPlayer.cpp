#include "CFxTestEventPlayer.h"
#include "FxSaveFile.h"

#include "CDeZurerevoziWindow.h"
#include "CFxBoxes.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentCommands.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxEventFilter.h"
#include "CFxFileData.h"
#include "CFxFileDialog.h"
#include "CFxMainWindowImpl.h"
#include "CFxOverallWindow.h"
#include "CFxScriptedAnswers.h"
#include "CFxStatusBarImpl.h"
#include "CFxSystemServices.h"
#include "CFxTabBar.h"
#include "CFxUtils.h"
#include "CFxView.h"
#include "FxDrawingCloseButton.h"
#include "FxHeldInput.h"
#include "FxInputRefusal.h"
#include "FxPacedCall.h"
#include "FxPropertiesProbe.h"
#include "FxTestProbes.h"
#include "FxWinShellFolders.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QThread>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QWheelEvent>
#include <QWindow>
#include <cstdio>
#include <utility>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// How often a "wait" line looks at its probe again.
constexpr int kWaitPollMs = 10;
// How long a "waitfor" line waits for its file before it gives up. The waits are measured on the
// clock, not counted in looks: on a loaded machine the looks come late and fewer.
constexpr qint64 kWaitForFileMs = 30000;
// How long the first input waits for the main window's exposure before it goes ahead: a minimized
// window, or one the window system never shows, is not waited for longer.
constexpr qint64 kExposureMs = 5000;

// Whether a request waits for input in a loop of its own.
bool WaitsForInput() {
    const CFxEventFilter* filter = CFxEventFilter::GetInstance();
    return filter && !filter->GetLoops().empty();
}

// The event loops running one inside the other: a wait for input runs one of its own, a poll of
// long work does not.
int EventLoopDepth() {
    return QThread::currentThread()->loopLevel();
}

QString ActiveDrawingName() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db)
        return QStringLiteral("(none)");
    const QString name = QFileInfo(db->GetFileData()->GetFilename().toQString()).fileName();
    return db->GetFileData()->IsNewFile() ? name + QStringLiteral(" (untitled)") : name;
}

// The window that receives typed keys, as the window system picks it: an open popup, else a modal
// dialog, else the window that has the keyboard focus, else the main window. Qt routes the key on
// from there to the focus widget, after the shortcuts have had their look at it.
QWindow* KeyWindow(QWidget* mainWindow) {
    for (QWidget* widget : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
        if (QWindow* window = widget ? widget->window()->windowHandle() : nullptr)
            return window;
    }
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    return mainWindow->windowHandle();
}

// The text a named key types.
QString KeyText(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QString(QChar(0x1b));
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QString(QChar(0x08));
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}

// An action's text as the menu shows it: without the mnemonic marks and the key after the tab.
QString ShownText(const QAction* action) {
    QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

QAction* FindShown(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->isVisible() && ShownText(action) == text)
            return action;
    }
    return nullptr;
}

bool WriteFile(const QString& fileName, const QByteArray& data) {
    FxSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// Reports, once, how long after a click on its title a menu was first painted: at once when the
// window let the click through, or only when the work that held the click back had ended.
class FxMenuShownWatch : public QObject {
public:
    FxMenuShownWatch(QMenu* menu, const QString& label) : QObject(menu), m_label(label) {
        m_clock.start();
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            CFxTestEventPlayer::Report(
                QStringLiteral("%1: shown after %2 ms").arg(m_label).arg(m_clock.elapsed()));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QString m_label;
    QElapsedTimer m_clock;
};

} // namespace

const CFxTestEventPlayer::VerbRow CFxTestEventPlayer::kVerbs[] = {
    {"type", &CFxTestEventPlayer::Type},
    {"key", &CFxTestEventPlayer::Key},
    {"paste", &CFxTestEventPlayer::Paste},
    {"keys", &CFxTestEventPlayer::Keys},
    {"press", &CFxTestEventPlayer::Press},
    {"release", &CFxTestEventPlayer::Release},
    {"click", &CFxTestEventPlayer::Click},
    {"move", &CFxTestEventPlayer::Move},
    {"wheel", &CFxTestEventPlayer::Wheel},
    {"tab", &CFxTestEventPlayer::Tab},
    {"scroll", &CFxTestEventPlayer::Scroll},
    {"grab", &CFxTestEventPlayer::Grab},
    {"save", &CFxTestEventPlayer::Save},
    {"output", &CFxTestEventPlayer::Output},
    {"close", &CFxTestEventPlayer::Close},
    {"probe", &CFxTestEventPlayer::Probe},
    {"quit", &CFxTestEventPlayer::Quit},
    {"drop", &CFxTestEventPlayer::Drop},
    {"wait", &CFxTestEventPlayer::Wait},
    {"waitfor", &CFxTestEventPlayer::Wait},
    {"answer", &CFxTestEventPlayer::Answer},
    {"menu", &CFxTestEventPlayer::Menu},
    {"toolbar", &CFxTestEventPlayer::Toolbar},
    {"dblclick", &CFxTestEventPlayer::DoubleClick},
    {"popup", &CFxTestEventPlayer::Popup},
    {"field", &CFxTestEventPlayer::Field},
};

CFxTestEventPlayer::CFxTestEventPlayer(CFxMainWindowImpl* window) : QObject(window), m_window(window) {}

CFxTestEventPlayer::~CFxTestEventPlayer() {
    CFxFileDialog::SetRunner(nullptr);
    CFxScriptedAnswers::SetHandler(nullptr);
    FxSetFolderPickerRunner(nullptr);
}

void CFxTestEventPlayer::Report(const QString& line) {
    std::fputs(qPrintable(QStringLiteral("TARVEKQT: ") + line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

namespace {
int& AskedBoxes() {
    static int asked = 0;
    return asked;
}
// Answers of "answer box" lines, for the next message boxes asked of the person.
QList<int>& BoxAnswers() {
    static QList<int> answers;
    return answers;
}

// "viewport <CVPORT> model|paper": the active drawing's current viewport, and whether model space
// is worked in (the Model tab, or a sheet through one of its viewports) or a sheet's paper;
// "viewport none" without a drawing.
QStringList ProbeViewport(CFxMainWindowImpl&) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database)
        return {QStringLiteral("viewport none")};
    return {
        QStringLiteral("viewport %1 %2")
            .arg(database->getCVPORT())
            .arg(CFxUtils::IsModelModeActive(database) ? QStringLiteral("model") : QStringLiteral("paper"))};
}
const bool g_viewportProbe = (FxRegisterTestProbe(QStringLiteral("viewport"), ProbeViewport), true);
} // namespace

int CFxTestEventPlayer::BoxesAsked() {
    return AskedBoxes();
}

// Every message box is reported as it comes up, then takes the answer an "answer box" line gave
// it, or runs as it would for a person. Every box, dialog and picker says who answers it.
void CFxTestEventPlayer::ReportMessageBoxes() {
    CFxScriptedAnswers::SetHandler([](QDialog* dialog) -> std::optional<int> {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return std::nullopt;
        Report(QStringLiteral("box %1: %2").arg(box->windowTitle(), box->text().simplified()));
        if (BoxAnswers().isEmpty())
            return std::nullopt;
        return BoxAnswers().takeFirst();
    });
    ReportBoxesAsked();
}

void CFxTestEventPlayer::ReportBoxesAsked() {
    CFxBoxes::SetWitness([](const CFxBoxes::Asked& asked) {
        ++AskedBoxes();
        Report(
            QStringLiteral("asked %1: %2")
                .arg(QLatin1String(CFxBoxes::RowOf(asked.box).name), CFxBoxes::AnswererName(asked.answerer)));
    });
    // Every refused input, with its kind and whose input it was.
    FxSetRefusalWitness([](FxRefusal kind, const QString& text) {
        Report(QStringLiteral("refused %1 (%2): %3")
                   .arg(QLatin1String(FxRefusalName(kind)),
                        CFxBoxes::AnswererName(CFxScriptedAnswers::CurrentAsker()), text.left(200)));
    });
}

void CFxTestEventPlayer::Load(const QString& fileName) {
    CFxFileDialog::SetRunner(
        [this](const FxFileDialogRequest& request) { return AnswerFileDialog(request); });
    FxSetFolderPickerRunner(
        [this](const FxFolderPickerRequest& request) { return AnswerFolderPicker(request); });
    ReportMessageBoxes();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Report(QStringLiteral("test events cannot be read from %1").arg(fileName));
        EndProgram();
        return;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd())
        m_lines << in.readLine();
    QTimer::singleShot(0, this, &CFxTestEventPlayer::PlayNext);
}

// The lines play in one chain, which Load() began: a second one would play each line beside the
// first, the next line before what the last one started has come back to the event loop.
void CFxTestEventPlayer::Start() {
    Report(QStringLiteral("start-up finished"));
    m_started = true;
}

void CFxTestEventPlayer::PlayNext() {
    if (m_ended || m_waitingForForward || m_next >= m_lines.size())
        return;
    const QString line = m_lines.at(m_next);
    // Before its end start-up may wait for the person's input at the command line (an extension
    // that asks at its load); only then do the lines play, as a person answers what the window
    // asks. Otherwise they wait for the end.
    if (!m_started && !WaitsForInput()) {
        QTimer::singleShot(kWaitPollMs, this, &CFxTestEventPlayer::PlayNext);
        return;
    }
    if (!m_windowUp) {
        WaitForWindow();
        return;
    }
    if (m_paintPosted) {
        m_paintPosted = false;
        QTimer::singleShot(0, this, &CFxTestEventPlayer::PlayNext);
        return;
    }
    // Input is held back while a call to another process waits, as it is for a person.
    const bool midText = m_typingWaits >= 0 && EventLoopDepth() <= m_typingWaits;
    if (midText || FxHeldInputDepth() > 0 || IsUnmetWait(line)) {
        QTimer::singleShot(kWaitPollMs, this, &CFxTestEventPlayer::PlayNext);
        return;
    }
    m_waitClock.invalidate();
    ++m_next;
    // The next line is due from the next timer, also while this one's command waits for input.
    QTimer::singleShot(0, this, &CFxTestEventPlayer::PlayNext);
    Play(line);
}

// Start-up ends with the window shown, before the window system has put it on the screen. A
// person acts once it is there: the first input waits until the window is mapped (its first
// paint done), then lets the events that paint posted (the Properties palette's fill) run first.
void CFxTestEventPlayer::WaitForWindow() {
    const bool unmapped =
        m_window->isVisible() && !m_window->isMinimized() && !m_window->testAttribute(Qt::WA_Mapped);
    if (!m_exposureClock.isValid())
        m_exposureClock.start();
    if (unmapped && !m_exposureClock.hasExpired(kExposureMs)) {
        QTimer::singleShot(kWaitPollMs, this, &CFxTestEventPlayer::PlayNext);
        return;
    }
    m_windowUp = true;
    QTimer::singleShot(0, this, &CFxTestEventPlayer::PlayNext);
}

bool CFxTestEventPlayer::IsUnmetWait(const QString& line) {
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.size() == 2 && words.at(0) == QLatin1String("waitfor")) {
        if (QFileInfo::exists(words.at(1)))
            return false;
        if (!m_waitClock.isValid())
            m_waitClock.start();
        if (!m_waitClock.hasExpired(kWaitForFileMs))
            return true;
        Report(QStringLiteral("waitfor: %1 did not appear").arg(words.at(1)));
        return false;
    }
    if (words.size() < 4 || words.at(0) != QLatin1String("wait"))
        return false;
    const FxTestProbe probe = FxFindTestProbe(words.at(1));
    if (!probe)
        return false;
    // The value is the rest of the line: a reported line ends with it, word for word.
    const QStringList wanted = words.mid(3);
    bool wantedIsNumber = false;
    const double number = wanted.size() == 1 ? wanted.first().toDouble(&wantedIsNumber) : 0;
    for (const QString& reported : probe(*m_window)) {
        const QStringList fields = reported.simplified().split(QLatin1Char(' '));
        if (fields.size() < 2 || fields.first().compare(words.at(2), Qt::CaseInsensitive) != 0)
            continue;
        if (fields.size() > wanted.size() && fields.mid(fields.size() - wanted.size()) == wanted)
            return false;
        bool isNumber = false;
        const double value = fields.last().toDouble(&isNumber);
        if (wantedIsNumber && isNumber && value >= number)
            return false;
    }
    return true;
}

void CFxTestEventPlayer::Play(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return;
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    const QString verb = blank < 0 ? trimmed : trimmed.left(blank);
    // "type" and "paste" keep the blanks of their text; the other arguments are trimmed.
    QString argument = blank < 0 ? QString() : line.mid(line.indexOf(verb) + verb.size() + 1);
    if (verb != QLatin1String("type") && verb != QLatin1String("paste"))
        argument = argument.trimmed();
    for (const VerbRow& row : kVerbs) {
        if (verb == QLatin1String(row.name)) {
            (this->*row.play)(argument);
            return;
        }
    }
    Report(QStringLiteral("unknown test event: %1").arg(trimmed));
}

void CFxTestEventPlayer::Type(const QString& text) {
    const int outer = std::exchange(m_typingWaits, EventLoopDepth());
    for (const QChar c : text) {
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        SendKey(key, Qt::NoModifier, QString(c));
    }
    m_typingWaits = outer;
}

namespace {
// A key sequence's key and modifiers; false, with a report, for one that names no key.
bool ParseKey(const QString& name, int& key, Qt::KeyboardModifiers& modifiers) {
    const QKeySequence sequence = QKeySequence::fromString(name);
    if (sequence.isEmpty() || sequence[0] == Qt::Key_unknown) {
        CFxTestEventPlayer::Report(QStringLiteral("unknown key: %1").arg(name));
        return false;
    }
    const int combination = sequence[0];
    key = combination & ~int(Qt::KeyboardModifierMask);
    modifiers = Qt::KeyboardModifiers(combination & int(Qt::KeyboardModifierMask));
    return true;
}
} // namespace

void CFxTestEventPlayer::Key(const QString& name) {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    if (ParseKey(name, key, modifiers))
        SendKey(key, modifiers, modifiers & Qt::ControlModifier ? QString() : KeyText(key));
}

void CFxTestEventPlayer::Paste(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    Key(QStringLiteral("Ctrl+V"));
}

// Keys typed faster than the window takes them: queued in the window system's order, all at
// once, and given by the event loop together, as a burst of typed keys is; the last ones reach
// whatever the first ones started.
void CFxTestEventPlayer::Keys(const QString& names) {
    QWindow* window = KeyWindow(m_window);
    if (!window) {
        Report(QStringLiteral("no window for keys"));
        return;
    }
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        if (!ParseKey(name, key, modifiers))
            return;
        const QString text = modifiers & Qt::ControlModifier ? QString() : KeyText(key);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent(window, NextTimestamp(type), type, key, modifiers, text);
    }
}

// One key pressed and released, through the window that has the keyboard, delivered before this
// returns.
void CFxTestEventPlayer::SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QPointer<QWindow> window = KeyWindow(m_window);
    if (!window) {
        Report(QStringLiteral("no window for keys"));
        return;
    }
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, NextTimestamp(QEvent::KeyPress), QEvent::KeyPress, key, modifiers, text);
    // The press may have closed the window (a dialog); the release then goes where the keyboard
    // went.
    if (!window)
        window = KeyWindow(m_window);
    if (window)
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, NextTimestamp(QEvent::KeyRelease), QEvent::KeyRelease, key, modifiers, text);
}

bool CFxTestEventPlayer::ViewPoint(const QString& argument, QWidget*& view, QPoint& point) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    view = document ? document->GetViewWidget() : nullptr;
    QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool pixels = parts.size() == 2 && parts.at(1) == QLatin1String("px");
    const QStringList xy = parts.isEmpty() ? QStringList() : parts.at(0).split(QLatin1Char(','));
    bool okX = false, okY = false;
    const double x = xy.size() == 2 ? xy.at(0).toDouble(&okX) : 0.0;
    const double y = xy.size() == 2 ? xy.at(1).toDouble(&okY) : 0.0;
    if (!okX || !okY || parts.size() > 2 || (parts.size() == 2 && !pixels)) {
        Report(QStringLiteral("bad point: %1").arg(argument));
        return false;
    }
    if (!view) {
        Report(QStringLiteral("no drawing view for: %1").arg(argument));
        return false;
    }
    if (pixels) {
        point = QPoint(qRound(x), qRound(y));
        return true;
    }
    CFxView* fxView = document->GetActiveFxView();
    if (!fxView) {
        Report(QStringLiteral("no drawing view for: %1").arg(argument));
        return false;
    }
    const OdGePoint3d screen = fxView->WorldToScreen(OdGePoint3d(x, y, 0.0));
    point = QPoint(qRound(screen.x), qRound(screen.y));
    return true;
}

void CFxTestEventPlayer::Mouse(const QString& argument, int type) {
    // Trailing words name the button (left by default) and the modifier.
    QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Qt::MouseButton pressed = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    while (words.size() > 1) {
        const QString word = words.last();
        if (word == QLatin1String("middle"))
            pressed = Qt::MiddleButton;
        else if (word == QLatin1String("right"))
            pressed = Qt::RightButton;
        else if (word == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else
            break;
        words.removeLast();
    }
    QWidget* view = nullptr;
    QPoint point;
    if (!ViewPoint(words.join(QLatin1Char(' ')), view, point))
        return;
    const auto eventType = QEvent::Type(type);
    Qt::MouseButton button = Qt::NoButton;
    if (eventType == QEvent::MouseButtonPress) {
        button = pressed;
        m_buttons |= pressed;
    } else if (eventType == QEvent::MouseButtonRelease) {
        button = pressed;
        m_buttons &= ~pressed;
    }
    SendMouse(view, point, eventType, button, modifiers);
}

void CFxTestEventPlayer::SendMouse(QWidget* widget, const QPoint& point, int type, Qt::MouseButton button,
                                   Qt::KeyboardModifiers modifiers) {
    QWindow* window = nullptr;
    QPointF at;
    if (!WindowPoint(widget, point, window, at))
        return;
    const auto eventType = QEvent::Type(type);
    if (m_queueMouse)
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, NextTimestamp(eventType), at, QPointF(widget->mapToGlobal(point)), m_buttons, button,
            eventType, modifiers);
    else
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, NextTimestamp(eventType), at, QPointF(widget->mapToGlobal(point)), m_buttons, button,
            eventType, modifiers);
}

// The top-level window of a widget and a widget pixel in that window's coordinates, where the
// window system delivers input.
bool CFxTestEventPlayer::WindowPoint(QWidget* widget, const QPoint& point, QWindow*& window, QPointF& at) {
    QWidget* top = widget->window();
    window = top ? top->windowHandle() : nullptr;
    if (!window) {
        Report(QStringLiteral("no window for %1").arg(widget->objectName()));
        return false;
    }
    at = QPointF(top->mapFromGlobal(widget->mapToGlobal(point)));
    return true;
}

// Event times as the window system stamps them. Presses lie further apart than a double-click,
// so that two clicks on one spot stay two clicks.
ulong CFxTestEventPlayer::NextTimestamp(int type) {
    m_timestamp += type == QEvent::MouseButtonPress && !m_secondClick ? 1000 : 1;
    m_secondClick = false;
    return m_timestamp;
}

void CFxTestEventPlayer::Press(const QString& argument) {
    Mouse(argument, QEvent::MouseButtonPress);
}

void CFxTestEventPlayer::Release(const QString& argument) {
    Mouse(argument, QEvent::MouseButtonRelease);
}

void CFxTestEventPlayer::Click(const QString& argument) {
    Mouse(argument, QEvent::MouseButtonPress);
    Mouse(argument, QEvent::MouseButtonRelease);
}

// The window system turns a second press soon after the first into the double click. The four
// events are queued together and then handed on, as a person's are: what the first press starts
// (a selection window that waits for its corner) meets the second click while it waits.
void CFxTestEventPlayer::DoubleClick(const QString& argument) {
    m_queueMouse = true;
    Click(argument);
    m_secondClick = true;
    Click(argument);
    m_queueMouse = false;
    QWindowSystemInterface::flushWindowSystemEvents();
}

void CFxTestEventPlayer::Popup(const QString& path) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        Report(QStringLiteral("popup %1: no pop-up menu").arg(path));
        return;
    }
    WalkMenu(menu, path.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0, QStringLiteral("popup ") + path,
             false);
}

void CFxTestEventPlayer::Move(const QString& argument) {
    Mouse(argument, QEvent::MouseMove);
}

void CFxTestEventPlayer::Wheel(const QString& argument) {
    const int blank = argument.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int delta = blank < 0 ? 0 : argument.left(blank).toInt(&ok);
    QWidget* view = nullptr;
    QPoint point;
    if (!ok) {
        Report(QStringLiteral("bad wheel: %1").arg(argument));
        return;
    }
    if (!ViewPoint(argument.mid(blank + 1).trimmed(), view, point))
        return;
    QWindow* window = nullptr;
    QPointF at;
    if (!WindowPoint(view, point, window, at))
        return;
    QWindowSystemInterface::handleWheelEvent(window, NextTimestamp(QEvent::Wheel), at,
                                             QPointF(view->mapToGlobal(point)), QPoint(), QPoint(0, delta),
                                             QGuiApplication::keyboardModifiers());
    QWindowSystemInterface::flushWindowSystemEvents();
}

// The file dragged in from outside and dropped, through the window as the window system hands
// over a drag: the drop lands on whichever widget lies under the point.
void CFxTestEventPlayer::Drop(const QString& argument) {
    const int blank = argument.lastIndexOf(QLatin1Char(' '));
    QWidget* view = nullptr;
    QPoint point;
    if (blank < 0 || !ViewPoint(argument.mid(blank + 1), view, point))
        return;
    QWindow* window = nullptr;
    QPointF at;
    if (!WindowPoint(view, point, window, at))
        return;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QFileInfo(argument.left(blank)).absoluteFilePath())});
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    const QPlatformDragQtResponse entered = QWindowSystemInterface::handleDrag(
        window, &data, at.toPoint(), actions, Qt::LeftButton, Qt::NoModifier);
    if (!entered.isAccepted()) {
        // The window system tells the window that the drag left it.
        QWindowSystemInterface::handleDrag(window, nullptr, QPoint(), Qt::IgnoreAction, Qt::NoButton,
                                           Qt::NoModifier);
        Report(QStringLiteral("drop refused: %1").arg(argument));
        return;
    }
    QWindowSystemInterface::handleDrop(window, &data, at.toPoint(), actions, Qt::LeftButton, Qt::NoModifier);
}

// A click on a sheet tab; "right" after the index clicks the right button, which opens the tab's menu.
void CFxTestEventPlayer::Tab(const QString& argument) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    auto* window = qobject_cast<CFxDocumentWindow*>(document ? document->GetDocumentWindow() : nullptr);
    CFxTabBar* bar = window ? window->GetTabBar() : nullptr;
    const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int index = words.value(0).toInt(&ok);
    const bool right = words.value(1) == QLatin1String("right");
    if (!bar || !ok || index < 0 || index >= bar->count() || words.size() > 2 ||
        (words.size() == 2 && !right)) {
        Report(QStringLiteral("no sheet tab: %1").arg(argument));
        return;
    }
    const QPoint point = bar->tabRect(index).center();
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    m_buttons |= button;
    SendMouse(bar, point, QEvent::MouseButtonPress, button, Qt::NoModifier);
    m_buttons &= ~button;
    SendMouse(bar, point, QEvent::MouseButtonRelease, button, Qt::NoModifier);
}

void CFxTestEventPlayer::Scroll(const QString& argument) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    auto* window = qobject_cast<CFxDocumentWindow*>(document ? document->GetDocumentWindow() : nullptr);
    const QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int value = parts.size() == 2 ? parts.at(1).toInt(&ok) : 0;
    QScrollBar* bar = nullptr;
    if (window && ok && parts.at(0) == QLatin1String("h"))
        bar = window->GetHorizontalScrollBar();
    else if (window && ok && parts.at(0) == QLatin1String("v"))
        bar = window->GetVerticalScrollBar();
    if (!bar) {
        Report(QStringLiteral("no scroll bar: %1").arg(argument));
        return;
    }
    bar->setValue(value);
}

void CFxTestEventPlayer::Grab(const QString& fileName) {
    FxPacedCall::FlushAll();                       // the grab shows every change made so far
    const CFxOverallWindow::WholePaintScope whole; // and all of the drawing
    QPixmap shot = m_window->grab();
    m_paintPosted = true;
    // A modal dialog open over the window shows on the grab where it stands on the screen.
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && dialog != m_window && dialog->isVisible()) {
        QPainter painter(&shot);
        painter.drawPixmap(m_window->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->grab());
    }
    // Written whole or not at all: a test that waits for the file reads the whole image.
    FxSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !shot.save(&file, "PNG") || !file.commit())
        Report(QStringLiteral("grab failed: %1").arg(fileName));
}

void CFxTestEventPlayer::Save(const QString& fileName) {
    if (!CFxDocumentCommands::SaveDrawingAs(ACTIVE_DOCUMENT(), fileName))
        Report(QStringLiteral("save failed: %1").arg(fileName));
}

void CFxTestEventPlayer::Output(const QString& fileName) {
    CFxCommandWindow* commandWindow = m_window->GetCommandWindowWidget();
    const QString text = commandWindow ? commandWindow->GetText() : QString();
    if (!WriteFile(fileName, text.toUtf8() + '\n'))
        Report(QStringLiteral("output failed: %1").arg(fileName));
}

// The window's close button as the window system reports it; "drawing" clicks the active drawing
// window's close button (in the menu bar while the drawing is maximized, else on its title bar).
void CFxTestEventPlayer::Close(const QString& argument) {
    const QString what = argument.trimmed();
    if (what == QLatin1String("drawing")) {
        CloseDrawing();
        return;
    }
    if (!what.isEmpty()) {
        ClosePalette(what);
        return;
    }
    if (QWindow* window = m_window->windowHandle())
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
}

// A click on the close button of the docked palette of that title.
void CFxTestEventPlayer::ClosePalette(const QString& title) {
    for (QDockWidget* dock : m_window->findChildren<QDockWidget*>()) {
        auto* button = dock->windowTitle() == title && dock->isVisible()
                           ? dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"))
                           : nullptr;
        if (button && button->isVisible()) {
            ClickAt(button, button->rect().center());
            return;
        }
    }
    Report(QStringLiteral("no palette to close: %1").arg(title));
}

void CFxTestEventPlayer::CloseDrawing() {
    QMdiArea* area = m_window->findChild<QMdiArea*>();
    QMdiSubWindow* frame = area ? area->activeSubWindow() : nullptr;
    if (!frame) {
        Report(QStringLiteral("no drawing window to close"));
        return;
    }
    QWidget* buttons = m_window->menuBar() ? m_window->menuBar()->cornerWidget(Qt::TopRightCorner) : nullptr;
    if (frame->isMaximized() && buttons && buttons->isVisible() && FxIsMenuBarWindowButtons(*buttons))
        ClickAt(buttons, FxMenuBarCloseButton(*buttons).center());
    else
        ClickAt(frame, FxTitleBarCloseButton(*frame).center());
}

void CFxTestEventPlayer::Probe(const QString& name) {
    const FxTestProbe probe = FxFindTestProbe(name);
    if (!probe) {
        Report(QStringLiteral("probe %1: unknown probe").arg(name));
        return;
    }
    for (const QString& line : probe(*m_window))
        Report(QStringLiteral("probe %1: %2").arg(name, line));
}

void CFxTestEventPlayer::ClickAction(QWidget* widget, const QRect& geometry) {
    const QPoint point = geometry.center();
    SendMouse(widget, point, QEvent::MouseMove, Qt::NoButton, Qt::NoModifier);
    m_buttons |= Qt::LeftButton;
    SendMouse(widget, point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
    m_buttons &= ~Qt::LeftButton;
    SendMouse(widget, point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
}

// Clicks the entries of the steps from `first` on through the menu and its sub-menus, as a person
// does. A missing or disabled entry is reported and closes the menus; entries of a menu from the
// menu bar are looked for only while it is shown, and Escape leaves the bar first.
void CFxTestEventPlayer::WalkMenu(QMenu* menu, const QStringList& steps, int first, const QString& label,
                                  bool fromMenuBar) {
    for (int i = first; i < steps.size(); ++i) {
        QAction* entry =
            !fromMenuBar || menu->isVisible() ? FindShown(menu->actions(), steps.at(i)) : nullptr;
        const QString problem = !entry                ? QStringLiteral("missing")
                                : !entry->isEnabled() ? QStringLiteral("disabled")
                                                      : QString();
        if (!problem.isEmpty()) {
            Report(QStringLiteral("%1: %2 %3").arg(label, problem, steps.at(i)));
            if (fromMenuBar)
                SendKey(Qt::Key_Escape, Qt::NoModifier, QString());
            for (QWidget* popup = QApplication::activePopupWidget(); popup;
                 popup = QApplication::activePopupWidget())
                popup->close();
            return;
        }
        ClickAction(menu, menu->actionGeometry(entry));
        if (!entry->menu())
            return;
        menu = entry->menu();
        // A click on a sub-menu's entry selects it; the arrow key opens it at once.
        if (!menu->isVisible())
            SendKey(Qt::Key_Right, Qt::NoModifier, QString());
    }
}

void CFxTestEventPlayer::Menu(const QString& path) {
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QMenuBar* bar = qobject_cast<QMenuBar*>(m_window->menuWidget());
    QAction* title = bar && !steps.isEmpty() ? FindShown(bar->actions(), steps.first()) : nullptr;
    if (!title || !title->menu()) {
        Report(QStringLiteral("menu %1: missing %2").arg(path, steps.value(0)));
        return;
    }
    // Opening the menu with a click lets it build its content as it does for a person.
    if (steps.size() == 1)
        new FxMenuShownWatch(title->menu(), QStringLiteral("menu ") + path);
    ClickAction(bar, bar->actionGeometry(title));
    WalkMenu(title->menu(), steps, 1, QStringLiteral("menu ") + path, true);
    if (steps.size() == 1)
        Report(QStringLiteral("menu %1: opened").arg(path));
}

void CFxTestEventPlayer::Answer(const QString& argument) {
    const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString kind = words.value(0);
    if (words.size() == 2 && kind == QLatin1String("box")) {
        const std::pair<const char*, QMessageBox::StandardButton> buttons[] = {
            {"Yes", QMessageBox::Yes},     {"No", QMessageBox::No},       {"Cancel", QMessageBox::Cancel},
            {"Ok", QMessageBox::Ok},       {"Abort", QMessageBox::Abort}, {"Ignore", QMessageBox::Ignore},
            {"Retry", QMessageBox::Retry}, {"Save", QMessageBox::Save},   {"Discard", QMessageBox::Discard}};
        for (const auto& button : buttons)
            if (words[1] == QLatin1String(button.first)) {
                BoxAnswers() << button.second;
                return;
            }
        Report(QStringLiteral("bad answer: %1").arg(argument));
        return;
    }
    if (words.size() < 2 || (kind != QLatin1String("file") && kind != QLatin1String("folder"))) {
        Report(QStringLiteral("bad answer: %1").arg(argument));
        return;
    }
    const QString answer = argument.mid(argument.indexOf(kind) + kind.size()).trimmed();
    (kind == QLatin1String("file") ? m_fileAnswers : m_folderAnswers) << answer;
}

void CFxTestEventPlayer::ClickAt(QWidget* widget, const QPoint& point) {
    m_buttons |= Qt::LeftButton;
    SendMouse(widget, point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
    m_buttons &= ~Qt::LeftButton;
    SendMouse(widget, point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
}

void CFxTestEventPlayer::Toolbar(const QString& argument) {
    const int blank = argument.indexOf(QLatin1Char(' '));
    const QString title = argument.left(blank);
    QString tip = blank < 0 ? QString() : argument.mid(blank + 1).trimmed();
    const int equals = tip.indexOf(QLatin1Char('='));
    const QString entry = equals < 0 ? QString() : tip.mid(equals + 1);
    if (equals >= 0)
        tip = tip.left(equals);
    QToolBar* toolbar = nullptr;
    for (QToolBar* candidate : m_window->findChildren<QToolBar*>()) {
        if (candidate->windowTitle() == title && candidate->isVisible())
            toolbar = candidate;
    }
    QWidget* target = nullptr;
    for (QAction* action : toolbar ? toolbar->actions() : QList<QAction*>()) {
        QWidget* widget = toolbar->widgetForAction(action);
        const bool control = qobject_cast<QWidgetAction*>(action) != nullptr;
        if (widget && widget->isVisible() && (control ? widget->toolTip() : action->toolTip()) == tip)
            target = widget;
    }
    if (!target) {
        Report(QStringLiteral("no toolbar button: %1").arg(argument));
        return;
    }
    if (equals < 0) {
        ClickAt(target, target->rect().center());
        return;
    }
    PickListEntry(qobject_cast<QComboBox*>(target), entry, QStringLiteral("toolbar"), argument);
}

void CFxTestEventPlayer::PickListEntry(QComboBox* box, const QString& entry, const QString& kind,
                                       const QString& argument) {
    const int index = box ? box->findText(entry) : -1;
    if (index < 0) {
        Report(QStringLiteral("no %1 entry: %2").arg(kind, argument));
        return;
    }
    // The press opens the list; the click on the entry picks it, as for a person.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    m_buttons |= Qt::LeftButton;
    SendMouse(box, box->rect().center(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
    m_buttons &= ~Qt::LeftButton;
    QAbstractItemView* list = box->view();
    if (!list->isVisible()) {
        Report(QStringLiteral("%1 list did not open: %2").arg(kind, argument));
        return;
    }
    const QModelIndex item = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    // The list may still be laid out for the width it had before it opened: laid out now, the
    // entry is where a person sees it.
    list->doItemsLayout();
    list->scrollTo(item);
    ClickAt(list->viewport(), list->visualRect(item).intersected(list->viewport()->rect()).center());
    // The list closes after it has flashed the picked entry. Then the keyboard goes back to the
    // widget that had it, as on a window system, so that the next keys reach the command line;
    // the offscreen platform leaves none, or leaves the closed list's window active.
    const QDeadlineTimer closed(2000);
    while (list->isVisible() && !closed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Without a widget that had it, the box's window becomes active again, so that the next click
    // into one of its fields takes the keyboard there; the closed list's window hands activation
    // on only once the window system's events of its closing have come.
    QWindowSystemInterface::flushWindowSystemEvents();
    if (!QApplication::focusWidget() || !QApplication::activeWindow()) {
        QWidget* owner = focused ? focused.data() : box;
        QWindow* window = owner->window()->windowHandle();
        if (window && QGuiApplication::focusWindow() != window)
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                window);
        if (focused)
            focused->setFocus(Qt::PopupFocusReason);
    }
}

void CFxTestEventPlayer::Field(const QString& argument) {
    const int equals = argument.indexOf(QLatin1Char('='));
    const QString rowName = equals < 0 ? argument : argument.left(equals);
    auto* palette = m_window->findChild<CDeZurerevoziWindow*>();
    QWidget* editor = palette && palette->isVisible() ? FxPropertyRowEditor(*palette, rowName) : nullptr;
    if (!editor || !editor->isVisible()) {
        Report(QStringLiteral("no properties field: %1").arg(rowName));
        return;
    }
    // A row below the palette's fold is scrolled into view first, as a person scrolls to it.
    palette->PropertyFrame()->ensureWidgetVisible(editor);
    if (equals < 0)
        ClickAt(editor, editor->rect().center());
    else
        PickListEntry(qobject_cast<QComboBox*>(editor), argument.mid(equals + 1),
                      QStringLiteral("properties"), argument);
}

FxFileDialogAnswer CFxTestEventPlayer::AnswerFileDialog(const FxFileDialogRequest& request) {
    Report(QStringLiteral("file dialog: %1").arg(request.caption));
    if (m_fileAnswers.isEmpty())
        return CFxFileDialog::RunQtDialog(request);
    const QString answer = m_fileAnswers.takeFirst();
    FxFileDialogAnswer chosen;
    if (answer != QLatin1String("cancel"))
        chosen.files << QFileInfo(answer).absoluteFilePath();
    return chosen;
}

// The next "answer folder" line answers the picker: a folder, or "cancel".
QString CFxTestEventPlayer::AnswerFolderPicker(const FxFolderPickerRequest& request) {
    Report(QStringLiteral("folder dialog: %1 at %2").arg(request.title, request.folder));
    if (m_folderAnswers.isEmpty())
        return FxRunFolderDialog(request);
    const QString answer = m_folderAnswers.takeFirst();
    return answer == QLatin1String("cancel") ? QString() : QFileInfo(answer).absoluteFilePath();
}

void CFxTestEventPlayer::Quit(const QString& argument) {
    ReportEnd();
    if (argument == QLatin1String("forward")) {
        m_waitingForForward = true;
        return;
    }
    EndProgram();
}

void CFxTestEventPlayer::OnForwarded(const QString& drawing) {
    if (!m_waitingForForward)
        return;
    m_waitingForForward = false;
    Report(QStringLiteral("forwarded ") + drawing + QStringLiteral(", active drawing ") +
           ActiveDrawingName());
    EndProgram();
}

void CFxTestEventPlayer::ReportEnd() {
    Report(QStringLiteral("active drawing ") + ActiveDrawingName());
    QStringList shown;
    if (QStatusBar* bar = m_window->GetStatusBar()) {
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (button->isVisibleTo(bar))
                shown << button->objectName();
        }
    }
    Report(QStringLiteral("status bar ") + shown.join(QLatin1Char(' ')));
}

// The program quits as it would after the quit command: the window then closes for good. This
// happens from the event loop, after the line that asked for it.
void CFxTestEventPlayer::EndProgram() {
    m_ended = true;
    QTimer::singleShot(0, m_window, [window = m_window] {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->Quit();
        window->close();
    });
}
