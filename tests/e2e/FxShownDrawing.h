// What end-to-end tests of the drawing's display share: where the view put the world in a grab
// of the window (the "view" probe), the colours a pixel there may have, the reports of a probe,
// and a run that opens a drawing of tests/e2e/data, zooms to its extents and grabs the window.
#pragma once

#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

inline QString FxTestData(const char* name) {
    return QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/") + name;
}

// Where the view put the world in a grab, as the "view" probe reported it last.
struct FxViewMap {
    double x0 = 0, y0 = 0, unit = 0;
    QRect frame;
    bool valid = false;
    QPoint Pixel(double x, double y) const { return QPoint(qRound(x0 + x * unit), qRound(y0 - y * unit)); }
};

inline FxViewMap FxLastView(const QString& output) {
    static const QRegularExpression pattern("probe view: view origin ([-\\d.e]+),([-\\d.e]+) unit "
                                            "([-\\d.e]+) frame (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
    FxViewMap map;
    for (auto it = pattern.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        map.x0 = m.captured(1).toDouble();
        map.y0 = m.captured(2).toDouble();
        map.unit = m.captured(3).toDouble();
        map.frame =
            QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
        map.valid = map.unit > 0;
    }
    return map;
}

// Whether some pixel within a pixel of the world point passes the test.
inline bool FxNear(const QImage& image, const FxViewMap& map, double x, double y,
                   const std::function<bool(QRgb)>& test) {
    const QPoint p = map.Pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && test(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

// How many pixels of the world box pass the test.
inline int FxCount(const QImage& image, const FxViewMap& map, double x0, double y0, double x1, double y1,
                   const std::function<bool(QRgb)>& test) {
    const QPoint a = map.Pixel(x0, y0), b = map.Pixel(x1, y1);
    int count = 0;
    for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
        for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x)
            count += image.valid(x, y) && test(image.pixel(x, y));
    return count;
}

inline bool FxDrawn(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) > 150;
}
inline bool FxWhite(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}
inline bool FxGreen(QRgb c) {
    return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60;
}
inline bool FxRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
// Within a few steps of red, green and blue of the colour 0xRRGGBB.
inline std::function<bool(QRgb)> FxColour(unsigned rgb) {
    return [rgb](QRgb c) {
        return std::abs(qRed(c) - int(rgb >> 16 & 0xFF)) < 24 &&
               std::abs(qGreen(c) - int(rgb >> 8 & 0xFF)) < 24 && std::abs(qBlue(c) - int(rgb & 0xFF)) < 24;
    };
}

// What each "probe <name>" reported, one line per report.
inline QStringList FxReports(const QString& output, const QString& probe) {
    QStringList lines;
    const QString prefix = "probe " + probe + ": ";
    for (const QString& line : output.split('\n'))
        if (const int at = line.indexOf(prefix); at >= 0)
            lines << line.mid(at + prefix.size());
    return lines;
}

// Opens the drawing of tests/e2e/data, zooms to its extents, reports the view and grabs the
// window into shown.png; then plays the lines given.
inline FxProgramHome::Run FxShowDrawing(FxProgramHome& home, const char* drawing,
                                        const QStringList& after = {}) {
    QFile::remove(home.Path("drawing.dxf"));
    EXPECT_TRUE(QFile::copy(FxTestData(drawing), home.Path("drawing.dxf"))) << drawing;
    QStringList events = FxTypedEntries({"ZOOM", "E"});
    events << "probe view"
           << "grab " + home.Path("shown.png") << after << "quit";
    return home.Start({"/nologo", "drawing.dxf"}, home.WithTestEvents(home.Environment(), events));
}
