// Drawing 10^5 entities (lines, circles, arcs, polylines and texts) into a sink that counts the
// primitives, against iterating the same entities and reading their points, in the same run.
// Prints milliseconds per pass and their ratio.
#include "FxBenchTimings.h"

#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"
#include "OdGiSinkWorldDraw.h"
#include "OdRxObjectImpl.h"

#include <cstdio>

namespace {

constexpr int kEntities = 100000;

// Adds up one x coordinate per primitive besides counting, so that the sink reads the data it is
// handed and the drawing has a result to keep.
class CountingSink : public OdGiGeometrySink {
public:
    long primitives = 0;
    double sum = 0;
    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) override {
        ++primitives;
        // Reads the last point, so a polyline must arrive with at least one.
        sum += points[count - 1].x;
    }
    void arc(const OdGePoint3d& center, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {
        ++primitives;
        sum += center.x;
    }
    void text(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&, const Traits&) override {
        ++primitives;
        sum += position.x;
    }
};

// The member order matters: the database is declared after the services that created it, so it is
// released before them.
struct Drawing {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    std::vector<OdDbObjectId> ids;

    Drawing() {
        db = services.createDatabase();
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < kEntities; ++i) {
            // Entities lie on a grid 1000 wide, the row coming from integer division: entity 12345
            // goes to x = 345, y = 12.
            double x = i % 1000, y = i / 1000;
            OdDbEntityPtr e;
            // The five types take turns, which gives 20,000 of each.
            switch (i % 5) {
            case 0: {
                OdDbLinePtr l = OdDbLine::createObject();
                l->setStartPoint(OdGePoint3d(x, y, 0));
                l->setEndPoint(OdGePoint3d(x + 1, y + 1, 0));
                e = l;
                break;
            }
            case 1: {
                OdDbCirclePtr c = OdDbCircle::createObject();
                c->setCenter(OdGePoint3d(x, y, 0));
                c->setRadius(0.5);
                e = c;
                break;
            }
            case 2: {
                OdDbArcPtr a = OdDbArc::createObject();
                a->setCenter(OdGePoint3d(x, y, 0));
                a->setRadius(0.5);
                a->setEndAngle(2.0);
                e = a;
                break;
            }
            case 3: {
                OdDbPolylinePtr p = OdDbPolyline::createObject();
                // The vertices zigzag: entity 3 has (3,0), (4,1), (5,0) and (6,1). The bulge at
                // vertex 2 turns the last segment into an arc, so both straight and curved
                // segments are drawn.
                for (unsigned k = 0; k < 4; ++k)
                    p->addVertexAt(k, OdGePoint2d(x + k, y + (k & 1)), k == 2 ? 0.5 : 0.0);
                e = p;
                break;
            }
            default: {
                OdDbTextPtr t = OdDbText::createObject();
                t->setPosition(OdGePoint3d(x, y, 0));
                t->setTextString(OdString("Label"));
                e = t;
                break;
            }
            }
            // Ids are kept in the order of creation, and both benchmarks walk this list, so they
            // open the same entities in the same order.
            ids.push_back(model->appendOdDbEntity(e));
        }
    }
};

// Built at the first call, which both benchmarks make before their timed loops.
Drawing& drawing() {
    static Drawing d;
    return d;
}

// Reads the points that define each entity: what any pass over the drawing costs at least.
double readPoints(const OdDbEntity* e) {
    // The raw pointers outlive the temporary that cast() returns, which works because the caller
    // holds the entity open. The types are tried in turn, so a text costs four failed casts before
    // its own.
    if (const OdDbLine* l = OdDbLine::cast(e).get())
        return l->startPoint().x + l->endPoint().x;
    if (const OdDbCircle* c = OdDbCircle::cast(e).get())
        return c->center().x;
    if (const OdDbArc* a = OdDbArc::cast(e).get())
        return a->center().x;
    if (const OdDbPolyline* p = OdDbPolyline::cast(e).get()) {
        double s = 0;
        OdGePoint3d v;
        // Sums the x of each vertex: entity 3 gives 3 + 4 + 5 + 6 = 18.
        for (unsigned k = 0; k < p->numVerts(); ++k) {
            p->getPointAt(k, v);
            s += v.x;
        }
        return s;
    }
    if (const OdDbText* t = OdDbText::cast(e).get())
        return t->position().x;
    return 0;
}

void BM_IterateAndReadPoints(benchmark::State& state) {
    Drawing& d = drawing();
    for (auto _ : state) {
        // The sum starts anew each pass and is handed to DoNotOptimize, or the compiler could drop
        // the reads.
        double sum = 0;
        for (const OdDbObjectId& id : d.ids) {
            OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
            sum += readPoints(e);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_WorldDraw(benchmark::State& state) {
    Drawing& d = drawing();
    long primitives = 0;
    for (auto _ : state) {
        // A new sink for each pass, so that its count covers one pass and can be compared with the
        // number of entities.
        CountingSink sink;
        OdGiSinkWorldDraw wd(&sink);
        for (const OdDbObjectId& id : d.ids) {
            OdDbObjectPtr e = id.openObject();
            wd.drawAll(e);
        }
        // Copied out because the sink ends with the pass; the check after the loop sees the last
        // pass.
        primitives = sink.primitives;
        benchmark::DoNotOptimize(sink.sum);
    }
    // More primitives than entities are accepted, since one entity may draw several. Only the
    // total is compared, not the count of each entity.
    if (primitives < kEntities)
        state.SkipWithError("not every entity drew");
}

BENCHMARK(BM_IterateAndReadPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times read, draw;
        // Prints nothing unless both results are found, as the ratio needs the two.
        if (reporter.Find("BM_IterateAndReadPoints", read) && reporter.Find("BM_WorldDraw", draw))
            std::printf("%d entities: read points %.1f ms, draw %.1f ms, draw/read %.2f\n", kEntities,
                        read.real * 1e3, draw.real * 1e3, draw.real / read.real);
    });
}
