// The property protocol of drawing objects: which classes have one, the values it reads, what it
// writes and what it refuses, and the typed values it passes.
#include "CFxPropertyBase.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class PropertyProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    void TearDown() override {
        line.release();
        circle.release();
        db.release();
        odUninitialize();
    }
    // The property of that name of the object's class; null when it has none.
    const CFxPropertyDescription* Find(const OdDbObject* object, const char* name) {
        const CFxPropertyBasePtr protocol = CFxPropertyBase::cast(object);
        if (!protocol)
            return nullptr;
        CFxPropertyCollection* made = nullptr;
        protocol->CreatePropertyCollection(object, &made);
        collection.reset(made);
        for (int i = 0; i < collection->GetCount(); ++i)
            if (collection->GetAt(i)->GetName() == CFxString(name))
                return collection->GetAt(i);
        return nullptr;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbLinePtr line;
    OdDbCirclePtr circle;
    std::unique_ptr<CFxPropertyCollection> collection;
};

TEST_F(PropertyProtocolTest, ClassesWithAProtocolNameThemselves) {
    EXPECT_EQ(CFxPropertyBase::cast(line.get())->GetClassDisplayName(line.get()).toUtf8(), "Line");
    EXPECT_EQ(CFxPropertyBase::cast(circle.get())->GetClassDisplayName(circle.get()).toUtf8(), "Circle");
    OdDbTextPtr text = OdDbText::createObject();
    EXPECT_FALSE(CFxPropertyBase::cast(text.get()));
    EXPECT_FALSE(CFxPropertyBase::cast(nullptr));
}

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
        ASSERT_TRUE(property) << row.property;
        EXPECT_EQ(property->GetValue(row.object).GetString().toUtf8(), row.text) << row.property;
    }
    EXPECT_EQ(Find(line.get(), "Layer")->GetPropertyType().GetGUID(), CFxString(CFxPropertyType::kLayerGUID));
}

TEST_F(PropertyProtocolTest, WritesWhatFitsAndRefusesTheRest) {
    struct Row {
        const char* name;
        OdDbObject* object;
        const char* property;
        CFxVariant value;
        int expected;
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
    Find(line.get(), "Layer");
    std::vector<std::pair<CFxString, int>> categories;
    collection->GetCategories(categories);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].first.toUtf8(), "General");
    EXPECT_EQ(categories[1].first.toUtf8(), "Geometry");
    EXPECT_EQ(categories[1].second, 7);
}

TEST(VariantTest, ComparesByKindAndValue) {
    CFxVariantCollection choices;
    choices.Append(CFxVariant::FromString(CFxString("A")));
    choices.Append(CFxVariant::FromString(CFxString("B")));
    CFxVariantCollection other = choices;
    choices.SetCurrentIndex(1);
    EXPECT_EQ(CFxVariant::FromCollection(choices).GetString().toUtf8(), "B");
    EXPECT_NE(CFxVariant::FromCollection(choices), CFxVariant::FromCollection(other));
    EXPECT_NE(CFxVariant::FromInteger(1), CFxVariant::FromColor(1));
    EXPECT_NE(CFxVariant::FromReal(1), CFxVariant::FromReal(2));
    EXPECT_FALSE(CFxVariant() != CFxVariant());
    other.SetCurrentIndex(5);
    EXPECT_EQ(other.GetCurrentIndex(), -1);
}

} // namespace
