// The property protocol of drawing objects: which classes have one, the values it reads, what it
// writes and what it refuses, and the typed values it passes.
#include "CFxPropertyBase.h"
#include "OdDbKeptEntities.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbKeptEntities.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdDbText.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Every test here gets a database with a line from (1, 2, 0) to (4, 6, 0) and a circle of radius
// 2. They are made anew for each test, so a write in one test never shows in another, but writes
// within a test add up.
class PropertyProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is started before the first object is created, and TearDown ends it after
        // the last of these pointers is let go.
        odInitialize(nullptr);
        db = services.createDatabase();
        line = OdDbLine::createObject();
        line->setDatabaseDefaults(db.get());
        line->setStartPoint(OdGePoint3d(1, 2, 0));
        line->setEndPoint(OdGePoint3d(4, 6, 0));
        circle = OdDbCircle::createObject();
        circle->setDatabaseDefaults(db.get());
        circle->setRadius(2);
    }
    // The smart pointers are members and would outlive this body, so they are released by hand:
    // the entities first, then their database, and the library only after them.
    void TearDown() override {
        line.release();
        circle.release();
        db.release();
        odUninitialize();
    }
    // The property of that name of the object's class; null when it has none.
    const CFxPropertyDescription* Find(const OdDbObject* object, const char* name) {
        // A class without a protocol and a null object both give an empty pointer here, and the
        // caller sees the same null as for an unknown name.
        const CFxPropertyBasePtr protocol = CFxPropertyBase::cast(object);
        if (!protocol)
            return nullptr;
        CFxPropertyCollection* made = nullptr;
        protocol->CreatePropertyCollection(object, &made);
        // The list is handed out as a raw pointer that the caller owns. Keeping it in the member
        // deletes the list of the call before and leaves the newest one for a test to look at
        // after Find returns.
        collection.reset(made);
        for (int i = 0; i < collection->GetCount(); ++i)
            if (collection->GetAt(i)->GetName() == CFxString(name))
                return collection->GetAt(i);
        return nullptr;
    }

    // Declared before the database it creates, since members are destroyed in reverse order and
    // the services must outlast it.
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbLinePtr line;
    OdDbCirclePtr circle;
    // The list of the object that Find was last asked about; null until the first call that
    // reaches a protocol.
    std::unique_ptr<CFxPropertyCollection> collection;
};

TEST_F(PropertyProtocolTest, ClassesWithAProtocolNameThemselves) {
    EXPECT_EQ(CFxPropertyBase::cast(line.get())->GetClassDisplayName(line.get()).toUtf8(), "Line");
    EXPECT_EQ(CFxPropertyBase::cast(circle.get())->GetClassDisplayName(circle.get()).toUtf8(), "Circle");
    // Entities of other kinds show what every entity has, under their kind's name.
    OdDbTextPtr text = OdDbText::createObject();
    ASSERT_TRUE(CFxPropertyBase::cast(text.get()));
    EXPECT_EQ(CFxPropertyBase::cast(text.get())->GetClassDisplayName(text.get()).toUtf8(), "Text");
    OdDbObjectPtr point = OdDbKeptPoint::desc()->create();
    // The name is asked for with no object at all, so it has to come from the class the protocol
    // belongs to and not from the entity's data.
    EXPECT_EQ(CFxPropertyBase::cast(point.get())->GetClassDisplayName(nullptr).toUtf8(), "Point");
    // Find relies on this: casting null gives an empty pointer, not a failure.
    EXPECT_FALSE(CFxPropertyBase::cast(nullptr));
}

// Values are compared as text, so the rows also fix how numbers are written. The line spans 3 in X
// and 4 in Y, which gives the length 5; the circle's area is pi times 2 squared, 12.56637...,
// shown with six significant digits as 12.5664.
TEST_F(PropertyProtocolTest, ReadsTheObjectsValues) {
    struct Row {
        const char* property;
        const OdDbObject* object;
        const char* text;
    };
    const Row rows[] = {
        {"Start X", line.get(), "1"},    {"End Y", line.get(), "6"},        {"Length", line.get(), "5"},
        {"Layer", line.get(), "0"},      {"Color", line.get(), "256"},      {"Radius", circle.get(), "2"},
        {"Center Z", circle.get(), "0"}, {"Area", circle.get(), "12.5664"},
    };
    for (const Row& row : rows) {
        const CFxPropertyDescription* property = Find(row.object, row.property);
        // An assertion and not an expectation, because the next line goes through the pointer.
        ASSERT_TRUE(property) << row.property;
        EXPECT_EQ(property->GetValue(row.object).GetString().toUtf8(), row.text) << row.property;
    }
    // The type's GUID marks the property as a layer, apart from the name it is displayed under.
    EXPECT_EQ(Find(line.get(), "Layer")->GetPropertyType().GetGUID(), CFxString(CFxPropertyType::kLayerGUID));
    // An entity that names no line type reads as ByLayer.
    OdDbLinePtr bare = OdDbLine::createObject();
    // Unlike the fixture's line, this one never had setDatabaseDefaults called.
    EXPECT_EQ(Find(bare.get(), "Linetype")->GetValue(bare.get()).GetString().toUtf8(), "ByLayer");
}

// The rows run in order on the same two objects, so each one starts from what the rows before it
// left. End X becomes 7 in the first row, and the line from (1, 2) to (7, 6) then measures the
// square root of 36 + 16, the 7.2111 that the read-only row expects. Moving or inserting a row can
// change what later rows must read.
TEST_F(PropertyProtocolTest, WritesWhatFitsAndRefusesTheRest) {
    struct Row {
        const char* name;
        OdDbObject* object;
        const char* property;
        CFxVariant value;
        // In these rows 5100 goes with a value that was written and 5101 with one that was
        // refused, be it for its kind, its range or a read-only property.
        int expected;
        // The text the property must read once the row is done. For a refused write this is the
        // value from before it, such as colour 1 after 300 was tried.
        const char* after;
    };
    const Row rows[] = {
        {"a coordinate", line.get(), "End X", CFxVariant::FromReal(7), 5100, "7"},
        {"a text for a real", line.get(), "End X", CFxVariant::FromString(CFxString("x")), 5101, "7"},
        {"not a number", line.get(), "End X", CFxVariant::FromReal(NAN), 5101, "7"},
        {"read-only length", line.get(), "Length", CFxVariant::FromReal(1), 5101, "7.2111"},
        {"radius", circle.get(), "Radius", CFxVariant::FromReal(3), 5100, "3"},
        {"negative radius", circle.get(), "Radius", CFxVariant::FromReal(-1), 5101, "3"},
        {"colour", circle.get(), "Color", CFxVariant::FromColor(1), 5100, "1"},
        {"colour out of range", circle.get(), "Color", CFxVariant::FromColor(300), 5101, "1"},
        {"unknown layer", circle.get(), "Layer", CFxVariant::FromString(CFxString("Nowhere")), 5101, "0"},
        {"line weight", line.get(), "Lineweight", CFxVariant::FromInteger(50), 5100, "50"},
        {"no standard line weight", line.get(), "Lineweight", CFxVariant::FromInteger(17), 5101, "50"},
        {"line weight as a real", line.get(), "Lineweight", CFxVariant::FromReal(-1), 5101, "50"},
        {"hyperlink", circle.get(), "Hyperlink", CFxVariant::FromString(CFxString("https://a.b/c")), 5100,
         "https://a.b/c"},
        {"hyperlink too long for a file", circle.get(), "Hyperlink",
         CFxVariant::FromString(CFxString(QString(256, QLatin1Char('x')))), 5101, "https://a.b/c"},
    };
    for (const Row& row : rows) {
        const CFxPropertyDescription* property = Find(row.object, row.property);
        ASSERT_TRUE(property) << row.name;
        EXPECT_EQ(property->SetValue(row.object, row.value), row.expected) << row.name;
        // A refused write changes nothing; the length follows the written end point.
        EXPECT_EQ(Find(row.object, row.property)->GetValue(row.object).GetString().toUtf8(), row.after)
            << row.name;
    }
}

TEST_F(PropertyProtocolTest, CategoriesCountTheirPropertiesInDisplayOrder) {
    // Called only for what it leaves behind: the line's full list in the collection member. The
    // property it returns is not needed.
    Find(line.get(), "Layer");
    std::vector<std::pair<CFxString, int>> categories;
    collection->GetCategories(categories);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].first.toUtf8(), "General");
    EXPECT_EQ(categories[1].first.toUtf8(), "Geometry");
    // Only the number of geometry properties is fixed here; the size of the General group is left
    // open.
    EXPECT_EQ(categories[1].second, 7);
}

// The item value of the given type GUID for one vertex or point, as text; "-" when empty.
std::string ItemText(const OdDbObject* object, const char16_t* guid, int subItem) {
    // This path asks the protocol directly by type GUID and index, without building a list. The
    // object's class must have a protocol, as the result of the cast is not checked.
    const CFxVariant value = CFxPropertyBase::cast(object)->GetSubItemValue(object, CFxString(guid), subItem);
    // An empty variant gets a mark of its own, so that it cannot be mistaken for a value whose
    // text is empty.
    return value.GetType() == CFxVariant::kEmpty ? "-" : value.GetString().toUtf8();
}

TEST_F(PropertyProtocolTest, PolylineVerticesAreChosenAndWrittenOneByOne) {
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->setDatabaseDefaults(db.get());
    polyline->addVertexAt(0, OdGePoint2d(0, 0));
    // The last two arguments are the start and end width of the segment that begins at this
    // vertex. Only vertex 1 has widths, so reading 1 and 2 back shows that the index is honoured.
    polyline->addVertexAt(1, OdGePoint2d(10, 0), 0.0, 1.0, 2.0);
    polyline->addVertexAt(2, OdGePoint2d(10, 5));
    // The vertices are two-dimensional, so their Z can only come from the elevation of the whole
    // polyline. It reads as 3 for a vertex below, and writing it for a single vertex is refused.
    polyline->setElevation(3);
    const OdDbPolyline* p = polyline.get();
    EXPECT_EQ(CFxPropertyBase::cast(p)->GetClassDisplayName(p).toUtf8(), "Polyline");

    // The selector lists the vertices with the chosen one current; no choice means the first.
    const CFxVariant chosen = Find(p, "Vertex")->GetValue(p, 1);
    ASSERT_EQ(chosen.GetType(), CFxVariant::kCollection);
    EXPECT_EQ(chosen.GetCollection()->GetCount(), 3);
    // Items are indexed from 0 but shown from 1: index 1 appears as "2".
    EXPECT_EQ(chosen.GetString().toUtf8(), "2");
    EXPECT_EQ(Find(p, "Vertex")->GetValue(p).GetCollection()->GetCurrentIndex(), 0);

    using T = CFxPropertyType;
    EXPECT_EQ(ItemText(p, T::kVertexXGUID, 1), "10");
    EXPECT_EQ(ItemText(p, T::kVertexYGUID, 2), "5");
    EXPECT_EQ(ItemText(p, T::kVertexZGUID, 1), "3");
    EXPECT_EQ(ItemText(p, T::kVertexStartWidthGUID, 1), "1");
    EXPECT_EQ(ItemText(p, T::kVertexEndWidthGUID, 1), "2");
    EXPECT_EQ(ItemText(p, T::kVertexXGUID, 3), "-") << "past the last vertex";

    struct Row {
        const char* property;
        CFxVariant value;
        int subItem;
        int expected;
    };
    // The fourth column counts vertices from 0, so 2 is the last of three and 3 is refused. The
    // selector takes the number as displayed, so 3 is accepted there and 4 is not.
    const Row rows[] = {
        {"Vertex X", CFxVariant::FromReal(7), 2, 5100},
        {"Vertex X", CFxVariant::FromReal(8), 3, 5101},
        {"Start segment width", CFxVariant::FromReal(0.5), 0, 5100},
        {"End segment width", CFxVariant::FromReal(-1), 0, 5101},
        {"Vertex Z", CFxVariant::FromReal(1), 0, 5101},
        {"Vertex", CFxVariant::FromInteger(3), -1, 5100},
        {"Vertex", CFxVariant::FromInteger(4), -1, 5101},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Find(p, row.property)->SetValue(polyline.get(), row.value, row.subItem), row.expected)
            << row.property << " " << row.subItem;
    // Only the chosen vertex moved; choosing a vertex changed nothing.
    OdGePoint2d point;
    // Vertex 2 was (10, 5) and had its X set to 7, so Y must still be 5; vertex 1 must be as it
    // was added.
    polyline->getPointAt(2, point);
    EXPECT_EQ(point, OdGePoint2d(7, 5));
    polyline->getPointAt(1, point);
    EXPECT_EQ(point, OdGePoint2d(10, 0));
    EXPECT_EQ(ItemText(p, T::kVertexStartWidthGUID, 0), "0.5");
    // The refused width of -1 left the end width at 0, although the start width of the same vertex
    // was written just before.
    EXPECT_EQ(ItemText(p, T::kVertexEndWidthGUID, 0), "0");
    EXPECT_EQ(polyline->numVerts(), 3u);
}

TEST_F(PropertyProtocolTest, SplineControlPointsMoveAndFitPointsAreShown) {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setDatabaseDefaults(db.get());
    // A curve of degree 1 through three control points needs 3 + 1 + 1 = 5 knots, which is the
    // length of the second list.
    spline->setNurbsData(1, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0), OdGePoint3d(3, 0, 0)},
                         {0, 0, 1, 2, 2});
    spline->setFitPoints({OdGePoint3d(0, 0, 0), OdGePoint3d(3, 0, 0)});
    const OdDbSpline* s = spline.get();
    using T = CFxPropertyType;
    EXPECT_EQ(ItemText(s, T::kSplineControlPointYGUID, 1), "2");
    EXPECT_EQ(ItemText(s, T::kSplineFitPointXGUID, 1), "3");
    EXPECT_EQ(Find(s, "Fit point")->GetValue(s).GetCollection()->GetCount(), 2);
    // Fit points can be looked at but not edited; control points, written next, are the editable
    // ones.
    EXPECT_TRUE(Find(s, "Fit point X")->IsReadOnly(s));

    // Only the Z of control point 1 is written, and point 0 is read back to show that its
    // neighbour stayed in place.
    EXPECT_EQ(Find(s, "Control point Z")->SetValue(spline.get(), CFxVariant::FromReal(5), 1), 5100);
    EXPECT_EQ(ItemText(s, T::kSplineControlPointZGUID, 1), "5");
    EXPECT_EQ(ItemText(s, T::kSplineControlPointZGUID, 0), "0");
    // The curve no longer runs through its fit points.
    EXPECT_TRUE(spline->fitPoints().empty());
    EXPECT_EQ(ItemText(s, T::kSplineFitPointXGUID, 0), "-");
    // Three control points have the indices 0 to 2, so 3 is past the end and refused.
    EXPECT_EQ(Find(s, "Control point X")->SetValue(spline.get(), CFxVariant::FromReal(1), 3), 5101);
}

// A paper viewport and the model-space tile a window shows both have their size and centre under
// the GUIDs the palette refreshes in place; the tile is no entity and has no layer.
TEST_F(PropertyProtocolTest, ViewportsShowTheirSizeAndCentre) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setDatabaseDefaults(db.get());
    viewport->setWidth(4);
    viewport->setHeight(3);
    viewport->setCenterPoint(OdGePoint3d(1, 2, 3));
    OdDbViewportTableRecordPtr tile = OdDbViewportTableRecord::createObject();
    // Only the centre is set on the tile; the width of 12 expected below is what a new one reads.
    // Its centre is a 2D point, hence the empty Z.
    tile->setCenterPoint(OdGePoint2d(6, 4.5));
    using T = CFxPropertyType;
    struct Row {
        const OdDbObject* object;
        const char16_t* guid;
        const char* text;
    };
    const Row rows[] = {
        {viewport.get(), T::kWidthGUID, "4"},       {viewport.get(), T::kHeightGUID, "3"},
        {viewport.get(), T::kCoordinateXGUID, "1"}, {viewport.get(), T::kCoordinateZGUID, "3"},
        {tile.get(), T::kWidthGUID, "12"},          {tile.get(), T::kCoordinateYGUID, "4.5"},
        {tile.get(), T::kCoordinateZGUID, "-"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ItemText(row.object, row.guid, -1), row.text) << CFxString(row.guid).toUtf8();
    EXPECT_EQ(CFxPropertyBase::cast(tile.get())->GetClassDisplayName(tile.get()).toUtf8(), "Viewport");
    EXPECT_FALSE(Find(tile.get(), "Layer"));
    EXPECT_TRUE(Find(viewport.get(), "Layer"));

    // One coordinate is written, and the other must survive: (6, 4.5) becomes (5, 4.5).
    EXPECT_EQ(Find(tile.get(), "Center X")->SetValue(tile.get(), CFxVariant::FromReal(5)), 5100);
    EXPECT_EQ(tile->centerPoint(), OdGePoint2d(5, 4.5));
    // A size must be above zero: 0 is refused for the viewport's height and -2 for the tile's
    // width.
    EXPECT_EQ(Find(viewport.get(), "Height")->SetValue(viewport.get(), CFxVariant::FromReal(0)), 5101);
    EXPECT_EQ(Find(tile.get(), "Width")->SetValue(tile.get(), CFxVariant::FromReal(-2)), 5101);
}

TEST(VariantTest, ComparesByKindAndValue) {
    CFxVariantCollection choices;
    choices.Append(CFxVariant::FromString(CFxString("A")));
    choices.Append(CFxVariant::FromString(CFxString("B")));
    // Copied before the index is set, so the two collections hold the same items and differ only
    // in which one is current. That alone must make them unequal.
    CFxVariantCollection other = choices;
    choices.SetCurrentIndex(1);
    EXPECT_EQ(CFxVariant::FromCollection(choices).GetString().toUtf8(), "B");
    EXPECT_NE(CFxVariant::FromCollection(choices), CFxVariant::FromCollection(other));
    // The same number 1 under two kinds is not the same value.
    EXPECT_NE(CFxVariant::FromInteger(1), CFxVariant::FromColor(1));
    EXPECT_NE(CFxVariant::FromReal(1), CFxVariant::FromReal(2));
    // Written with the operator itself, as this is the one that must say that two empty variants
    // do not differ.
    EXPECT_FALSE(CFxVariant() != CFxVariant());
    // With two items, 5 is out of range and leaves no item current, which reads as -1.
    other.SetCurrentIndex(5);
    EXPECT_EQ(other.GetCurrentIndex(), -1);
}

// The numbers 1 to n kept as n equal the same numbers appended one by one.
TEST(VariantTest, ANumberedCollectionEqualsItsNumbersAppended) {
    CFxVariantCollection numbered = CFxVariantCollection::Numbered(3), appended;
    for (int i = 1; i <= 3; ++i)
        appended.Append(CFxVariant::FromInteger(i));
    numbered.SetCurrentIndex(2);
    appended.SetCurrentIndex(2);
    EXPECT_EQ(numbered.GetCount(), 3);
    // Positions count from 0 and the numbers from 1, so position 2 holds 3, and position 3 is
    // already out of range.
    EXPECT_EQ(numbered.GetAt(2).GetValue().GetInteger(), 3);
    EXPECT_THROW(numbered.GetAt(3), std::out_of_range);
    EXPECT_EQ(CFxVariant::FromCollection(numbered), CFxVariant::FromCollection(appended));
    EXPECT_EQ(CFxVariant::FromCollection(numbered).GetString().toUtf8(), "3");
    EXPECT_NE(CFxVariant::FromCollection(numbered),
              CFxVariant::FromCollection(CFxVariantCollection::Numbered(4)));
    // After 1, 2, 3 comes 9 and not 4, so a count alone can no longer describe the content. The
    // append must keep the earlier numbers, which the first item shows.
    numbered.Append(CFxVariant::FromInteger(9));
    EXPECT_EQ(numbered.GetCount(), 4);
    EXPECT_EQ(numbered.GetAt(0).GetValue().GetInteger(), 1);
}

} // namespace
