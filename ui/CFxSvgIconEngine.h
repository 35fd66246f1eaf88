// The icon of an SVG file, parsed once for the life of the icon and drawn at each size asked for.
// Qt's own SVG icon engine parses the file when it is added (twice, to check it) and again for
// each new size or mode it draws; a window that shows many such icons at start pays those parses
// before its first frame. Pixmaps are kept by size, mode and state; the disabled and selected
// looks come from the application's style, as for any icon.
#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>

#include <memory>

class QSvgRenderer;

class CFxSvgIconEngine : public QIconEngine {
public:
    explicit CFxSvgIconEngine(const QString& fileName);
    ~CFxSvgIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool read(QDataStream& in) override;
    bool write(QDataStream& out) const override;
    QString iconName() const override;
    void virtual_hook(int id, void* data) override;

private:
    // The parsed drawing, shared by copies; null when the file is missing or not valid SVG.
    QSvgRenderer* Renderer() const;
    // The icon to hand everything to once pixmaps or files are added, or it is read from a stream:
    // Qt's own engine, which keeps them by mode and state.
    QIcon& Plain();

    QString m_fileName;
    mutable std::shared_ptr<QSvgRenderer> m_renderer;
    mutable bool m_parsed = false;
    QHash<quint64, QPixmap> m_pixmaps;
    std::unique_ptr<QIcon> m_plain;
};

// QIcon(fileName), with the engine above for an ".svg" file.
QIcon FxFileIcon(const QString& fileName);
