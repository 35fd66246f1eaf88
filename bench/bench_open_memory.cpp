// The peak memory of opening a drawing of 500,000 mixed entities in the program and showing all
// of it (zoomed to its extents), against the floor: a process that reads the same file with the drawing
// library, shows a bare main window and paints the same geometry into it with plain QPainter calls. Each runs
// in a process of its own, whose peak resident memory the system reports when it ends.
//
//   bench_open_memory                 prints both peaks and their ratio; fails over a goal
//   bench_open_memory --floor <file>  (internal) the floor process
#include "FxBenchMixedDrawing.h"
#include "FxBenchPeak.h"
#include "FxBenchTimings.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbObjectIterator.h"
#include "OdGiSinkWorldDraw.h"
#include "OdFileStreamBuf.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdWrFileBuf.h"
#include "FxWaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntities = 500000;
constexpr double kGoalMiB = 400.0;
constexpr double kGoalRatio = 1.3;
constexpr int kRounds = 3;

OdStaticRxObject<OdDbHostAppServices>& services() {
    static OdStaticRxObject<OdDbHostAppServices> s;
    return s;
}

void WriteDrawing(const std::string& path) {
    OdDbDatabasePtr db = services().createDatabase();
    db->disableUndoRecording(true);
    FxAppendMixedEntities(db.get(), kEntities);
    OdWrFileBufPtr file = OdWrFileBuf::createObject();
    file->open(OdString(path), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
    db->writeFile(file, OdDb::kDxf, OdDb::vAC15);
}

// Paints what an entity of another kind draws straight with QPainter, through the mapping given.
class RawSink : public OdGiGeometrySink {
public:
    RawSink(QPainter& painter, const std::function<QPointF(const OdGePoint3d&)>& at)
        : m_painter(painter), m_at(at) {}
    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) override {
        QPolygonF line;
        for (OdUInt32 i = 0; i < count; ++i)
            line << m_at(points[i]);
        m_painter.drawPolyline(line);
    }
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, const OdGeVector3d& start,
             double sweep, const Traits&) override {
        const QPointF c = m_at(center);
        const double r = QLineF(c, m_at(center + normal.perpVector().normal() * radius)).length();
        m_painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r),
                          int(std::atan2(start.y, start.x) * 2880 / M_PI), int(sweep * 2880 / M_PI));
    }
    void text(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString& msg, const Traits&) override {
        m_painter.drawText(m_at(position), QString::fromStdString(msg.toUtf8()));
    }
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops, const Traits&) override {
        QPainterPath path;
        for (OdUInt32 i = 0; i < loops; points += counts[i], ++i) {
            QPolygonF loop;
            for (OdUInt32 k = 0; k < counts[i]; ++k)
                loop << m_at(points[k]);
            path.addPolygon(loop);
        }
        m_painter.fillPath(path, m_painter.pen().color());
    }

private:
    QPainter& m_painter;
    std::function<QPointF(const OdGePoint3d&)> m_at;
};

// The floor's window: the model space's entities painted straight with QPainter, fitted to the
// window; the kinds without a plain QPainter shape through what they draw.
class RawView : public QWidget {
public:
    explicit RawView(OdDbDatabase* db) : m_db(db) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().safeOpenObject());
        const double scale = std::min(width() / 1000.0, height() / double(kEntities / 1000));
        auto at = [&](const OdGePoint3d& p) { return QPointF(p.x * scale, height() - p.y * scale); };
        painter.setBrush(Qt::NoBrush);
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            painter.setPen(QPen(QColor::fromHsv(entity->colorIndex() * 40 % 360, 255, 255), 0));
            if (OdDbLinePtr line = OdDbLine::cast(entity)) {
                painter.drawLine(at(line->startPoint()), at(line->endPoint()));
            } else if (OdDbArcPtr arc = OdDbArc::cast(entity)) {
                const double r = arc->radius() * scale;
                const QPointF c = at(arc->center());
                painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r),
                                int(arc->startAngle() * 2880 / M_PI), int(arc->sweep() * 2880 / M_PI));
            } else if (OdDbCirclePtr circle = OdDbCircle::cast(entity)) {
                const double r = circle->radius() * scale;
                painter.drawEllipse(at(circle->center()), r, r);
            } else if (OdDbPolylinePtr polyline = OdDbPolyline::cast(entity)) {
                QPolygonF points;
                for (unsigned i = 0; i < polyline->numVerts(); ++i) {
                    OdGePoint3d p;
                    polyline->getPointAt(i, p);
                    points << at(p);
                }
                painter.drawPolygon(points);
            } else if (OdDbTextPtr text = OdDbText::cast(entity)) {
                painter.drawText(at(text->position()), QString::fromStdString(text->textString().toUtf8()));
            } else {
                RawSink sink(painter, at);
                OdGiSinkWorldDraw draw(&sink);
                draw.drawAll(entity.get());
            }
        }
    }

private:
    OdDbDatabase* m_db;
};

int RunFloor(int argc, char** argv) {
    QApplication app(argc, argv);
    odInitialize(nullptr);
    OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
    file->open(OdString(argv[2]), Oda::kFileRead, Oda::kOpenExisting);
    OdDbDatabasePtr db = services().readFile(file.get());
    QMainWindow window;
    window.resize(1024, 768);
    window.setCentralWidget(new RawView(db.get()));
    window.show();
    window.grab(); // the first picture
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--floor")
        return RunFloor(argc, argv);
    odInitialize(nullptr);
    QTemporaryDir home;
    const std::string drawing = home.filePath("mixed.dxf").toStdString();
    WriteDrawing(drawing);
    // The program shows its window with the drawing, zooms to its extents (every entity shows),
    // grabs the window and quits.
    const QString events = home.filePath("events.txt");
    QFile file(events);
    if (!file.open(QIODevice::WriteOnly) || file.write(("type _ZOOM\nkey Return\ntype _E\nkey Return\ngrab " +
                                                        home.filePath("first.png") + "\nquit\n")
                                                           .toUtf8()) < 0)
        return 1;
    file.close();
    std::vector<std::string> env = FxBenchPeakEnvironment(home);
    std::vector<std::string> programEnv = env;
    programEnv.push_back("TARVEKQT_TEST_EVENTS=" + events.toStdString());
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    // Alternated rounds: the program, then the floor; each goal judges the median of the rounds.
    std::vector<double> program, floor;
    for (int run = 0; run < kRounds; ++run) {
        const double p = FxBenchPeakOf({FX_BIN_DIR "/TARVEKQT", "-nologo", drawing}, programEnv);
        const double f = FxBenchPeakOf({self, "--floor", drawing}, env);
        if (p <= 0 || f <= 0 || !QFile::exists(home.filePath("first.png"))) {
            std::fprintf(stderr, "benchmark failed: a run did not end well (program %.0f, floor %.0f)\n", p,
                         f);
            return 1;
        }
        program.push_back(p / 1048576.0);
        floor.push_back(f / 1048576.0);
    }
    std::printf(
        "%d mixed entities, %.0f MB file: peak of opening and showing %.0f MiB, floor %.0f MiB (medians "
        "of %d rounds)\n",
        kEntities, QFileInfo(QString::fromStdString(drawing)).size() / 1e6, FxMedian(program),
        FxMedian(floor), kRounds);
    FxTimingReporter goals;
    goals.PrintGoal("open and show: peak memory", FxRatioOfRounds(program), kGoalMiB, " MiB");
    goals.PrintGoal("open and show: peak / floor", FxRatioOf(program, floor), kGoalRatio);
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return goals.Missed().empty() ? 0 : 1;
}
