/*
 * Draws an SVG file as an icon, parsing it at the first request that needs it. A paint asks for a
 * pixmap in device pixels; that is looked up by size, mode and state, or else rendered at the size
 * that keeps the drawing's proportions, given its mode's look by the style, and kept. Once Plain()
 * has made its QIcon, sizes, pixmaps and the null test come from that icon and the kept pixmaps
 * are no longer read.
 */
#include "CFxSvgIconEngine.h"

#include <private/qicon_p.h>

#include <QApplication>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

// Width and height take 24 bits each, above 8 bits for the mode and 8 for the state; the masks
// keep one field out of the next. 32 x 16, Disabled, Off gives 0x0000200000100101.
quint64 PixmapKey(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return (quint64(quint32(size.width()) & 0xffffff) << 40) |
           (quint64(quint32(size.height()) & 0xffffff) << 16) | (quint64(mode) << 8) | quint64(state);
}

// A pixmap cache bounded by count: an icon is drawn at a few sizes, but a caller may ask many.
constexpr int kMaxPixmaps = 32;

} // namespace

CFxSvgIconEngine::CFxSvgIconEngine(const QString& fileName) : m_fileName(fileName) {}

CFxSvgIconEngine::~CFxSvgIconEngine() = default;

QSvgRenderer* CFxSvgIconEngine::Renderer() const {
    if (!m_parsed) {
        // Set before the attempt, so a missing or invalid file is tried once and stays null.
        m_parsed = true;
        auto renderer = std::make_shared<QSvgRenderer>(m_fileName);
        if (renderer->isValid())
            m_renderer = std::move(renderer);
    }
    return m_renderer.get();
}

QIcon& CFxSvgIconEngine::Plain() {
    if (!m_plain)
        m_plain = std::make_unique<QIcon>(m_fileName);
    return *m_plain;
}

void CFxSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    QSize size = rect.size();
    if (painter->device())
        size *= painter->device()->devicePixelRatioF();
    painter->drawPixmap(rect, pixmap(size, mode, state));
}

// The largest size in the drawing's proportions that fits: a 24 x 12 drawing asked for at 32 x 32
// gives 32 x 16.
QSize CFxSvgIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    if (m_plain)
        return m_plain->actualSize(size, mode, state);
    QSvgRenderer* renderer = Renderer();
    if (!renderer || size.isEmpty())
        return QSize();
    QSize natural = renderer->defaultSize();
    if (natural.isEmpty())
        return size;
    natural.scale(size, Qt::KeepAspectRatio);
    return natural;
}

QPixmap CFxSvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    if (m_plain)
        return m_plain->pixmap(size, mode, state);
    const quint64 key = PixmapKey(size, mode, state);
    const auto kept = m_pixmaps.constFind(key);
    if (kept != m_pixmaps.constEnd())
        return *kept;
    const QSize drawn = actualSize(size, mode, state);
    if (drawn.isEmpty())
        return QPixmap();
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // The renderer is not null here, since actualSize() would have returned an empty size. The
        // painter ends with this block, before the image is converted.
        Renderer()->render(&painter);
    }
    QPixmap made = QPixmap::fromImage(image);
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, made, &option);
        if (!generated.isNull())
            made = generated;
    }
    // The 33rd key empties the whole cache; pixmaps already handed out keep their own shared data.
    if (m_pixmaps.size() >= kMaxPixmaps)
        m_pixmaps.clear();
    m_pixmaps.insert(key, made);
    return made;
}

void CFxSvgIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) {
    Plain().addPixmap(pixmap, mode, state);
}

void CFxSvgIconEngine::addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                               QIcon::State state) {
    Plain().addFile(fileName, size, mode, state);
}

QString CFxSvgIconEngine::key() const {
    return QStringLiteral("svg");
}

QIconEngine* CFxSvgIconEngine::clone() const {
    auto* copy = new CFxSvgIconEngine(m_fileName);
    // Parsing first lets the copy share the result, a failed one included, so the copy never
    // parses.
    Renderer();
    copy->m_renderer = m_renderer;
    copy->m_parsed = true;
    copy->m_pixmaps = m_pixmaps;
    if (m_plain)
        copy->m_plain = std::make_unique<QIcon>(*m_plain);
    return copy;
}

// Streams hold what Qt's own engine of the same key reads back, so both go through it.
bool CFxSvgIconEngine::read(QDataStream& in) {
    QIconPrivate* plain = Plain().data_ptr();
    return plain && plain->engine->read(in);
}

bool CFxSvgIconEngine::write(QDataStream& out) const {
    // A const write cannot switch this engine over to Plain(), so a temporary icon does the
    // writing.
    QIcon plain = m_plain ? *m_plain : QIcon(m_fileName);
    QIconPrivate* shared = plain.data_ptr();
    return shared && shared->engine->write(out);
}

QString CFxSvgIconEngine::iconName() const {
    return QString();
}

void CFxSvgIconEngine::virtual_hook(int id, void* data) {
    if (id == QIconEngine::IsNullHook) {
        *static_cast<bool*>(data) = m_plain ? m_plain->isNull() : Renderer() == nullptr;
        return;
    }
    QIconEngine::virtual_hook(id, data);
}

// The returned QIcon owns the engine. A missing SVG file still gives an icon, whose null test then
// parses and reports null.
QIcon FxFileIcon(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QIcon(new CFxSvgIconEngine(fileName));
    return QIcon(fileName);
}
