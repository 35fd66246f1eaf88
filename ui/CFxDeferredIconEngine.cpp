/*
 * Stands in for an icon that is built on demand. Painting, size, key and stream calls go through
 * Made(), which runs the maker once, keeps the result in m_icon and hands back that icon's engine
 * for the call to continue on. A maker that gave a null icon leaves no engine, and the calls then
 * answer with empty values. The free functions at the end reach the engine through the QIcon's
 * shared data, so they can tell a pending icon from a made one without triggering the maker.
 */
#include "CFxDeferredIconEngine.h"

#include "CFxSvgIconEngine.h"

#include <private/qicon_p.h>

#include <QDataStream>

// An empty make counts as already made: IsMade() is true at once and the icon is null.
CFxDeferredIconEngine::CFxDeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

QIconEngine* CFxDeferredIconEngine::Made() const {
    if (m_make) {
        // Cleared first: a maker that asks this icon again finds it made (and null).
        const std::function<QIcon()> make = std::move(m_make);
        // A moved-from std::function is left in an unspecified state, so the explicit null is what
        // makes IsMade() and the test above reliable.
        m_make = nullptr;
        m_icon = make();
    }
    // data_ptr() gives the shared data without detaching it. The engine belongs to m_icon and may
    // be replaced when that icon detaches, so callers fetch it for each call rather than keep it.
    QIconPrivate* made = const_cast<QIcon&>(m_icon).data_ptr();
    return made ? made->engine : nullptr;
}

void CFxDeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                  QIcon::State state) {
    if (QIconEngine* made = Made())
        made->paint(painter, rect, mode, state);
}

QSize CFxDeferredIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QIconEngine* made = Made();
    return made ? made->actualSize(size, mode, state) : QSize();
}

QPixmap CFxDeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QIconEngine* made = Made();
    return made ? made->pixmap(size, mode, state) : QPixmap();
}

// Changes go through the made icon's own interface, which detaches it from the copies that share it.
void CFxDeferredIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) {
    // Making comes first: a pixmap added to a pending icon would be lost when the maker's result
    // is assigned over m_icon. After a null result, addPixmap gives m_icon an engine of its own.
    Made();
    m_icon.addPixmap(pixmap, mode, state);
}

void CFxDeferredIconEngine::addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                                    QIcon::State state) {
    Made();
    m_icon.addFile(fileName, size, mode, state);
}

QString CFxDeferredIconEngine::key() const {
    QIconEngine* made = Made();
    return made ? made->key() : QIconEngine::key();
}

QIconEngine* CFxDeferredIconEngine::clone() const {
    // A pending engine hands its maker on, so the copy and the original each run it when needed. A
    // made one has no maker left and shares the finished icon.
    auto* copy = new CFxDeferredIconEngine(m_make);
    copy->m_icon = m_icon;
    return copy;
}

bool CFxDeferredIconEngine::read(QDataStream& in) {
    QIconEngine* made = Made();
    // With no engine behind it nothing is read from the stream, and the call reports failure.
    return made && made->read(in);
}

bool CFxDeferredIconEngine::write(QDataStream& out) const {
    QIconEngine* made = Made();
    return made && made->write(out);
}

QList<QSize> CFxDeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const {
    QIconEngine* made = Made();
    return made ? made->availableSizes(mode, state) : QList<QSize>();
}

QString CFxDeferredIconEngine::iconName() const {
    QIconEngine* made = Made();
    return made ? made->iconName() : QString();
}

void CFxDeferredIconEngine::virtual_hook(int id, void* data) {
    // Until it is made the icon counts as present: widgets ask while they are laid out, long
    // before they are drawn.
    if (id == QIconEngine::IsNullHook && m_make) {
        *static_cast<bool*>(data) = false;
        return;
    }
    if (QIconEngine* made = Made()) {
        made->virtual_hook(id, data);
        return;
    }
    // The maker has run and gave no icon, so the null question is answered here.
    if (id == QIconEngine::IsNullHook)
        *static_cast<bool*>(data) = true;
    else
        QIconEngine::virtual_hook(id, data);
}

QIcon FxDeferredIcon(std::function<QIcon()> make) {
    return QIcon(new CFxDeferredIconEngine(std::move(make)));
}

QIcon FxDeferredFileIcon(const QString& fileName) {
    // Returning a plain null icon keeps FxHasIcon false for an empty name; a deferred one would
    // have an engine and count as present.
    if (fileName.isEmpty())
        return QIcon();
    // The name is captured by value because the maker runs long after this call has returned.
    return FxDeferredIcon([fileName] { return FxFileIcon(fileName); });
}

namespace {

CFxDeferredIconEngine* DeferredEngine(const QIcon& icon) {
    QIconPrivate* shared = const_cast<QIcon&>(icon).data_ptr();
    return shared ? dynamic_cast<CFxDeferredIconEngine*>(shared->engine) : nullptr;
}

} // namespace

bool FxIsDeferredIconPending(const QIcon& icon) {
    CFxDeferredIconEngine* deferred = DeferredEngine(icon);
    return deferred && !deferred->IsMade();
}

bool FxIsIconNull(const QIcon& icon) {
    // Copies of a QIcon share one engine, so making it here makes it for the copies too.
    if (CFxDeferredIconEngine* deferred = DeferredEngine(icon))
        deferred->MakeNow();
    return icon.isNull();
}

bool FxHasIcon(const QIcon& icon) {
    return const_cast<QIcon&>(icon).data_ptr() != nullptr;
}
