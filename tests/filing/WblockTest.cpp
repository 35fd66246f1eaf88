// Writing entities out into a drawing of their own and inserting a drawing as a block.

#include "FilingFixture.h"

#include "OdDb2dPolyline.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbSelectionSet.h"
#include "OdDbSymbolTable.h"
#include "OdGiSinkWorldDraw.h"

#include <cmath>
#include <sstream>

namespace {
// Primitives as rounded text with their colour, for comparing what two drawings show.
class TextSink : public OdGiGeometrySink {
public:
    std::vector<std::string> drawn;
    // Added to the x and y of each recorded point; z, radii, sweeps and text heights stay as
    // drawn.
    OdGeVector3d shift;

    // The colour comes first and then three numbers per point, so a line from the origin to (0, 5,
    // 0) in colour 7 reads "polyline c7 0 0 0 0 5 0".
    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& t) override {
        std::string s = "polyline c" + std::to_string(t.color);
        for (OdUInt32 i = 0; i < count; ++i)
            s += pt(points[i]);
        drawn.push_back(s);
    }
    void arc(const OdGePoint3d& c, double r, const OdGeVector3d&, const OdGeVector3d&, double sweep,
             const Traits& t) override {
        drawn.push_back("arc c" + std::to_string(t.color) + pt(c) + num(r) + num(sweep));
    }
    void text(const OdGePoint3d& p, const OdGeVector3d&, const OdGeVector3d&, double h, double, double,
              const OdString& msg, const Traits&) override {
        drawn.push_back("text" + pt(p) + num(h) + msg.toUtf8());
    }

private:
    // The leading space keeps neighbouring numbers apart. Rounding to a millionth absorbs small
    // differences left by a save and reload, and the stream then prints six significant digits:
    // 12.3456789 is rounded to 12.345679 and written as 12.3457.
    static std::string num(double v) {
        std::ostringstream s;
        s << " " << std::round(v * 1e6) / 1e6;
        return s.str();
    }
    std::string pt(const OdGePoint3d& p) const { return num(p.x + shift.x) + num(p.y + shift.y) + num(p.z); }
};

// Objects are drawn into one sink in the order of the ids, so both sides of a comparison must be
// passed in matching order.
std::vector<std::string> drawIds(const std::vector<OdDbObjectId>& ids,
                                 const OdGeVector3d& shift = OdGeVector3d()) {
    TextSink sink;
    sink.shift = shift;
    OdGiSinkWorldDraw wd(&sink);
    for (const OdDbObjectId& id : ids)
        wd.drawAll(id.safeOpenObject());
    return sink.drawn;
}

std::vector<OdDbObjectId> modelIds(OdDbDatabase* d) {
    return OdDbBlockTableRecord::cast(d->getModelSpaceId().safeOpenObject())->entityIds();
}

OdDbObjectId recordNamed(const OdDbObjectId& tableId, const char* name) {
    return OdDbSymbolTable::cast(tableId.safeOpenObject())->getAt(OdString(name));
}
} // namespace

class WblockTest : public FilingTest {
protected:
    template <class T> OdDbObjectId add(const OdDbObjectId& tableId, const char* name) {
        OdSmartPtr<T> rec = T::createObject();
        rec->setName(OdString(name));
        return open<OdDbSymbolTable>(tableId, OdDb::kForWrite)->add(rec);
    }
    OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* e) {
        return open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(e);
    }

    // Two entities on layer "Parts": a reference to block "BOLT" and a polyline; a layer and a
    // line the selection does not use.
    void buildSource() {
        partsLayer = add<OdDbLayerTableRecord>(db->getLayerTableId(), "Parts");
        open<OdDbLayerTableRecord>(partsLayer, OdDb::kForWrite)->setColorIndex(5);
        add<OdDbLayerTableRecord>(db->getLayerTableId(), "Other");
        OdDbObjectId bolt = add<OdDbBlockTableRecord>(db->getBlockTableId(), "BOLT");
        OdDbCirclePtr head = OdDbCircle::createObject();
        head->setRadius(1);
        // Colour index 0 means by block: the head takes colour 2 from the reference that shows it,
        // so a lost reference colour changes the drawn text.
        head->setColorIndex(0);
        append(bolt, head);
        OdDbLinePtr shaft = OdDbLine::createObject();
        shaft->setEndPoint(OdGePoint3d(0, 5, 0));
        append(bolt, shaft);

        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(bolt);
        ref->setPosition(OdGePoint3d(10, 0, 0));
        ref->setRotation(0.5);
        ref->setLayer(partsLayer);
        ref->setColorIndex(2);
        // The order of chosen matters: the reference is first and the polyline second, and later
        // checks index them that way.
        chosen.push_back(append(db->getModelSpaceId(), ref));
        OdDb2dPolylinePtr poly = OdDb2dPolyline::createObject();
        poly->setLayer(partsLayer);
        chosen.push_back(append(db->getModelSpaceId(), poly));
        for (double x : {0.0, 4.0, 4.0}) {
            OdDb2dVertexPtr v = OdDb2dVertex::createObject();
            // The two vertices with x 4 are told apart by how many are already in: the second
            // finds one and gets y 0, the third finds two and gets y 4. The points are (0, 0), (4,
            // 0) and (4, 4).
            v->setPosition(OdGePoint3d(x, x == 4.0 && poly->vertices().size() == 2 ? 4.0 : 0.0, 0));
            // A bulge belongs to the segment that starts at its vertex, so the first segment is
            // straight and the one from (4, 0) to (4, 4) is an arc.
            v->setBulge(x == 4.0 ? 0.3 : 0.0);
            poly->appendVertex(v);
        }
        poly.release();
        OdDbLinePtr other = OdDbLine::createObject();
        other->setEndPoint(OdGePoint3d(1, 1, 0));
        // Sits in model space but stays out of chosen; one test erases it to get the id of an
        // erased object.
        unused = append(db->getModelSpaceId(), other);
    }

    OdDbObjectId partsLayer, unused;
    std::vector<OdDbObjectId> chosen;
};

// Two entities using a block and a layer: the new drawing holds them and what they use, and
// saved and opened again draws the same.
TEST_F(WblockTest, WrittenOutDrawingIsSelfContainedAndDrawsTheSame) {
    buildSource();
    OdDbObjectIdArray ids;
    for (const OdDbObjectId& id : chosen)
        ids.append(id);
    // The base point is only recorded, as INSBASE. The entities keep their coordinates, which is
    // why the reopened drawing is compared with the source without a shift.
    OdDbDatabasePtr out = db->wblock(ids, OdGePoint3d(1, 1, 0));
    EXPECT_EQ(out->getINSBASE(), OdGePoint3d(1, 1, 0));
    EXPECT_FALSE(recordNamed(out->getLayerTableId(), "Parts").isNull());
    EXPECT_TRUE(recordNamed(out->getLayerTableId(), "Other").isNull()) << "only what the entities use";
    OdDbObjectId bolt = recordNamed(out->getBlockTableId(), "BOLT");
    ASSERT_FALSE(bolt.isNull());
    EXPECT_EQ(open<OdDbBlockTableRecord>(bolt)->entityIds().size(), 2u);

    for (OdDb::SaveType type : {OdDb::kDwg, OdDb::kDxf}) {
        OdDbDatabasePtr reopened = read(write(out, type));
        std::vector<OdDbObjectId> model = modelIds(reopened);
        ASSERT_EQ(model.size(), 2u);
        EXPECT_EQ(drawIds(model), drawIds(chosen));
        // The layer is reached through the polyline's own layer id, which checks the entity's link
        // to its layer and not just that a record of that name exists.
        auto layer = open<OdDbLayerTableRecord>(OdDbEntity::cast(model[1].safeOpenObject())->layerId());
        EXPECT_EQ(layer->getName(), OdString("Parts"));
        EXPECT_EQ(layer->colorIndex(), 5);
        EXPECT_EQ(open<OdDb2dPolyline>(model[1])->vertices().size(), 3u);
        EXPECT_EQ(reopened->getINSBASE(), OdGePoint3d(1, 1, 0));
    }

    // Inserted into a third drawing as a block, a reference at the origin shows the entities
    // moved by the base point.
    OdDbDatabasePtr third = services.createDatabase();
    OdDbObjectId part = third->insert(OdString("PART"), out);
    EXPECT_EQ(open<OdDbBlockTableRecord>(part)->origin(), OdGePoint3d(1, 1, 0));
    EXPECT_FALSE(recordNamed(third->getLayerTableId(), "Parts").isNull());
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    // The reference stays at the default position, the origin, so the block's origin (1, 1, 0)
    // lands on (0, 0, 0) and everything moves by (-1, -1): what stood at (10, 0) shows at (9, -1).
    ref->setBlockTableRecord(part);
    OdDbObjectId refId =
        open<OdDbBlockTableRecord>(third->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(ref);
    ref.release();
    std::vector<std::string> shown = drawIds({refId}), original = drawIds(chosen, OdGeVector3d(-1, -1, 0));
    ASSERT_EQ(shown.size(), original.size());
    // Entries are compared from their first space on, so "arc c2 9 -1 0 1" counts as " c2 9 -1 0
    // 1": the word for the kind of primitive may differ, the colour and numbers may not.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].substr(shown[i].find(' ')), original[i].substr(original[i].find(' '))) << i;
    EXPECT_THROW(third->insert(OdString("PART"), out), OdError) << "a taken name";
}

TEST_F(WblockTest, BadIdsMakeNothing) {
    buildSource();
    OdDbDatabasePtr other = services.createDatabase();
    OdDbObjectId foreign = open<OdDbBlockTableRecord>(other->getModelSpaceId(), OdDb::kForWrite)
                               ->appendOdDbEntity(OdDbLine::createObject());
    open<OdDbLine>(unused, OdDb::kForWrite)->erase();
    // Taken after all setup, since each new object uses up a handle. An unchanged seed after the
    // four refused calls shows that none of them had already created an object in this drawing.
    OdDbHandle seed = db->handseed();
    const struct {
        const char* name;
        OdDbObjectId id;
    } cases[] = {
        {"erased", unused}, {"foreign", foreign}, {"not an entity", partsLayer}, {"null", OdDbObjectId()}};
    // Each case pairs one good id with one bad, so the whole call has to fail instead of skipping
    // the bad id.
    for (const auto& c : cases) {
        OdDbObjectIdArray ids;
        ids.append(chosen[0]);
        ids.append(c.id);
        try {
            db->wblock(ids, OdGePoint3d());
            ADD_FAILURE() << c.name;
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eInvalidInput) << c.name;
        }
    }
    EXPECT_EQ(db->handseed(), seed) << "nothing was made";
}

TEST_F(WblockTest, SelectionSetHoldsEachObjectOfItsDrawingOnce) {
    buildSource();
    OdDbSelectionSetPtr set = OdDbSelectionSet::createObject(db);
    set->append(chosen[0]);
    set->append(chosen[0]);
    set->append(OdDbObjectId());
    OdDbDatabasePtr other = services.createDatabase();
    // Another drawing's id, like the repeat and the null id before it, is dropped without an
    // error, which leaves two members.
    set->append(other->getModelSpaceId());
    set->append(chosen[1]);
    EXPECT_EQ(set->numEntities(), 2u);
    EXPECT_TRUE(set->isMember(chosen[1]));
    set->remove(chosen[0]);
    EXPECT_EQ(set->objectIdArray().size(), 1u);
    EXPECT_EQ(set->database(), db.get());
}
