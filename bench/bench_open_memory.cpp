// The peak memory of opening a drawing of 500,000 mixed entities in the program and showing all
// of it (zoomed to its extents), against the floor: a process that reads the same file with the drawing
// library, shows a bare main window and paints the same geometry into it with plain QPainter calls. Each runs
// in a process of its own, whose peak resident memory the system reports when it ends.
//
//   bench_open_memory                 prints both peaks and their ratio; fails over a goal
//   bench_open_memory --floor <file>  (internal) the floor process
#include "FxBenchMixedDrawing.h"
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
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kEntities = 500000;
constexpr double kGoalMiB = 400.0;
constexpr double kGoalRatio = 1.3;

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

// Runs the program with the environment given and returns its peak resident memory in bytes;
// negative when it could not run or failed.
double PeakOf(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<char*> args, env;
    for (const std::string& a : command)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0)
        return -1;
    // A run that does not end in ten minutes is stopped and counts as failed.
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    FxWaitFor([&] { return (ended = wait4(pid, &status, WNOHANG, &usage)) != 0; }, 600000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        return -1;
    }
    if (ended != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss * 1024.0;
}

std::vector<std::string> Environment(const QTemporaryDir& home) {
    std::vector<std::string> env;
    const char* const replaced[] = {"QT_QPA_PLATFORM=", "HOME=", "XDG_",
                                    "TARVEKQT_TEST_EVENTS=", "TarvekArgs="};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&entry](const char* r) { return entry.rfind(r, 0) == 0; }))
            env.push_back(entry);
    }
    const std::string path = home.path().toStdString();
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("HOME=" + path);
    env.push_back("XDG_CONFIG_HOME=" + path + "/config");
    env.push_back("XDG_DATA_HOME=" + path + "/data");
    env.push_back("XDG_CACHE_HOME=" + path + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + path + "/runtime");
    return env;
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
    std::vector<std::string> env = Environment(home);
    std::vector<std::string> programEnv = env;
    programEnv.push_back("TARVEKQT_TEST_EVENTS=" + events.toStdString());
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    // Alternated runs; the smallest peak of each counts.
    double program = -1, floor = -1;
    for (int run = 0; run < 3; ++run) {
        const double p = PeakOf({FX_BIN_DIR "/TARVEKQT", "-nologo", drawing}, programEnv);
        const double f = PeakOf({self, "--floor", drawing}, env);
        if (p > 0 && (program < 0 || p < program))
            program = p;
        if (f > 0 && (floor < 0 || f < floor))
            floor = f;
    }
    if (program < 0 || floor < 0 || !QFile::exists(home.filePath("first.png"))) {
        std::fprintf(stderr, "benchmark failed: a run did not end well (program %.0f, floor %.0f)\n", program,
                     floor);
        return 1;
    }
    std::printf("%d mixed entities, %.0f MB file: peak of opening and showing %.0f MiB, floor %.0f MiB\n",
                kEntities, QFileInfo(QString::fromStdString(drawing)).size() / 1e6, program / 1048576.0,
                floor / 1048576.0);
    FxTimingReporter goals;
    goals.PrintGoal("open and show: peak memory", program / 1048576.0, kGoalMiB, " MiB");
    goals.PrintGoal("open and show: peak / floor", program / floor, kGoalRatio);
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return goals.Missed().empty() ? 0 : 1;
}
