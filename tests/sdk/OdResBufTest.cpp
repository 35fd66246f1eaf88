/*
 * Checks result buffers: the value kind chosen by a type code, typed access with conversion, the
 * error for a mismatch, and chains. The tests make their buffers with OdResBuf::newRb, where the
 * type code settles the kind before a value is set. A buffer holds a reference to the next one, so
 * keeping the head keeps the chain alive.
 */
#include "OdResBuf.h"

#include <gtest/gtest.h>

TEST(OdResBuf, NewBufferTakesTheValueKindOfItsTypeCode) {
    struct Case {
        int restype;
        // The table mixes the kRt constants with plain group codes such as 70 and 330, since both
        // go through the same choice of kind.
        OdResBuf::Kind kind;
    } cases[] = {{OdResBuf::kRtString, OdResBuf::kString},
                 {OdResBuf::kRtInt16, OdResBuf::kInt16},
                 {OdResBuf::kRtPoint3d, OdResBuf::kPoint},
                 {70, OdResBuf::kInt16},
                 {40, OdResBuf::kDouble},
                 {330, OdResBuf::kObjectId},
                 {OdResBuf::kRtNone, OdResBuf::kNone},
                 {OdResBuf::kRtListBeg, OdResBuf::kNone}};
    for (const Case& c : cases) {
        OdResBufPtr rb = OdResBuf::newRb(c.restype);
        EXPECT_EQ(rb->kind(), c.kind) << c.restype;
    }
    EXPECT_EQ(OdResBuf::newRb(OdResBuf::kRtInt16)->getInt16(), 0);
    EXPECT_EQ(OdResBuf::newRb(OdResBuf::kRtString)->getString(), OdString());
    // C++ prefers the built-in conversion from const char* to bool over a user-defined one to
    // OdString, so a literal could end up as true.
    EXPECT_EQ(OdResBuf::newRb(1000, "script line")->getString(), OdString("script line")); // not a bool
}

TEST(OdResBuf, TypedValuesAndConversions) {
    // -70000 is below the 16-bit minimum of -32768, so it shows that all 32 bits are kept.
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(-70000));
    EXPECT_EQ(rb->getInt32(), -70000);
    EXPECT_DOUBLE_EQ(rb->getDouble(), -70000.0);
    EXPECT_TRUE(rb->getBool());

    // A setter may change the kind of value: this buffer was made for a 32-bit integer. The 2d
    // point reads back in 3d with z = 0.
    rb->setPoint2d(OdGePoint2d(1, 2));
    EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(1, 2, 0));
    rb->setVector3d(OdGeVector3d(0, 0, 1));
    EXPECT_EQ(rb->getVector3d(), OdGeVector3d::kZAxis);

    rb->setHandle(OdDbHandle(0xABu));
    // A handle reads as upper-case hexadecimal text without leading zeros.
    EXPECT_EQ(rb->getString(), OdString("AB"));
    OdBinaryData bytes{1, 2, 3};
    rb->setBinaryChunk(bytes);
    EXPECT_EQ(rb->getBinaryChunk(), bytes);
}

TEST(OdResBuf, MismatchedGetterRaisesInvalidResBuf) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString, OdString("x"));
    try {
        rb->getDouble();
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidResBuf);
    }
    EXPECT_THROW(OdResBuf::newRb(OdResBuf::kRtNone)->getInt16(), OdError);
    EXPECT_THROW(OdResBuf::newRb(OdResBuf::kRtDouble)->getPoint3d(), OdError);
}

TEST(OdResBuf, ChainsLinkInsertAndCopy) {
    OdResBufPtr head = OdResBuf::newRb(1000, OdString("line"));
    head->setNext(OdResBuf::newRb(OdResBuf::kRtNone));
    // insert() places the buffer directly after head and relinks the old next behind it, giving
    // 1000, 1040, kRtNone.
    head->insert(OdResBuf::newRb(1040, 2.5));
    EXPECT_EQ(head->next()->restype(), 1040);
    EXPECT_EQ(head->last()->restype(), OdResBuf::kRtNone);

    OdResBufPtr copy = OdResBuf::newRb();
    copy->copyFrom(head);
    // Equality looks at the buffer itself, not at the chain: head has a next buffer and the copy
    // has none.
    EXPECT_TRUE(copy->isEqualTo(head));
    EXPECT_TRUE(copy->next().isNull()); // the link is not copied
    copy->setString(OdString("LINE"));
    EXPECT_FALSE(copy->isEqualTo(head));
}

TEST(OdResBuf, VeryLongChainIsReleasedWithoutDeepRecursion) {
    OdResBufPtr head = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0));
    OdResBufPtr tail = head;
    for (int i = 0; i < 300000; ++i) {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1));
        tail->setNext(rb);
        tail = rb;
    }
    // With tail gone, head is the last outside reference, so its release frees all 300001 buffers
    // at once.
    tail.release();
    head.release(); // would overflow the stack if each buffer released the next recursively
    SUCCEED();
}
