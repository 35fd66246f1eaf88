#include "FxSavedGeometry.h"

#include <QDataStream>

#include <algorithm>

namespace {

constexpr quint32 kGeometryMagic = 0x1D9D0CB;
// Qt writes major version 1 up to 5.3, 2 (adds the screen width) from 5.4 and 3 (adds the
// widget geometry) from 5.12; the fields read here are the same in all three.
constexpr quint16 kLastMajorVersion = 3;

// Moves a rectangle that misses the area back over it, and never above its top plus topMargin.
void PullInto(QRect& rect, const QRect& area, int topMargin) {
    if (!rect.intersects(area)) {
        rect.moveBottom(std::min(rect.bottom(), area.bottom()));
        rect.moveLeft(std::max(rect.left(), area.left()));
        rect.moveRight(std::min(rect.right(), area.right()));
    }
    rect.moveTop(std::max(rect.top(), area.top() + topMargin));
}

} // namespace

bool FxReadSavedGeometry(const QByteArray& bytes, FxSavedGeometry& geometry) {
    if (bytes.size() < 4)
        return false;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor;
    if (magic != kGeometryMagic || major < 1 || major > kLastMajorVersion)
        return false;
    FxSavedGeometry read;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> read.frame >> read.normal >> screen >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok)
        return false;
    read.screen = screen;
    read.maximized = maximized != 0;
    read.fullScreen = fullScreen != 0;
    geometry = read;
    return true;
}

void FxFitSavedGeometry(FxSavedGeometry& geometry, const QVector<QRect>& available, int primary,
                        const QSize& sizeHint) {
    if (!geometry.frame.isValid())
        geometry.frame = QRect(QPoint(0, 0), sizeHint);
    if (!geometry.normal.isValid())
        geometry.normal = QRect(QPoint(0, 20), sizeHint);
    if (available.isEmpty())
        return;
    if (geometry.screen < 0 || geometry.screen >= available.size())
        geometry.screen = std::clamp(primary, 0, int(available.size()) - 1);
    const QRect area = available.value(geometry.screen);
    PullInto(geometry.frame, area, 0);
    PullInto(geometry.normal, area, 20);
}
