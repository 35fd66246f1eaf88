// An icon that is made when it is first needed rather than when it is named. Customization files
// and palettes name many icons while the window is being built; reading and parsing each file then
// (and again when the icon is first drawn) makes start-up slow, and icons of menus never opened are
// read for nothing. The icon behaves like the one its maker returns: size, pixmaps, painting and
// saving all ask that icon, made on the first such call. Until then it counts as not null, as a
// found icon file does (FxIsIconNull makes it and tells).
#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>

class CFxDeferredIconEngine : public QIconEngine {
public:
    explicit CFxDeferredIconEngine(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool read(QDataStream& in) override;
    bool write(QDataStream& out) const override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    QString iconName() const override;
    void virtual_hook(int id, void* data) override;

    // Whether the icon has been made; makes it.
    bool IsMade() const { return !m_make; }
    void MakeNow() { Made(); }

private:
    // The engine of the made icon, made now if need be; null when the maker gave a null icon.
    QIconEngine* Made() const;

    mutable std::function<QIcon()> m_make;
    mutable QIcon m_icon;
};

// An icon made by make() when first needed.
QIcon FxDeferredIcon(std::function<QIcon()> make);
// The icon of a file, read when first needed (FxFileIcon); QIcon(fileName) otherwise.
QIcon FxDeferredFileIcon(const QString& fileName);
// Whether icon is a deferred icon that has not been made yet.
bool FxIsDeferredIconPending(const QIcon& icon);
// Whether the icon has an engine (was given a file, a pixmap or a maker), without making a deferred
// icon: QIcon::isNull() would read its file.
bool FxHasIcon(const QIcon& icon);
// QIcon::isNull(), made exact for a deferred icon by making it.
bool FxIsIconNull(const QIcon& icon);
