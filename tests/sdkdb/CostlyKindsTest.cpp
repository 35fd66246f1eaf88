// The costly-content matrix of bench_costly_drawings takes its kinds from the program's registry:
// every entity class the program registers has a costly sample there (a class whose size grows
// with its data), or is named with the reason its size does not grow. A class added later fails
// here until it is given one or the other; and each sample is an entity of the class it names.

#include "SdkDbFixture.h"

#include "FxCostlyDrawingsDxf.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbFileReader.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"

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

} // namespace
