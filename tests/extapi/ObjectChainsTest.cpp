// Object data chains: the bag filer's buffers and cursor, objects turned into chains (cached
// until they change) and chains applied to objects, with their extended data merged.
#include "CFxBagFilerImpl.h"
#include "CFxObjectCache.h"
#include "FxApiTestFixture.h"
#include "FxDbExtensions.h"
#include "FxKvtChains.h"
#include "FxObjectChains.h"
#include "OdDbCircle.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTables.h"
#include "OdDbXrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// Exercises the conversion between drawing objects and chains of typed buffers in both directions.
// The first tests drive a filer by hand: values written through it become buffers at the tail of a
// chain, and a read cursor steps over the same buffers. The later ones go through the conversion
// functions, from object to chain and from chain to object, and check codes, values and what a
// refused chain leaves behind. The chains are plain linked lists that the tests release
// themselves, so a filer or an object must not be relied on to free them.
class ObjectChainsTest : public ApiDocumentTest {
protected:
    // The base class comes first because it provides the drawing and the api the helpers use. The
    // class lookup keeps rxInit from running again when an earlier test in the same process has
    // already registered the filer.
    void SetUp() override {
        ApiDocumentTest::SetUp();
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
    }
    // With a null chain the filer starts empty and builds its own; with a chain it works on the
    // caller's buffers in place, so writes show up in the caller's list.
    OdSmartPtr<CFxBagFilerImpl> Filer(kvt_resbufW* chain = nullptr, int version = 29) {
        OdSmartPtr<CFxBagFilerImpl> filer = FxNewBagFiler();
        filer->Init(db.get(), version, chain);
        filer->SetFallbackApi(api.get());
        return filer;
    }
    // Extended data needs its application name in this table: a chain naming an unregistered one
    // is refused with eInvalidRegApp.
    void RegisterApp(const char* name) {
        OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
        app->setName(OdString(name));
        OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite))->add(app);
    }
    // Comparing the codes in order catches a missing, extra or moved group at once, but says
    // nothing about the values. A null chain gives an empty list.
    static std::vector<int> Codes(const kvt_resbufW* chain) {
        std::vector<int> codes;
        for (; chain; chain = chain->next)
            codes.push_back(chain->restype);
        return codes;
    }
    // Gives the first buffer with that code, counting the one passed in, or null. Where a code
    // repeats, as 100 does, the later ones are not reached.
    static const kvt_resbufW* Find(const kvt_resbufW* chain, int code) {
        while (chain && chain->restype != code)
            chain = chain->next;
        return chain;
    }
    // A missing buffer or a null string reads as empty text, so a failed Find shows up as a
    // mismatch instead of a crash. Use it on text groups alone, since it reads the value as a
    // string pointer.
    static std::u16string Text(const kvt_resbufW* rb) {
        return rb && rb->value.string ? rb->value.string : u"";
    }
    // Extended data of one application as the object stores it.
    static OdResBufPtr AppData(const char* app, const char* text) {
        OdResBufPtr data = OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString(app));
        data->setNext(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(text)));
        return data;
    }
    OdDbObjectId AddCircle() {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        // The smart pointers are released on return, which closes the block and the circle, so the
        // caller can open the circle for write by its id.
        return space->appendOdDbEntity(OdDbCircle::createObject());
    }
    // The sections after the -3 buffer: each application name with the text of its 1000 group.
    static std::vector<std::u16string> Sections(const kvt_resbufW* chain) {
        std::vector<std::u16string> sections;
        // Starts at the -3 buffer, so 1000 groups before it are not taken; without a -3 the result
        // is empty. Two applications with one text each give name, text, name, text.
        for (const kvt_resbufW* rb = Find(chain, -3); rb; rb = rb->next)
            if (rb->restype == 1001 || rb->restype == 1000)
                sections.push_back(Text(rb));
        return sections;
    }
};

TEST_F(ObjectChainsTest, WritesEveryValueKindIntoItsBuffer) {
    OdSmartPtr<CFxBagFilerImpl> filer = Filer();
    filer->wrInt64(90, 4294967296LL); // beyond 32 bits: the buffer stays, with 0
    filer->wrInt64(91, -5);
    filer->wrInt8(280, -3);
    // 200 does not fit a signed 8-bit number, where it would turn into -56; reading 200 back below
    // shows that it was widened as unsigned.
    filer->wrUInt8(281, 200);
    filer->wrObjectId(330, OdDbObjectId()); // a null id leaves no buffer
    const OdDbObjectId line = AddLine();
    filer->wrObjectId(331, line);
    filer->wrHandle(5, OdDbHandle(0x2AULL));
    filer->wrPoint2d(10, OdGePoint2d(1.0, 2.0));
    filer->writeXDataStart();
    kvt_resbufW* chain = filer->GetResBufChain();
    // 330 is absent because its id was null, and the closing -3 comes from writeXDataStart.
    EXPECT_EQ(Codes(chain), (std::vector<int>{90, 91, 280, 281, 331, 5, 10, -3}));
    EXPECT_EQ(Find(chain, 90)->value.longValue, 0);
    EXPECT_EQ(Find(chain, 91)->value.longValue, -5);
    EXPECT_EQ(Find(chain, 280)->value.shortValue, -3);
    EXPECT_EQ(Find(chain, 281)->value.shortValue, 200);
    OdDbObjectId named;
    // The buffer holds an entity name, not an id, so it is turned back into an id before
    // comparing.
    EXPECT_EQ(CFxAPI::GetObjectId(Find(chain, 331)->value.name, named), 5100);
    EXPECT_EQ(named, line);
    // A handle is stored as hexadecimal text without a prefix: 0x2A becomes "2A".
    EXPECT_EQ(Text(Find(chain, 5)), u"2A");
    // A 2D point is stored in a three-number value, with z set to 0.
    EXPECT_EQ(Find(chain, 10)->value.point[2], 0.0);
    api->RelRbW(chain);
}

TEST_F(ObjectChainsTest, ReadCursorStepsPushesBackAndStopsAtTheEnd) {
    // A plain 0 ends the argument list, so group 0 is given as 5020 and appears in the chain as
    // code 0. The temporary vector is gone after this statement, yet the point is read later, so
    // the list has to copy the numbers.
    kvt_resbufW* chain = api->BuildListW(5020, u"LINE", 8, u"0", 10, std::vector<double>{1, 2, 3}.data(), 0);
    OdSmartPtr<CFxBagFilerImpl> filer = Filer(chain);
    EXPECT_EQ(filer->nextItem(), 0);
    EXPECT_EQ(filer->nextItem(), 8);
    EXPECT_EQ(filer->rdString(), OdString("0"));
    EXPECT_EQ(filer->nextItem(), 10);
    EXPECT_EQ(filer->rdPoint3d(), OdGePoint3d(1, 2, 3));
    // Pushing back makes the next step answer the same group again, here 10.
    filer->pushBackItem();
    EXPECT_EQ(filer->nextItem(), 10);
    // The end answers -9999, and stepping again stays there instead of wrapping round or failing.
    EXPECT_EQ(filer->nextItem(), -9999);
    EXPECT_EQ(filer->nextItem(), -9999);
    EXPECT_TRUE(filer->atEOF());
    // A write after reading to the end joins the chain at its tail.
    filer->wrInt16(62, 1);
    EXPECT_EQ(Codes(chain), (std::vector<int>{0, 8, 10, 62}));
    filer->seek(0, 0);
    EXPECT_EQ(filer->nextItem(), 0);
    // Seeking from the end puts the cursor before the last buffer, not past it: the next step
    // answers 62.
    filer->seek(0, 2);
    EXPECT_EQ(filer->nextItem(), 62);
    api->RelRbW(chain);
    // An empty chain reads as being at the end.
    EXPECT_EQ(Filer()->nextItem(), -9999);
}

TEST_F(ObjectChainsTest, SubclassMarkerMatchesOnlyItsExactText) {
    kvt_resbufW* chain = api->BuildListW(100, u"AcDbEntity", 8, u"0", 0);
    OdSmartPtr<CFxBagFilerImpl> filer = Filer(chain);
    // A failed match must not move the cursor. After two misses, one differing just in case, the
    // next item is still the 100 marker.
    EXPECT_FALSE(filer->atSubclassData(OdString("ACDBENTITY")));
    EXPECT_FALSE(filer->atSubclassData(OdString("AcDbLine")));
    EXPECT_EQ(filer->nextItem(), 100);
    // A new filer on the same chain starts at its first buffer again.
    filer = Filer(chain);
    EXPECT_TRUE(filer->atSubclassData(OdString("AcDbEntity")));
    // A successful match consumes the marker, so reading goes on with the group behind it.
    EXPECT_EQ(filer->nextItem(), 8);
    EXPECT_TRUE(filer->atEndOfObject());
    api->RelRbW(chain);
}

TEST_F(ObjectChainsTest, LineChainLeavesOutDefaultsUnlessAskedAndIsCachedUntilTheLineChanges) {
    const OdDbObjectId id = AddLine();
    {
        OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
        line->setDatabaseDefaults(db.get());
        line->setEndPoint(OdGePoint3d(4, 5, 0));
    }
    // Changed objects drop their caches through the drawing library's extension.
    InitDbExtensions();
    // A destructor undoes the extension even when an ASSERT leaves the test early, so later tests
    // do not run with it installed.
    struct Uninit {
        ~Uninit() { UninitDbExtensions(); }
    } uninit;
    OdDbObjectPtr line = id.openObject();
    kvt_resbufW* chain = ObjectToResbufChain(line, api.get());
    // Groups at their default value, such as colour 62 or linetype 6, are left out here; the call
    // with defaults below adds eight codes, each at its place in the sequence.
    EXPECT_EQ(Codes(chain), (std::vector<int>{0, 5, 330, 100, 8, 100, 10, 11}));
    EXPECT_EQ(Text(chain), u"LINE");
    EXPECT_EQ(Text(Find(chain, 8)), u"0");
    EXPECT_EQ(Find(chain, 11)->value.point[1], 5.0);
    kvt_resbufW* full = ObjectToResbufChainWithDefaults(line, api.get());
    EXPECT_EQ(Codes(full),
              (std::vector<int>{0, 5, 330, 100, 67, 8, 62, 6, 48, 370, 60, 100, 10, 11, 39, 210}));
    EXPECT_EQ(Text(Find(full, 6)), u"BYLAYER");
    // 256 is the colour number that means "by layer".
    EXPECT_EQ(Find(full, 62)->value.shortValue, 256);
    api->RelRbW(chain);
    api->RelRbW(full);
    // The cache object outlives the change made below; what the change drops is the chain it
    // holds. That is why the same pointer is asked again afterwards.
    CFxKVTCache* cache = CFxObjectCache::Get(id)->GetKVTCache();
    kvt_resbufW* cached = cache->GetEntget();
    ASSERT_NE(cached, nullptr);
    api->RelRbW(cached);
    // The read-open line has to be closed first, as it cannot be opened for write while this
    // pointer holds it.
    line.release();
    OdDbLine::cast(id.openObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(7, 0, 0));
    EXPECT_EQ(cache->GetEntget(), nullptr);
    chain = ObjectIdToResbufChain(id, api.get(), false);
    EXPECT_EQ(Find(chain, 10)->value.point[0], 7.0);
    api->RelRbW(chain);
}

TEST_F(ObjectChainsTest, BinaryChunksAreLeftOutAndExtendedDataFollowsPerApplication) {
    RegisterApp("APPA");
    RegisterApp("APPB");
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    OdResBufPtr data = OdResBuf::newRb(1, OdString("before"));
    OdResBufPtr chunk = OdResBuf::newRb(310);
    OdBinaryData bytes;
    bytes.append(7);
    chunk->setBinaryChunk(bytes);
    // The binary chunk sits between groups 1 and 2, so leaving it out must join its neighbours
    // without cutting off what follows.
    data->setNext(chunk);
    chunk->setNext(OdResBuf::newRb(2, OdString("after")));
    record->setFromRbChain(data);
    const OdDbObjectId id = db->addOdDbObject(record);
    // APPB is set before APPA, yet the chain is expected to list APPA first: the order of these
    // calls does not decide the order of the sections.
    record->setXData(AppData("APPB", "b"));
    record->setXData(AppData("APPA", "a"));
    // Closes the record so that the conversion below can open it by its id.
    record.release();
    kvt_resbufW* chain = ObjectIdToResbufChain(id, api.get(), false);
    std::vector<int> codes = Codes(chain);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 310), 0);
    const auto before = std::find(codes.begin(), codes.end(), 1);
    ASSERT_NE(before, codes.end());
    EXPECT_EQ(*(before + 1), 2);
    EXPECT_EQ(Sections(chain), (std::vector<std::u16string>{u"APPA", u"a", u"APPB", u"b"}));
    api->RelRbW(chain);
}

TEST_F(ObjectChainsTest, ChainWithoutMarkersIsReadFlatWithSplitPointsAndGivenBackAsItCame) {
    OdDbObjectPtr circle = AddCircle().openObject(OdDb::kForWrite);
    const double center[3] = {1, 2, 3};
    // No 100 markers, and the radius comes before the centre: in a flat chain the groups are found
    // whatever their order.
    kvt_resbufW* chain = api->BuildListW(5020, u"CIRCLE", 40, 2.0, 10, center, 8, u"NEWLAYER", 0);
    ResbufChainToObject(circle, chain, false, api.get());
    OdDbCirclePtr read = OdDbCircle::cast(circle);
    EXPECT_EQ(read->center(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(read->radius(), 2.0);
    EXPECT_EQ(read->layer(), OdString("NEWLAYER")); // a missing layer is made
    // Whatever the reading does to the chain has to be undone before it returns: the caller sees
    // the same four codes, with the point still one group 10.
    EXPECT_EQ(Codes(chain), (std::vector<int>{0, 40, 10, 8}));
    api->RelRbW(chain);
}

TEST_F(ObjectChainsTest, XrecordChainWithoutMarkerGetsItsMarkerInFront) {
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    OdDbObjectId id = db->addOdDbObject(record);
    kvt_resbufW* chain = api->BuildListW(1, u"kept", 70, 5, 0);
    ResbufChainToObject(record, chain, false, api.get());
    OdResBufPtr data = record->rbChain();
    ASSERT_TRUE(data);
    // The record's data begins with the first given group; a marker used for reading does not
    // become part of it.
    EXPECT_EQ(data->getString(), OdString("kept"));
    ASSERT_TRUE(data->next());
    EXPECT_EQ(data->next()->getInt16(), 5);
    // The caller's pointer still leads to the first buffer, with no marker left in the list.
    EXPECT_EQ(Codes(chain), (std::vector<int>{1, 70}));
    api->RelRbW(chain);
    (void)id;
}

TEST_F(ObjectChainsTest, RefusedChainsLeaveTheObjectAsItWas) {
    const OdDbObjectId id = AddLine();
    OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
    // Differs from the line's start at the origin, so a point applied before the refusal would
    // show. In the last case the point precedes the faulty extended data, which makes that order
    // matter.
    const double start[3] = {9, 9, 9};
    struct Case {
        const char* name;
        kvt_resbufW* chain;
        OdResult error;
    } cases[] = {
        {"wrong marker", api->BuildListW(5020, u"LINE", 100, u"AcDbEntity", 100, u"AcDbCircle", 10, start, 0),
         eBadDxfSequence},
        {"missing marker", api->BuildListW(5020, u"LINE", 100, u"AcDbEntity", 10, start, 0), eBadDxfSequence},
        {"unregistered application",
         api->BuildListW(5020, u"LINE", 10, start, -3, 1001, u"NOSUCHAPP", 1000, u"x", 0), eInvalidRegApp},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal arrives as a thrown OdError, not as an answer; coming back normally is the
        // failure here.
        try {
            ResbufChainToObject(line, c.chain, false, api.get());
            ADD_FAILURE() << "taken";
        } catch (const OdError& error) {
            EXPECT_EQ(error.code(), c.error);
        }
        EXPECT_EQ(OdDbLine::cast(line)->startPoint(), OdGePoint3d(0, 0, 0));
        api->RelRbW(c.chain);
    }
}

TEST_F(ObjectChainsTest, MergeKeepsTheApplicationsTheChainDoesNotName) {
    RegisterApp("A");
    RegisterApp("B");
    const OdDbObjectId id = AddLine();
    OdDbObjectPtr line = id.openObject(OdDb::kForWrite);
    line->setXData(AppData("A", "old a"));
    // Stored under "b" while the chain says "B": names are matched without regard to case, so the
    // old text must not come back as a second section.
    line->setXData(AppData("b", "old b"));
    kvt_resbufW* chain = api->BuildListW(5020, u"LINE", -3, 1001, u"B", 1000, u"new b", 0);
    MergeXdata(line, chain, api.get());
    // The chain's own sections stay in front and the object's remaining ones are added behind
    // them.
    EXPECT_EQ(Sections(chain), (std::vector<std::u16string>{u"B", u"new b", u"A", u"old a"}));
    api->RelRbW(chain);
    // Without extended data in the chain, all of the object's follow a new -3 buffer.
    chain = api->BuildListW(5020, u"LINE", 0);
    MergeXdata(line, chain, api.get());
    // The first merge changed the chain and not the object, so both applications are still there
    // to be added, as two pairs of 1001 and 1000.
    EXPECT_EQ(Codes(chain), (std::vector<int>{0, -3, 1001, 1000, 1001, 1000}));
    api->RelRbW(chain);
}

TEST_F(ObjectChainsTest, EveryKindOfObjectComesBackUnchangedFromItsChain) {
    RegisterApp("PROBE");
    const double a[3] = {1, 2, 0};
    const double b[3] = {5, 6, 0};
    struct Case {
        const char16_t* dxfName;
        kvt_resbufW* groups;
    } cases[] = {
        {u"LINE", api->BuildListW(5020, u"LINE", 10, a, 11, b, 62, 3, -3, 1001, u"PROBE", 1000, u"x", 0)},
        {u"CIRCLE", api->BuildListW(5020, u"CIRCLE", 10, a, 40, 2.5, 0)},
        {u"ARC", api->BuildListW(5020, u"ARC", 10, a, 40, 2.5, 50, 0.5, 51, 1.5, 0)},
        {u"POINT", api->BuildListW(5020, u"POINT", 10, a, 0)},
        {u"TEXT", api->BuildListW(5020, u"TEXT", 10, a, 40, 1.5, 1, u"words", 0)},
        {u"XRECORD", api->BuildListW(5020, u"XRECORD", 1, u"data", 40, 3.5, 0)},
        {u"ELLIPSE", api->BuildListW(5020, u"ELLIPSE", 10, a, 11, b, 40, 0.5, 0)},
        {u"RAY", api->BuildListW(5020, u"RAY", 10, a, 11, b, 0)},
        {u"XLINE", api->BuildListW(5020, u"XLINE", 10, a, 11, b, 0)},
        {u"LWPOLYLINE", api->BuildListW(5020, u"LWPOLYLINE", 90, 2, 10, a, 10, b, 0)},
        {u"MTEXT", api->BuildListW(5020, u"MTEXT", 10, a, 40, 2.0, 1, u"paragraph", 0)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(CFxString(c.dxfName).ansi_str()));
        CFxEntityMaker& maker = api->GetEntityMaker();
        OdDbObjectPtr made;
        OdDbObjectId id;
        ASSERT_EQ(maker.AddObject(c.groups, db->getModelSpaceId(), made, id), 5100);
        kvt_resbufW* first = ObjectToResbufChain(made, api.get());
        OdDbObjectPtr twin;
        OdDbObjectId twinId;
        // A second object from the same groups, so the chain of the first can be applied to an
        // object of the same kind. The groups must therefore live until both are made.
        ASSERT_EQ(maker.AddObject(c.groups, db->getModelSpaceId(), twin, twinId), 5100);
        ASSERT_EQ(ModifyObjectFromChain(first, twin, false, api.get()), 5100);
        kvt_resbufW* second = ObjectToResbufChain(twin, api.get());
        // Alike but for the handle.
        EXPECT_EQ(Codes(first), Codes(second));
        for (const kvt_resbufW *x = first, *y = second; x && y; x = x->next, y = y->next) {
            const int kind = FxRestypeValueType(x->restype);
            // The handle belongs to one object, so the twin's differs by nature; values of kind
            // 5006 are passed over too.
            if (x->restype == 5 || kind == 5006)
                continue;
            // Strings are compared by their text because each chain has its own pointers. Other
            // values are compared byte for byte, so bytes a kind does not use must match as well.
            if (kind == 5005)
                EXPECT_EQ(Text(x), Text(y)) << x->restype;
            else
                EXPECT_EQ(std::memcmp(&x->value, &y->value, sizeof x->value), 0) << x->restype;
        }
        api->RelRbW(first);
        api->RelRbW(second);
        api->RelRbW(c.groups);
    }
}

} // namespace
