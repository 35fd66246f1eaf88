/*
 * Turns Qt events into one record of the current input, which trackers then read. SetFromEvent and
 * the two setters for continuous and program events go through StartEvent, which wipes what
 * belongs to a single event, and then fill in the new values. Held buttons, modifiers and position
 * outlive the event, so a continuous event can reuse them. ReadDragData decodes dragged geometry
 * separately and hands over a result only when the required parts are valid.
 */
#include "CFxHitTestInfoImpl.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVariant>
#include <QWheelEvent>

namespace {

// Other buttons give 0, so pressing a side button is still a pointer event but reports nothing
// pressed.
int ButtonBit(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return CFxHitTestInfo::kLeftButton;
    case Qt::RightButton:
        return CFxHitTestInfo::kRightButton;
    case Qt::MiddleButton:
        return CFxHitTestInfo::kMiddleButton;
    default:
        return 0;
    }
}

// Each mask leaves either that one button or no button, and no button adds 0. Left and middle held
// together give kLeftButton | kMiddleButton.
int ButtonBits(Qt::MouseButtons buttons) {
    return ButtonBit(static_cast<Qt::MouseButton>(int(buttons & Qt::LeftButton))) |
           ButtonBit(static_cast<Qt::MouseButton>(int(buttons & Qt::RightButton))) |
           ButtonBit(static_cast<Qt::MouseButton>(int(buttons & Qt::MiddleButton)));
}

// An element of the object list takes at least its type, its null flag and its value.
const int kMinVariantBytes = 4 + 1 + 8;
// Drag data beyond this is not ours.
const int kMaxDragBytes = 64 * 1024 * 1024;

} // namespace

// The held buttons are cleared here because StartEvent leaves them alone.
void CFxHitTestInfoImpl::Uninit() {
    m_document = nullptr;
    m_dragData = FxGeometryDragData();
    m_held = 0;
    StartEvent(kNoEvent);
}

// Must run before the new event's values are stored, as it would erase them. Held buttons,
// modifiers and position are kept.
void CFxHitTestInfoImpl::StartEvent(EventKind kind) {
    // Any other input means the drag has left the view or ended.
    if (kind != kDragEvent && kind != kProgramEvent && kind != kContinuousEvent)
        m_dragData = FxGeometryDragData();
    m_kind = kind;
    m_wheelDelta = 0;
    m_pressed = m_released = m_doubleClicked = 0;
    m_cancelKey = false;
    m_keyText.empty();
    m_acknowledged = false;
    m_skipKeyboard = false;
    // SetPosition raises this again, so a key event leaves the shown coordinates as they are.
    m_coordinatesRefresh = false;
}

void CFxHitTestInfoImpl::SetModifiers(int modifiers) {
    m_shift = (modifiers & Qt::ShiftModifier) != 0;
    m_ctrl = (modifiers & Qt::ControlModifier) != 0;
}

void CFxHitTestInfoImpl::SetPosition(int x, int y) {
    m_coordinatesRefresh = true;
    m_x = x;
    m_y = y;
}

// Continuous events, drag leaves and drops bring no position of their own; for them the last
// stored one counts.
bool CFxHitTestInfoImpl::HasPosition() const {
    return m_kind == kPointerEvent || m_kind == kWheelEvent || m_kind == kDragEvent ||
           m_kind == kContinuousEvent;
}

// Unhandled event types return before StartEvent, which is what keeps the record unchanged for
// them.
bool CFxHitTestInfoImpl::SetFromEvent(const QEvent* event) {
    if (!event)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        StartEvent(kPointerEvent);
        // For a move Qt reports no button here, so none of the three fields below is set.
        const int bit = ButtonBit(mouse->button());
        if (event->type() == QEvent::MouseButtonPress)
            m_pressed = bit;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_released = bit;
        else if (event->type() == QEvent::MouseButtonDblClick)
            m_doubleClicked = bit;
        // Qt gives the state after the event: releasing the last button leaves 0, which the input
        // point manager takes as the sign to stop the hold timer.
        m_held = ButtonBits(mouse->buttons());
        SetModifiers(mouse->modifiers());
        SetPosition(mouse->pos().x(), mouse->pos().y());
        return true;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        StartEvent(kWheelEvent);
        const QPoint angle = wheel->angleDelta();
        // A purely sideways turn still counts: angles (120, 0) give 120, while (120, -240) gives
        // -240.
        m_wheelDelta = angle.y() != 0 ? angle.y() : angle.x();
        m_held = ButtonBits(wheel->buttons());
        SetModifiers(wheel->modifiers());
        SetPosition(qRound(wheel->position().x()), qRound(wheel->position().y()));
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        StartEvent(kKeyEvent);
        m_cancelKey = key->key() == Qt::Key_Escape;
        m_keyText = CFxString(key->text());
        SetModifiers(key->modifiers());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types.
        const auto* drag = static_cast<const QDragMoveEvent*>(event);
        StartEvent(kDragEvent);
        FxGeometryDragData data;
        if (!ReadDragData(drag->mimeData(), data))
            data = FxGeometryDragData();
        m_dragData = data;
        SetModifiers(drag->keyboardModifiers());
        SetPosition(drag->pos().x(), drag->pos().y());
        return true;
    }
    case QEvent::DragLeave:
    case QEvent::Drop:
        // StartEvent keeps the drag data for drag events, so the end of the drag has to clear it
        // explicitly.
        StartEvent(kDragEvent);
        m_dragData = FxGeometryDragData();
        return true;
    default:
        return false;
    }
}

void CFxHitTestInfoImpl::SetContinuousEvent() {
    StartEvent(kContinuousEvent);
}

void CFxHitTestInfoImpl::SetProgramEvent() {
    StartEvent(kProgramEvent);
}

// Everything is read into a local value and moved out at the end, so a failure halfway leaves the
// caller's data untouched.
bool CFxHitTestInfoImpl::ReadDragData(const QMimeData* mime, FxGeometryDragData& data) {
    if (!mime || !mime->hasFormat(QStringLiteral("DATABASE")))
        return false;
    FxGeometryDragData read;
    bool ok = false;
    read.sourceDatabase = mime->data(QStringLiteral("DATABASE")).trimmed().toULongLong(&ok);
    if (!ok || read.sourceDatabase == 0)
        return false;

    const QByteArray entities = mime->data(QStringLiteral("ENTITIES"));
    if (entities.size() > kMaxDragBytes)
        return false;
    QDataStream ids(entities);
    quint32 count = 0;
    // With 30 bytes, (30 - 4) / 13 allows at most two ids, so a count of three is refused. Fewer
    // than four bytes already fail on the stream status.
    ids >> count;
    // The count is checked against what the bytes can hold before anything is reserved.
    if (ids.status() != QDataStream::Ok || count > quint32((entities.size() - 4) / kMinVariantBytes))
        return false;
    read.objectIds.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QVariant id;
        ids >> id;
        if (ids.status() != QDataStream::Ok || !id.canConvert<qulonglong>())
            return false;
        read.objectIds.push_back(id.toULongLong());
    }

    // The base point is required: absent data reads as an empty array and fails on the count.
    QDataStream base(mime->data(QStringLiteral("BASE_POINT")));
    quint32 coordinates = 0;
    base >> coordinates;
    if (base.status() != QDataStream::Ok || coordinates != 3)
        return false;
    base >> read.basePoint.x >> read.basePoint.y >> read.basePoint.z;
    if (base.status() != QDataStream::Ok)
        return false;

    bool samePid = false;
    // The left side of && runs first, so samePid is set before it is tested. A missing or
    // malformed process id means another process, not a failed read.
    read.fromThisProcess = mime->data(QStringLiteral("PROCESS_ID")).trimmed().toLongLong(&samePid) ==
                               QCoreApplication::applicationPid() &&
                           samePid;
    const QList<QUrl> urls = mime->urls();
    // Only the first URL is looked at, and the file name stays at its default when that is not a
    // local file.
    if (!urls.isEmpty() && urls.front().isLocalFile())
        read.fileName = CFxString(urls.front().toLocalFile());
    data = std::move(read);
    return true;
}
