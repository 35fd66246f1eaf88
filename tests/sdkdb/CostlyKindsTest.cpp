// The costly-content matrix of bench_costly_drawings takes its kinds from the program's registry:
// every entity class the program registers has a costly sample there (a class whose size grows
// with its data), or is named with the reason its size does not grow. A class added later fails
// here until it is given one or the other; and each sample is an entity of the class it names.
// Every count a drawing sets that drives the work of drawing it (a row of OdDbDrawnCount, defined
// where the reader takes it) is made large by some sample: a count taken later fails here until a
// sample makes it large.

#include "SdkDbFixture.h"

#include "FxCostlyDrawingsDxf.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDrawnCount.h"
#include "OdDbFileReader.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdGiSinkWorldDraw.h"
#include "OdRxInit.h"

#include <map>
#include <set>
#include <string>

namespace {

using namespace FxCostlyDrawingsDxf;

class CostlyKindsTest : public SdkDbTest {
protected:
    void SetUp() override {
        odInitialize(nullptr);
        SdkDbTest::SetUp();
    }
    void TearDown() override {
        db.release();
        odUninitialize();
    }
};

// The names of the registered classes that make entities.
std::set<std::string> EntityClasses() {
    std::set<std::string> names;
    for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next()) {
        OdRxClass* cls = OdRxClass::cast(it->object()).get();
        if (cls && cls->constructor() && cls->isDerivedFrom(OdDbEntity::desc()))
            names.insert(cls->name().toUtf8());
    }
    return names;
}

TEST_F(CostlyKindsTest, EveryEntityClassHasACostlySampleOrAReasonItHasNone) {
    std::set<std::string> sampled, fixed;
    for (const Content& c : Contents())
        sampled.insert(c.className);
    for (const FixedKind& k : FixedKinds()) {
        EXPECT_TRUE(fixed.insert(k.className).second) << k.className << " is named twice";
        EXPECT_FALSE(sampled.count(k.className)) << k.className << " has a sample and a reason for none";
    }
    const std::set<std::string> registered = EntityClasses();
    ASSERT_FALSE(registered.empty());
    for (const std::string& name : registered)
        EXPECT_TRUE(sampled.count(name) || fixed.count(name))
            << name << " is an entity class without a costly sample in FxCostlyDrawingsDxf::Contents() or a "
            << "reason in FixedKinds()";
    for (const std::string& name : sampled)
        EXPECT_TRUE(registered.count(name)) << name << " names no entity class of the registry";
}

TEST_F(CostlyKindsTest, EachSampleHoldsAnEntityOfTheClassItNames) {
    for (const Content& c : Contents()) {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr read = services.createDatabase(false);
        OdDbFileReader::read(read, File(c.each(), c.Blocks(false)), OdDbFileReader::Options());
        OdDbBlockTableRecordPtr space = open<OdDbBlockTableRecord>(read->getModelSpaceId());
        bool found = false;
        for (const OdDbObjectId& id : space->entityIds()) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            if (!entity || entity->isA()->name().toUtf8() != c.className)
                continue;
            found = true;
            OdGeExtents3d box;
            EXPECT_EQ(entity->getGeomExtents(box), eOk) << "it draws something";
        }
        EXPECT_TRUE(found);
    }
}

// Takes what is drawn for a view up close and asks for nothing more: the counts are taken as the
// entities are read and drawn.
class UpCloseSink : public OdGiGeometrySink {
public:
    void polyline(const OdGePoint3d*, OdUInt32, const Traits&) override {}
    void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {}
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&, const Traits&) override {}
    double pixelSize() const override { return 1e-3; }
};

// A count is large from ten thousand on: a loop over it then costs more than a paint's part.
constexpr double kLarge = 10000;

// The largest value each count took while the content's entities were read and drawn, by row.
std::map<const OdDbDrawnCount*, double> CountsOf(const std::string& text, OdDbHostAppServices& services) {
    const OdDbDrawnCount::Record record;
    {
        OdDbDatabasePtr read = services.createDatabase(false);
        OdDbFileReader::read(read, text, OdDbFileReader::Options());
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(read->getModelSpaceId().openObject());
        UpCloseSink sink;
        OdGiSinkWorldDraw draw(&sink);
        for (const OdDbObjectId& id : space->entityIds())
            if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject()))
                draw.drawAll(entity.get());
    }
    std::map<const OdDbDrawnCount*, double> counts;
    for (const OdDbDrawnCount* row : OdDbDrawnCount::rows())
        if (record.largest(*row) > 0)
            counts[row] = record.largest(*row);
    return counts;
}

// Each count is looked for in the content whose copy-sized sample sets it highest: that content at
// full size is read (the full-size samples of all take minutes), and it must make the count large.
TEST_F(CostlyKindsTest, EveryCountADrawingSetsIsMadeLargeBySomeSample) {
    ASSERT_FALSE(OdDbDrawnCount::rows().empty());
    std::map<const OdDbDrawnCount*, std::pair<double, const Content*>> best;
    for (const Content& c : Contents())
        for (const auto& [row, value] : CountsOf(File(c.each(), c.Blocks(false)), services))
            if (value > best[row].first)
                best[row] = {value, &c};
    std::map<const Content*, std::map<const OdDbDrawnCount*, double>> full;
    for (const OdDbDrawnCount* row : OdDbDrawnCount::rows()) {
        const Content* content = best[row].second;
        if (content && !full.count(content))
            full[content] = CountsOf(File(content->alone(), content->Blocks(true)), services);
        const double largest = content ? full[content][row] : 0.0;
        EXPECT_GE(largest, kLarge) << row->kind() << ": " << row->what() << " is made large by no costly "
                                   << "sample of FxCostlyDrawingsDxf::Contents() (" << largest << " in "
                                   << (content ? content->name : "none") << ")";
    }
}

} // namespace
