// Draws the program's own resource images with QPainter. Run once after changing a
// drawing; the PNG and ICO files it writes are kept in the repository.
//   g++ -std=c++17 -fPIC DrawResourceImages.cpp $(pkg-config --cflags --libs Qt5Gui) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw <resources folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(0x1f, 0x4e, 0x79);
const QColor kAccent(0xe0, 0x8a, 0x1e);

// A new QImage holds uninitialised pixels, so the transparent fill is needed before anything is
// painted; without it stray memory would show around the shapes.
QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Makes the parent folder first, because QImage::save does not create folders, and takes the file
// format from the path's suffix. A failed write is reported on stderr and the run goes on to the
// next image.
void Save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A double chevron pointing right, rotated to the wanted direction.
QImage Arrows(int quarterTurns) {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the image's centre before the rotation, so that every turn stays on the
    // canvas. Since y points down, positive angles turn clockwise: 0 points right, 1 down, 2 left
    // and 3 up.
    p.translate(8, 8);
    p.rotate(90.0 * quarterTurns);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The two triangles span x from -5 to 0 and from 1 to 6 around the centre, which is 3 to 8 and
    // 9 to 14 in the unrotated image.
    for (int dx : {-5, 1})
        p.drawPolygon(QPolygonF({QPointF(dx, -5), QPointF(dx + 5, 0), QPointF(dx, 5)}));
    return image;
}

// Unlike the icons, this image has an opaque background. The cross keeps 10 pixels inside the
// frame on every side: the frame spans x 20 to 140, the cross 30 to 130.
QImage NoPreview() {
    QImage image(160, 120, QImage::Format_ARGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 2));
    p.drawRect(20, 15, 120, 90);
    p.setPen(QPen(QColor(0xc0, 0x40, 0x40), 3));
    p.drawLine(30, 25, 130, 95);
    p.drawLine(130, 25, 30, 95);
    return image;
}

// Leaves its pen and its empty brush set on the painter, so a caller that goes on drawing has to
// choose its own.
void PickBox(QPainter& p, QRectF box) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

// The arrow reaches 7 units right of and 10 below its tip, which limits where the tip may lie: on
// a 16-pixel canvas a tip at (8, 6) ends at (15, 16), just at the lower edge. Callers draw it
// last, because its white fill covers what lies beneath.
void Cursor(QPainter& p, QPointF tip) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({tip, tip + QPointF(0, 10), tip + QPointF(3, 7), tip + QPointF(7, 7)}));
}

QImage PickAddSingle() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PickBox(p, QRectF(1.5, 1.5, 8, 8));
    Cursor(p, QPointF(7, 5));
    return image;
}

QImage PickAddMulti() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PickBox(p, QRectF(1.5, 1.5, 8, 8));
    // The plus is centred on (12, 5) with arms of 4 units, so it touches the right edge. The
    // arrow's tip sits 2 units further left than in the single-pick image, which keeps it clear of
    // the plus.
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(12, 1), QPointF(12, 9));
    p.drawLine(QPointF(8, 5), QPointF(16, 5));
    Cursor(p, QPointF(5, 5));
    return image;
}

QImage SelectEntities() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5, Qt::DashLine));
    p.drawRect(QRectF(1.5, 1.5, 12, 9));
    p.setPen(QPen(kAccent, 1.5));
    p.drawEllipse(QRectF(4, 3.5, 5, 5));
    Cursor(p, QPointF(8, 6));
    return image;
}

QImage QuickSelect() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kAccent);
    // A funnel: a mouth 14 units wide at the top narrows to a spout 3 units wide at y = 8, whose
    // lower end is cut at a slant.
    p.drawPolygon(QPolygonF({QPointF(1, 2), QPointF(15, 2), QPointF(9.5, 8), QPointF(9.5, 14),
                             QPointF(6.5, 12.5), QPointF(6.5, 8)}));
    return image;
}

// The splash: an opaque centre panel with translucent edges, so the blend over the
// desktop shows.
QImage Splash() {
    QImage image = Canvas(480, 280);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 280);
    // An alpha of 235 lets a little of the desktop through, even in the middle of the panel.
    fill.setColorAt(0, QColor(0x2b, 0x5f, 0x8f, 235));
    fill.setColorAt(1, QColor(0x12, 0x2c, 0x47, 235));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(4, 4, 472, 272), 18, 18);
    p.setBrush(QColor(255, 255, 255, 40));
    // Painted over the larger area, this white veil lightens the whole panel and also forms the
    // 4-pixel rim around it. The rim has only the veil's alpha of 40 out of 255, about 16 percent.
    p.drawRoundedRect(QRectF(0, 0, 480, 280), 22, 22);
    // A drafting grid and a few construction lines.
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    // The vertical lines fall at x = 24 to 456 and the horizontal ones at y = 24 to 264. Both stop
    // 12 pixels short of the image's edges and so stay inside the panel.
    for (int x = 24; x < 480; x += 24)
        p.drawLine(x, 12, x, 268);
    for (int y = 24; y < 280; y += 24)
        p.drawLine(12, y, 468, y);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.5));
    // Drops the veil's brush, which would otherwise fill the circle and the rectangle.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(150, 140), 70, 70);
    p.drawLine(QPointF(80, 210), QPointF(360, 70));
    p.drawRect(QRectF(250, 110, 150, 90));
    p.setPen(QPen(kAccent, 3));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // arc runs from 30 to 150 degrees, over the top of a circle of radius 60 around (360, 120).
    p.drawArc(QRectF(300, 60, 120, 120), 30 * 16, 120 * 16);
    return image;
}

QImage ProgramIcon(int size) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 32-unit grid and scaled to the wanted size. The divisor
    // is floating-point because integer division would give 0 for a size below 32.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(13, 19), 7, 7);
    p.setPen(QPen(kAccent, 2.5));
    p.drawLine(QPointF(8, 26), QPointF(26, 6));
    return image;
}

// A magnifying glass; the lens holds what the tool does.
QImage Magnifier(int size, const std::function<void(QPainter&)>& lens) {
    // Coordinates are on a 16-unit grid whatever the size, for the callback too. The callback runs
    // last, on top of the glass, and inherits the scale, the thin ink pen and the translucent
    // white brush. Its drawing should keep within the lens, a circle of radius 5 around (6.5,
    // 6.5).
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    // The handle starts just outside the lens, and its round cap closes the gap to the rim.
    p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    lens(p);
    return image;
}

QImage Printer() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xb0, 0xb8, 0xc4));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    // The printed sheet comes after the body because its upper 2 units lie over it.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(kAccent);
    p.drawPoint(QPointF(12.5, 8.5));
    return image;
}

QImage Hand() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xf4, 0xd8, 0xb8));
    // Four fingers, each 2.5 units wide, stand side by side from x = 3.5 to 13.5, exactly the
    // width of the palm. The outer two start 2 units lower. The palm is drawn afterwards so that
    // its fill hides their lower ends.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(3.5 + 2.5 * i, 2.5 + (i == 0 || i == 3 ? 2 : 0), 2.5, 8), 1.2, 1.2);
    p.drawRoundedRect(QRectF(3.5, 8.5, 10, 6.5), 2.5, 2.5);
    return image;
}

QImage Cancel() {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Both strokes keep 3.5 units from the canvas edges, which leaves room for the round caps of
    // the 2.5-unit pen.
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before any text is drawn, since Qt's font handling depends
    // on it; one of the magnifiers below holds a digit.
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Save(Arrows(2), root + "/images/matrixtoolbar/leftArrows.png");
    Save(Arrows(0), root + "/images/matrixtoolbar/rightArrows.png");
    Save(Arrows(3), root + "/images/matrixtoolbar/upArrows.png");
    Save(Arrows(1), root + "/images/matrixtoolbar/downArrows.png");
    Save(NoPreview(), root + "/images/nopreview.png");
    Save(PickAddSingle(), root + "/images/PICKADD_Single.png");
    Save(PickAddMulti(), root + "/images/PICKADD_Multi.png");
    Save(SelectEntities(), root + "/images/Select_Entities.png");
    Save(QuickSelect(), root + "/images/QSELECT.png");
    Save(Printer(), root + "/images/plot/print.png");
    Save(Hand(), root + "/images/plot/realtime.png");
    Save(Magnifier(16,
                   [](QPainter& p) {
                       p.setPen(QPen(kAccent, 1.3));
                       p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
                       p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
                   }),
         root + "/images/plot/zoom2.png");
    Save(Magnifier(16,
                   [](QPainter& p) {
                       p.setPen(QPen(kAccent, 1));
                       // Clears the translucent white brush inherited from the magnifier, so the
                       // window is a bare outline.
                       p.setBrush(Qt::NoBrush);
                       p.drawRect(QRectF(4, 4.5, 5, 4));
                   }),
         root + "/images/plot/ZOOMWIN.png");
    Save(Magnifier(16,
                   [](QPainter& p) {
                       p.setPen(QPen(kAccent, 1));
                       // The text box is the lens's bounding square, which centres the digit in
                       // the glass. No font is set, so its shape follows the default font of the
                       // machine that runs the tool.
                       p.drawText(QRectF(1.5, 1.5, 10, 10), Qt::AlignCenter, QStringLiteral("1"));
                   }),
         root + "/images/plot/zoom3.png");
    Save(Cancel(), root + "/images/shared/cancel.png");
    // The zoom cursor of the plot preview: its hot spot is the centre of the image.
    Save(Magnifier(32,
                   [](QPainter& p) {
                       p.setPen(QPen(Qt::black, 0.8));
                       // At 32 pixels the grid is doubled, so this line runs from (13, 6) to (13,
                       // 20) in the image.
                       p.drawLine(QPointF(6.5, 3), QPointF(6.5, 10));
                   }),
         root + "/images/dzoom.png");
    Save(Splash(), root + "/rcc/images/splash.png");
    QImageWriter ico(root + "/rcc/icon/program.ico", "ico");
    // The writer opens its file only when it writes, so making the folder here, after its
    // construction, is early enough.
    QDir().mkpath(root + "/rcc/icon");
    if (!ico.write(ProgramIcon(32)))
        std::fprintf(stderr, "cannot write program.ico: %s\n", qPrintable(ico.errorString()));
    return 0;
}
