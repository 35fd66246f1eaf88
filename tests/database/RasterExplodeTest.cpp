// Exploding raster images through the program's overrule: one line per edge of the frame.

#include "CFxRasterImageExplodeOverrule.h"

#include "OdDbLine.h"
#include "OdDbRasterImage.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

namespace {

// An image whose frame is the vertices the test gives.
class FramedImage : public OdDbRasterImage {
public:
    static OdSmartPtr<FramedImage> create(const OdGePoint3dArray& frame) {
        // kOdRxObjAttach takes over the reference the new object starts with. Adding another would
        // keep the image from being freed.
        OdSmartPtr<FramedImage> image(static_cast<FramedImage*>(new FramedImage), kOdRxObjAttach);
        image->m_frame = frame;
        return image;
    }
    void getVertices(OdGePoint3dArray& vertices) const override { vertices = m_frame; }

private:
    OdGePoint3dArray m_frame;
};

class RasterExplodeTest : public ::testing::Test {
protected:
    // The overrule is registered for OdDbRasterImage. FramedImage declares no runtime class of its
    // own, so it is overruled as a raster image too.
    void SetUp() override {
        OdRxOverrule::setIsOverruling(true);
        OdRxOverrule::addOverrule(OdDbRasterImage::desc(), &overrule, true);
    }
    // The registration holds a pointer to the fixture's member and the overruling switch is
    // global, so both are undone before the fixture goes.
    void TearDown() override {
        OdRxOverrule::removeOverrule(OdDbRasterImage::desc(), &overrule);
        OdRxOverrule::setIsOverruling(false);
    }

    OdStaticRxObject<CFxRasterImageExplodeOverrule> overrule;
};

OdGePoint3dArray points(std::initializer_list<OdGePoint3d> list) {
    OdGePoint3dArray out;
    for (const OdGePoint3d& p : list)
        out.append(p);
    return out;
}

} // namespace

TEST_F(RasterExplodeTest, FrameBecomesLinesBetweenConsecutiveVertices) {
    // The last vertex has z 1, so a line that dropped the height would not compare equal.
    const OdGePoint3dArray frame = points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 1}});
    OdRxObjectPtrArray set;
    set.append(OdRxObjectPtr(OdDbLine::createObject()));
    ASSERT_EQ(FramedImage::create(frame)->explode(set), eOk);
    ASSERT_EQ(set.size(), 4u) << "the line already there and three edges; no closing edge";
    // Entry i runs from vertex i-1 to vertex i: set[1] goes from (0,0,0) to (4,0,0), set[3] from
    // (4,3,0) to (0,3,1).
    for (unsigned i = 1; i < set.size(); ++i) {
        OdDbLinePtr line = OdDbLine::cast(set[i].get());
        ASSERT_FALSE(line.isNull());
        EXPECT_EQ(line->startPoint(), frame[i - 1]);
        EXPECT_EQ(line->endPoint(), frame[i]);
        EXPECT_TRUE(line->layerId().isNull()) << "the lines are new lines";
    }
    EXPECT_EQ(OdDbLine::cast(set[0].get())->endPoint(), OdGePoint3d(0, 0, 0))
        << "earlier entries stay in front";

    // The image's own frame is closed: four edges from five vertices.
    OdRxObjectPtrArray edges;
    // A plain image, so the vertices come from the class's own getVertices.
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    ASSERT_EQ(image->explode(edges), eOk);
    EXPECT_EQ(edges.size(), 4u);
}

TEST_F(RasterExplodeTest, FewerThanTwoVerticesGiveNoLine) {
    for (const OdGePoint3dArray& frame : {points({}), points({{1, 1, 0}})}) {
        OdRxObjectPtrArray set;
        EXPECT_EQ(FramedImage::create(frame)->explode(set), eNotApplicable);
        EXPECT_TRUE(set.isEmpty());
    }
}

TEST_F(RasterExplodeTest, OtherEntitiesNeverReachTheOverrule) {
    EXPECT_FALSE(overrule.isApplicable(OdDbLine::createObject().get()));
    EXPECT_TRUE(overrule.isApplicable(FramedImage::create(points({})).get()));
    OdRxObjectPtrArray set;
    // A line answers eNotApplicable, the same code the overrule gives for a short frame, so the
    // isApplicable checks above are what tell the two apart.
    EXPECT_EQ(OdDbLine::createObject()->explode(set), eNotApplicable);
    EXPECT_TRUE(set.isEmpty());
    // Without overruling the image keeps its own answer.
    OdRxOverrule::setIsOverruling(false);
    // The same kind of image gave four lines in the first test, with overruling on.
    EXPECT_EQ(OdDbRasterImage::createObject()->explode(set), eNotApplicable);
}
