/*
 * Checks that an OLE frame keeps its four corners and its embedded document, both in memory and
 * when written to DXF groups and read back. ReadBack makes that round trip through a memory filer,
 * and TurnedRectangle gives a rotated shape whose corners cannot be rebuilt from two opposite ones
 * by assuming it is parallel to the axes.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbOle2Frame.h"
#include "OdFlatMemStream.h"
#include "OdGeExtents3d.h"

#include <cmath>
#include <string>

namespace {

// A frame 4 wide and 2 high turned by 30 degrees about its upper-left corner (1,5).
OdRectangle3d TurnedRectangle() {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const OdGePoint3d ul(1, 5, 0);
    const OdGeVector3d across(4 * c, 4 * s, 0), down(2 * s, -2 * c, 0);
    return {ul, ul + across, ul + down, ul + across + down};
}

OdDbOle2FramePtr ReadBack(const OdDbOle2Frame* frame) {
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew();
    frame->dxfOut(groups);
    // Writing leaves the filer at its end, so it is rewound before the copy reads the same groups.
    groups->rewind();
    OdDbOle2FramePtr copy = OdDbOle2Frame::createObject();
    EXPECT_EQ(copy->dxfIn(groups), eOk);
    return copy;
}

// Compares with the library's tolerance, since the turned corners come from rounded sines and
// cosines.
void ExpectCorners(const OdRectangle3d& actual, const OdRectangle3d& expected) {
    EXPECT_TRUE(actual.upLeft.isEqualTo(expected.upLeft));
    EXPECT_TRUE(actual.upRight.isEqualTo(expected.upRight));
    EXPECT_TRUE(actual.lowLeft.isEqualTo(expected.lowLeft));
    EXPECT_TRUE(actual.lowRight.isEqualTo(expected.lowRight));
}

} // namespace

TEST_F(SdkDbTest, ATurnedOleFrameKeepsItsCornersThroughItsGroups) {
    OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
    frame->setPosition(TurnedRectangle());
    OdRectangle3d read;
    ReadBack(frame)->position(read);
    ExpectCorners(read, TurnedRectangle());
}

// Other programs write only the upper-left and lower-right corners: the frame is then parallel to
// the axes, as is one whose two corners are set alone.
TEST_F(SdkDbTest, AnOleFrameOfTwoCornersIsParallelToTheAxes) {
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew();
    groups->wrSubclassMarker(OdString("AcDbEntity"));
    groups->wrSubclassMarker(OdString("AcDbOle2Frame"));
    groups->wrPoint3d(10, OdGePoint3d(2, 8, 0));
    groups->wrPoint3d(11, OdGePoint3d(6, 3, 0));
    groups->rewind();
    OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
    ASSERT_EQ(frame->dxfInFields(groups), eOk);
    // The two missing corners mix the given ones: upper right takes x = 6 and y = 8, lower left
    // takes x = 2 and y = 3.
    const OdRectangle3d expected{OdGePoint3d(2, 8, 0), OdGePoint3d(6, 8, 0), OdGePoint3d(2, 3, 0),
                                 OdGePoint3d(6, 3, 0)};
    OdRectangle3d read;
    frame->position(read);
    ExpectCorners(read, expected);

    // Turns the frame first, so that setting the two corners has to drop the old rotation and not
    // just move two points.
    frame->setPosition(TurnedRectangle());
    frame->setUpperLeft(OdGePoint3d(2, 8, 0));
    frame->setLowerRight(OdGePoint3d(6, 3, 0));
    frame->position(read);
    ExpectCorners(read, expected);
}

// The item handler keeps the frame's compound document; the frame draws its outline, which gives
// its extents.
TEST_F(SdkDbTest, AnOleFrameKeepsItsDocumentInItsItemHandlerAndDrawsItsOutline) {
    OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
    frame->setDatabaseDefaults(db);
    frame->setPosition(TurnedRectangle());
    std::string bytes = "compound document";
    frame->setCompoundDocument(static_cast<OdUInt32>(bytes.size()),
                               OdFlatMemStream::createNew(bytes.data(), bytes.size()));
    OdOleItemHandlerPtr handler = frame->getItemHandler();
    ASSERT_FALSE(handler.isNull());
    EXPECT_EQ(handler->getCompoundDocumentDataSize(), bytes.size());
    EXPECT_EQ(std::string(handler->compoundDocument().begin(), handler->compoundDocument().end()), bytes);
    OdDbOle2FramePtr copy = ReadBack(frame);
    EXPECT_NE(copy->getItemHandler().get(), handler.get()) << "each frame has its own";
    EXPECT_EQ(copy->getCompoundDocumentDataSize(), bytes.size());

    // A stream that ends early leaves the document as it was.
    std::string shorter = "short";
    // Asks for 100 bytes from a stream of 5. The call throws, and the size stays at the 17 bytes
    // set before.
    EXPECT_THROW(frame->setCompoundDocument(100, OdFlatMemStream::createNew(shorter.data(), shorter.size())),
                 OdError);
    EXPECT_EQ(frame->getCompoundDocumentDataSize(), bytes.size());

    OdGeExtents3d extents;
    ASSERT_EQ(frame->getGeomExtents(extents), eOk);
    const OdRectangle3d r = TurnedRectangle();
    // In the turned frame each limit comes from a different corner: least x from the upper left
    // (1), greatest y from the upper right (7), least y from the lower left (3.268) and greatest x
    // from the lower right (5.464).
    EXPECT_NEAR(extents.minPoint().x, r.upLeft.x, 1e-9);
    EXPECT_NEAR(extents.maxPoint().y, r.upRight.y, 1e-9);
    EXPECT_NEAR(extents.minPoint().y, r.lowLeft.y, 1e-9);
    EXPECT_NEAR(extents.maxPoint().x, r.lowRight.x, 1e-9);
}
