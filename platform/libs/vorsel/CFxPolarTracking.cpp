/*
 * Turns the drawing's polar variables into a ray that holds the cursor, and paints that ray. Read
 * yields a Settings, Find tests the cursor against it and fills a Track, and Draw takes such a
 * Track with the same base point. Nothing is kept between the calls. Angles travel in degrees and
 * become radians only inside the trigonometric calls.
 */
#include "CFxPolarTracking.h"

#include "CFxHostAppServices.h"
#include "CFxView.h"

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <cmath>

namespace {

constexpr short kPolarBit = 8;
constexpr short kAdditionalAngles = 4;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// A cursor closer to the base point than this (in the plane) has no direction yet.
constexpr double kNoDirection = 1e-12;

// fmod keeps the sign of its argument, so a negative rest is lifted by a turn: -30 becomes 330,
// while 750 becomes 30.
double Turned(double degrees) {
    const double angle = std::fmod(degrees, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

// A variable whose reading throws an OdError counts as off, so it neither blocks tracking nor
// turns polar snap on.
bool SysVarBool(OdDbDatabase* database, const char16_t* name) {
    try {
        return database->getSysVar(OdString(name))->getBool();
    } catch (const OdError&) {
        return false;
    }
}

} // namespace

std::vector<double> CFxPolarTracking::ParseAngles(const OdString& text) {
    std::vector<double> angles;
    const QString list = QString::fromUtf16(reinterpret_cast<const ushort*>(text.c_str()), text.getLength());
    // "45; -30;;x" gives 45 and 330: empty parts are skipped, blanks trimmed and "x" fails to
    // convert.
    for (const QString& word : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double degrees = word.trimmed().toDouble(&ok);
        if (ok && std::isfinite(degrees))
            angles.push_back(Turned(degrees));
    }
    return angles;
}

CFxPolarTracking::Settings CFxPolarTracking::Read(OdDbDatabase* database) {
    Settings settings;
    auto* host = database ? dynamic_cast<CFxHostAppServices*>(database->appServices()) : nullptr;
    // The host test stands first because the later ones use it; the settings returned here still
    // have their default, off.
    if (!host || !(host->getDYNASNAP() & kPolarBit) || SysVarBool(database, u"ORTHOMODE"))
        return settings;
    settings.on = true;
    settings.increment = host->getPOLARANG();
    if (host->getPOLARMODE() & kAdditionalAngles)
        settings.additional = ParseAngles(host->getPOLARADDANG());
    if (host->getSNAPTYPE() == 1 && SysVarBool(database, u"SNAPMODE"))
        settings.snapDistance = host->getPOLARDIST();
    return settings;
}

bool CFxPolarTracking::Find(const Settings& settings, const OdGePoint3d& base, const OdGePoint3d& cursor,
                            const OdGeVector3d& u, const OdGeVector3d& v, double tolerance, Track& track) {
    if (!settings.on)
        return false;
    const OdGeVector3d d = cursor - base;
    const double x = d.dotProduct(u), y = d.dotProduct(v);
    const double reach = std::hypot(x, y);
    // Written as a negation so that a NaN distance is turned away too.
    if (!(reach > kNoDirection))
        return false;
    const double cursorAngle = Turned(std::atan2(y, x) / kDegree);
    // The nearest multiple of the increment is the only one of them that can be nearest.
    std::vector<double> candidates = settings.additional;
    // With an increment of 90, a cursor at 350 gives round(3.89) = 4, so 360, which Turned folds
    // to 0. A zero increment would divide by zero.
    if (settings.increment > 0.0 && std::isfinite(settings.increment))
        candidates.push_back(Turned(std::round(cursorAngle / settings.increment) * settings.increment));
    bool found = false;
    // The limit shrinks to the nearest ray so far; on a tie the later candidate wins, and the
    // increment's comes last.
    double best = tolerance;
    for (double angle : candidates) {
        const double off = (cursorAngle - angle) * kDegree;
        const double along = reach * std::cos(off), across = std::fabs(reach * std::sin(off));
        // A cursor straight behind the base point has across 0, so only the sign of along rules
        // that ray out.
        if (along <= 0.0 || across > best)
            continue;
        best = across;
        found = true;
        track.angle = angle;
        track.distance = along;
    }
    if (!found)
        return false;
    // In steps of 5, 12.3 becomes 10 and 1 becomes 5: at least one step is kept, so the point
    // never falls onto the base point.
    if (settings.snapDistance > 0.0 && std::isfinite(settings.snapDistance))
        track.distance =
            std::max(1.0, std::round(track.distance / settings.snapDistance)) * settings.snapDistance;
    track.direction = u * std::cos(track.angle * kDegree) + v * std::sin(track.angle * kDegree);
    track.point = base + track.direction * track.distance;
    return true;
}

void CFxPolarTracking::Draw(QPainter& painter, const CFxView& view, const OdGePoint3d& base,
                            const Track& track) {
    const OdGePoint3d from = view.WorldToScreen(base);
    const OdGePoint3d to = view.WorldToScreen(base + track.direction);
    const QPointF start(from.x, from.y);
    QPointF step(to.x - from.x, to.y - from.y);
    const double length = std::hypot(step.x(), step.y());
    // A view looking straight along the ray gives it no direction on the screen, so neither line
    // nor label is drawn.
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    const QRect area = view.GetScreenRect();
    // The base point's own distance from the screen origin is added so that the line still crosses
    // the view when that point lies far outside it.
    const double reach = 2.0 * std::hypot(area.width(), area.height()) + std::hypot(from.x, from.y);
    step *= reach / length;
    const OdGePoint3d at = view.WorldToScreen(track.point);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 200, 0), 1, Qt::DotLine));
    painter.drawLine(start, start + step);
    const QString label =
        QStringLiteral("Polar: %1 < %2\u00b0").arg(track.distance, 0, 'f', 4).arg(track.angle, 0, 'g', 10);
    const QPointF corner(at.x + 16.0, at.y + 18.0);
    const QRectF box =
        QFontMetricsF(painter.font()).boundingRect(label).translated(corner).adjusted(-3, -2, 3, 2);
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    painter.drawText(corner, label);
    painter.restore();
}
