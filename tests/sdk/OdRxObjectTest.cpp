#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int g_alive = 0;

class TestShape : public OdRxObject {
    ODRX_DECLARE_MEMBERS(TestShape);

public:
    TestShape() { ++g_alive; }
    ~TestShape() override { --g_alive; }
    int corners = 0;
    void copyFrom(const OdRxObject* other) override { corners = TestShape::cast(other)->corners; }
};

class TestSquare : public TestShape {
    ODRX_DECLARE_MEMBERS(TestSquare);
};

// A protocol extension: behaviour attached to a class from outside.
class TestDescriber : public OdRxObject {
    ODRX_DECLARE_MEMBERS(TestDescriber);

public:
    explicit TestDescriber(const char* text = "") : text(text) {}
    OdString text;
};

ODRX_CONS_DEFINE_MEMBERS(TestShape, OdRxObject, OdRxObjectImpl<TestShape>::createObject())
ODRX_CONS_DEFINE_MEMBERS(TestSquare, TestShape, OdRxObjectImpl<TestSquare>::createObject())
ODRX_NO_CONS_DEFINE_MEMBERS(TestDescriber, OdRxObject)

struct Registered : ::testing::Test {
    void SetUp() override {
        TestShape::rxInit();
        TestSquare::rxInit();
        TestDescriber::rxInit();
    }
    void TearDown() override {
        TestDescriber::rxUninit();
        TestSquare::rxUninit();
        TestShape::rxUninit();
    }
};

OdResult codeOf(void (*f)()) {
    try {
        f();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}

} // namespace

TEST(OdRxObjectLifetime, CountedObjectDiesWithItsLastReference) {
    {
        OdSmartPtr<TestShape> a = OdRxObjectImpl<TestShape>::createObject();
        EXPECT_EQ(a->numRefs(), 1);
        {
            OdSmartPtr<TestShape> b = a;
            OdRxObjectPtr c(b); // same object through the base class
            EXPECT_EQ(a->numRefs(), 3);
        }
        EXPECT_EQ(a->numRefs(), 1);
        EXPECT_EQ(g_alive, 1);
        TestShape* raw = a.detach();
        EXPECT_EQ(g_alive, 1);
        OdSmartPtr<TestShape> back(raw, kOdRxObjAttach); // takes the reference back over
        EXPECT_EQ(back->numRefs(), 1);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(OdRxObjectLifetime, StaticObjectIgnoresCountingAndLivesWithItsOwner) {
    {
        OdStaticRxObject<TestShape> embedded;
        embedded.corners = 4;
        for (int i = 0; i < 5; ++i)
            embedded.release();
        {
            OdSmartPtr<TestShape> p(&embedded);
            OdSmartPtr<TestShape> q = p;
        }
        EXPECT_EQ(embedded.numRefs(), 1);
        EXPECT_EQ(embedded.corners, 4);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST_F(Registered, ClassTreeAndCasts) {
    OdRxObjectPtr obj = TestSquare::createObject();
    EXPECT_EQ(obj->isA(), TestSquare::desc());
    EXPECT_EQ(obj->isA()->myParent(), TestShape::desc());
    EXPECT_EQ(obj->isA()->name(), OdString("TestSquare"));
    EXPECT_TRUE(obj->isKindOf(TestShape::desc()));
    EXPECT_TRUE(obj->isKindOf(OdRxObject::desc()));
    EXPECT_EQ(odrxFindClass(OdString("TestSquare")), TestSquare::desc());

    OdSmartPtr<TestShape> shape = obj; // a downcast through queryX
    EXPECT_EQ(shape.get(), static_cast<TestShape*>(static_cast<OdRxObject*>(obj.get())));
    EXPECT_TRUE(TestSquare::cast(OdRxObjectImpl<TestShape>::createObject()).isNull());
}

TEST_F(Registered, FailedCastThrowsNotThatKindOfClass) {
    OdRxObjectPtr shape = TestShape::createObject();
    try {
        OdSmartPtr<TestSquare> square = shape;
        FAIL() << "cast succeeded";
    } catch (const OdError_NotThatKindOfClass& e) {
        EXPECT_EQ(e.code(), eNotThatKindOfClass);
        EXPECT_EQ(e.description(), OdString("Object of class TestShape can't be cast to TestSquare."));
    }
    EXPECT_THROW(shape->x(TestSquare::desc()), OdError_NotThatKindOfClass);
    EXPECT_EQ(shape->queryX(TestSquare::desc()), nullptr);
}

TEST_F(Registered, ProtocolExtensionsAreFoundThroughParentClasses) {
    OdRxObjectPtr forShapes = OdRxObjectImpl<TestDescriber>::createObject("any shape");
    OdRxObjectPtr forSquares = OdRxObjectImpl<TestDescriber>::createObject("a square");
    EXPECT_TRUE(TestShape::desc()->addX(TestDescriber::desc(), forShapes).isNull());

    OdRxObjectPtr square = TestSquare::createObject();
    EXPECT_EQ(OdSmartPtr<TestDescriber>(square)->text, OdString("any shape")); // inherited from the parent

    TestSquare::desc()->addX(TestDescriber::desc(), forSquares);
    EXPECT_EQ(OdSmartPtr<TestDescriber>(square)->text, OdString("a square")); // the nearer class wins
    EXPECT_EQ(OdSmartPtr<TestDescriber>(TestShape::createObject())->text, OdString("any shape"));

    EXPECT_EQ(TestSquare::desc()->delX(TestDescriber::desc()), forSquares);
    EXPECT_EQ(TestSquare::desc()->getX(TestDescriber::desc()), forShapes);
    EXPECT_EQ(TestShape::desc()->addX(TestDescriber::desc(), nullptr),
              forShapes); // replaced, old one returned
    EXPECT_TRUE(TestDescriber::cast(square).isNull());
}

TEST_F(Registered, CloneCopiesThroughThePseudoConstructor) {
    OdSmartPtr<TestShape> a = TestShape::createObject();
    a->corners = 3;
    OdSmartPtr<TestShape> b = a->clone();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b->corners, 3);
    EXPECT_THROW(TestDescriber::createObject(), OdError); // no pseudo-constructor
}

TEST(OdRxClassRegistration, DuplicateAndUnknownClassesGiveTheirCodes) {
    EXPECT_EQ(codeOf(&TestShape::rxUninit), eNotInitializedYet); // never registered: 254
    TestShape::rxInit();
    EXPECT_EQ(codeOf(&TestShape::rxInit), eExtendedError); // twice: 313
    EXPECT_EQ(eExtendedError, 313);
    EXPECT_EQ(eNotInitializedYet, 254);
    OdRxClass* cls = TestShape::desc();
    EXPECT_EQ(codeOf([] { newOdRxClass(OdString("TestShape"), OdRxObject::desc()); }), eExtendedError);
    TestShape::rxUninit();
    EXPECT_EQ(TestShape::desc(), nullptr);
    EXPECT_EQ(odrxFindClass(OdString("TestShape")), nullptr);
    EXPECT_THROW(deleteOdRxClass(cls), OdError);
    EXPECT_EQ(codeOf([] { TestShape::createObject(); }), eNotInitializedYet);
}

TEST(OdRxAlloc, BlocksAreDistinctAndReallocKeepsContents) {
    char* a = static_cast<char*>(odrxAlloc(0));
    char* b = static_cast<char*>(odrxAlloc(4));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    std::memcpy(b, "abc", 4);
    b = static_cast<char*>(odrxRealloc(b, 1000, 4));
    EXPECT_STREQ(b, "abc");
    odrxFree(a);
    odrxFree(b);
}

// Blocks of every small size and past it: aligned as malloc aligns, apart from each other, their
// contents kept through growing and shrinking reallocation, and a freed small block handed out
// again for the next request of its size.
TEST(OdRxAlloc, SmallAndLargeBlocksKeepTheirContents) {
    std::vector<unsigned char*> blocks;
    for (size_t size = 1; size <= 600; size += 7) {
        auto* block = static_cast<unsigned char*>(odrxAlloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        std::memset(block, static_cast<int>(size & 0xff), size);
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const size_t size = 1 + 7 * i;
        const unsigned char fill = static_cast<unsigned char>(size & 0xff);
        for (size_t newSize : {size + 100, size / 2 + 1}) {
            blocks[i] = static_cast<unsigned char*>(odrxRealloc(blocks[i], newSize, size));
            ASSERT_NE(blocks[i], nullptr);
            const size_t kept = std::min(size, newSize);
            EXPECT_EQ(std::count(blocks[i], blocks[i] + kept, fill), static_cast<std::ptrdiff_t>(kept))
                << size;
        }
    }
    for (unsigned char* block : blocks)
        odrxFree(block);
    void* first = odrxAlloc(48);
    odrxFree(first);
    void* again = odrxAlloc(40);
    EXPECT_EQ(again, first);
    odrxFree(again);
}

// Blocks made and released many at a time are ordinary blocks: apart from each other, aligned,
// each one free to be released alone or with the others, and handed out again afterwards.
TEST(OdRxAlloc, ManyBlocksAtOnceAreOrdinaryBlocks) {
    const std::size_t sizes[] = {0, 8, 40, 512, 513, 4000, 24, 600};
    constexpr std::size_t kCount = sizeof(sizes) / sizeof(sizes[0]);
    void* blocks[kCount];
    ASSERT_TRUE(odrxAllocMany(sizes, blocks, kCount));
    for (std::size_t i = 0; i < kCount; ++i) {
        ASSERT_NE(blocks[i], nullptr) << sizes[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u) << sizes[i];
        std::memset(blocks[i], static_cast<int>(i + 1), sizes[i]);
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        auto* bytes = static_cast<unsigned char*>(blocks[i]);
        EXPECT_EQ(std::count(bytes, bytes + sizes[i], static_cast<unsigned char>(i + 1)),
                  static_cast<std::ptrdiff_t>(sizes[i]))
            << "block " << i << " overlaps another";
    }
    odrxFree(blocks[2]); // a small one alone
    odrxFree(blocks[5]); // a large one alone
    blocks[2] = blocks[5] = nullptr;
    blocks[1] = odrxRealloc(blocks[1], 100, 8);
    ASSERT_NE(blocks[1], nullptr);
    odrxFreeMany(blocks, kCount); // the rest, nulls among them
    void* again = nullptr;
    ASSERT_TRUE(odrxAllocMany(&sizes[6], &again, 1));
    EXPECT_EQ(again, blocks[6]) << "a small block released with others is handed out again";
    odrxFreeMany(&again, 1);
}

// What a closed drawing took goes back to the system: after the free blocks past the last one in
// use are trimmed, the next blocks come from where they began, below those freed, the blocks in
// use and those freed below them kept as they were.
TEST(OdRxAlloc, FreeBlocksPastTheLastInUseAreGivenBack) {
    constexpr size_t kSize = 200; // a class of its own in this test
    std::vector<char*> blocks;
    for (int i = 0; i < 20000; ++i)
        blocks.push_back(static_cast<char*>(odrxAlloc(kSize)));
    char* const kept = blocks[10];
    std::memset(kept, 7, kSize);
    char* const freedBelow = blocks[5];
    for (char* block : blocks)
        if (block != kept)
            odrxFree(block);
    odrxTrimFree();
    EXPECT_EQ(std::count(kept, kept + kSize, 7), static_cast<std::ptrdiff_t>(kSize));
    // The freed ones below the kept block are handed out first, then the space past it again.
    std::vector<char*> again;
    for (int i = 0; i < 20; ++i)
        again.push_back(static_cast<char*>(odrxAlloc(kSize)));
    EXPECT_TRUE(std::find(again.begin(), again.end(), freedBelow) != again.end());
    for (char* block : again)
        EXPECT_LT(block, blocks.back()) << "nothing comes from past what was in use";
    for (char* block : again)
        odrxFree(block);
    odrxFree(kept);
}
