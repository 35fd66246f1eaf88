// The table functions: stepping, searching, modifying and making records through their data
// chains, current records, renaming, erasing and the purge test; and the chains of each record
// kind.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTableRecord.h"
#include "OdDbXrecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// Exercises the table calls on a drawing bound to the wrapper: walking, searching, making,
// modifying, renaming, purging and erasing records. Most tests put records in place directly
// through AddRecord, run one API call and then compare either the returned chain or the database
// object. Returned chains pass through Take, which copies them into a Chain and releases them, and
// chains built for making records pass through Make, which keeps the error number before
// releasing. The wrapper remembers where a walk stands between calls, so a test that needs a known
// start passes rewind 1 first.
class TableFunctionsTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // The class registry outlives a single test, so the class is registered only when no
        // earlier test has done it.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        api->AttachDocument(document.get());
    }

    // The chain is released; the groups' codes in order.
    struct Chain {
        std::vector<int> codes;
        std::vector<kvt_resbufW> groups;
        // Tells a null result from a chain that was returned; codes alone would be empty for both
        // a null and an unfilled Chain.
        bool null = true;
        // nth counts matching groups from zero and goes down only on a match, because && skips the
        // decrement for other codes. With 49-groups of 0.5 and -0.25, Find(49, 1) passes the first
        // and returns the second. The pointer leads into groups and is good only while this Chain
        // lives.
        const kvt_resbufW* Find(int code, int nth = 0) const {
            for (const kvt_resbufW& rb : groups)
                if (rb.restype == code && nth-- == 0)
                    return &rb;
            return nullptr;
        }
        std::u16string Text(int code) const {
            const kvt_resbufW* rb = Find(code);
            return rb && rb->value.string ? std::u16string(rb->value.string) : std::u16string(u"<none>");
        }
        // Owns the characters that the string pointers in groups lead to. Moving a Chain keeps
        // them valid, but a copy's groups would still point into the Chain it was copied from.
        std::vector<std::u16string> texts;
    };
    // Takes over the chain: the caller must not use or release it afterwards. A null chain gives a
    // result with null set and no groups.
    Chain Take(kvt_resbufW* chain) {
        Chain result;
        result.null = chain == nullptr;
        // Short strings keep their characters inside the string object itself, so a reallocation
        // would leave the pointers stored in groups dangling. The reserve prevents that for up to
        // 256 texts in one chain.
        result.texts.reserve(256);
        for (kvt_resbufW* rb = chain; rb; rb = rb->next) {
            result.codes.push_back(rb->restype);
            kvt_resbufW copy = *rb;
            // The next node is about to be released, so the copy must not keep a link to it.
            copy.next = nullptr;
            // The value is a union: only for a code whose value type is 5005 does the string
            // member hold a pointer that may be followed.
            if (api->RestypeValueType(rb->restype) == 5005 && rb->value.string) {
                result.texts.emplace_back(rb->value.string);
                copy.value.string = result.texts.back().data();
            }
            result.groups.push_back(copy);
        }
        // Only now, with the last text copied, can the chain and its strings go.
        api->RelRbW(chain);
        return result;
    }
    // With rewind 0 the walk goes on from the remembered position; with 1 it starts again at the
    // first record.
    Chain Next(const char16_t* table, int rewind = 0) { return Take(api->TblNextW(table, rewind)); }
    Chain Search(const char16_t* table, const char16_t* name, int setNext = 0) {
        return Take(api->TblSearchW(table, name, setNext));
    }
    // The error number as the call left it: releasing the chain clears it.
    int Make(kvt_resbufW* chain) {
        const int status = api->TblMakeW(chain);
        errorNumber = db->getERRNO();
        api->RelRbW(chain);
        return status;
    }
    // Goes straight to the database, so a test of one API call does not depend on another to set
    // up its records. The name is set before the add because the table files the record under it.
    template <class Record> OdDbObjectId AddRecord(const OdDbObjectId& table, const char* name) {
        OdSmartPtr<Record> record = Record::createObject();
        record->setName(OdString(name));
        return OdDbSymbolTable::cast(table.openObject(OdDb::kForWrite))->add(record);
    }
    // Gives a null id when no such record exists or when it has been erased, which is how the
    // tests check for removal.
    OdDbObjectId LayerNamed(const char* name) {
        return OdDbSymbolTable::cast(db->getLayerTableId().openObject())->getAt(OdString(name));
    }
    // Answers for the last Make call, not for the present state of the database, whose number has
    // been cleared since.
    short Errno() { return errorNumber; }
    short errorNumber = 0;
};

TEST_F(TableFunctionsTest, LayerWalkEndsInNullAndStaysThere) {
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "WALLS");
    Chain first = Next(u"LAYER", 1);
    // The groups are the record kind, name, flags, colour and line type, in the order in which the
    // chain is built.
    EXPECT_EQ(first.codes, (std::vector<int>{0, 2, 70, 62, 6}));
    EXPECT_EQ(first.Text(0), u"LAYER");
    EXPECT_EQ(first.Text(2), u"0");
    EXPECT_EQ(first.Find(62)->value.shortValue, 7);
    EXPECT_EQ(first.Text(6), u"Continuous");
    // Lower case finds the same table.
    EXPECT_EQ(Next(u"layer").Text(2), u"WALLS");
    EXPECT_TRUE(Next(u"LAYER").null);
    // Asked a second time because the end must hold: the walk does not wrap round to "0" until a
    // rewind asks for it.
    EXPECT_TRUE(Next(u"LAYER").null);
    EXPECT_EQ(Next(u"LAYER", 1).Text(2), u"0");
}

TEST_F(TableFunctionsTest, BlockWalkNeverYieldsLayoutBlocks) {
    AddRecord<OdDbBlockTableRecord>(db->getBlockTableId(), "DOOR");
    std::vector<std::u16string> names;
    // Rewinds once and then steps on until null. The drawing's own layout blocks are in the same
    // table, yet DOOR is the only name collected.
    for (Chain c = Next(u"BLOCK", 1); !c.null; c = Next(u"BLOCK"))
        names.push_back(c.Text(2));
    EXPECT_EQ(names, std::vector<std::u16string>{u"DOOR"});
}

TEST_F(TableFunctionsTest, SearchWithSetNextMovesTheWalkAndWithoutLeavesIt) {
    AddRecord<OdDbLinetypeTableRecord>(db->getLinetypeTableId(), "DASHED");
    // Set-next puts the walk on the record found, so the step after it returns the one that
    // follows, Continuous.
    EXPECT_EQ(Search(u"LTYPE", u"ByLayer", 1).Text(2), u"ByLayer");
    EXPECT_EQ(Next(u"LTYPE").Text(2), u"Continuous");
    // A search of another table without set-next keeps this walk where it is.
    EXPECT_FALSE(Search(u"LAYER", u"0").null);
    EXPECT_EQ(Next(u"LTYPE").Text(2), u"DASHED");
    EXPECT_TRUE(Search(u"LTYPE", u"NOSUCH").null);
    EXPECT_TRUE(Search(u"NOSUCHTABLE", u"0").null);
    // A dictionary is not restarted implicitly.
    EXPECT_TRUE(Next(u"APPDATA").null);
}

TEST_F(TableFunctionsTest, ObjectNameOfARecord) {
    // An object name takes two 64-bit values; GetObjectId turns the pair back into a database id.
    int64_t name[2] = {0, 0};
    ASSERT_EQ(api->TblObjNameW(u"layer", u"0", name), 5100);
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    EXPECT_EQ(id, LayerNamed("0"));
    EXPECT_EQ(api->TblObjNameW(u"LAYER", u"NOSUCH", name), -5001);
    EXPECT_EQ(api->TblObjNameW(u"NOSUCH", u"0", name), -5001);
}

TEST_F(TableFunctionsTest, MakeLayerOnceThenErrno77AndBadNames) {
    // A bare 0 ends the argument list, so the record kind cannot be given under code 0 and goes in
    // as 5020 instead.
    ASSERT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, u"WALLS", 70, 0, 62, 1, 6, u"Continuous", 0)), 5100);
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(LayerNamed("WALLS").openObject());
    ASSERT_FALSE(walls.isNull());
    EXPECT_EQ(walls->colorIndex(), 1);
    EXPECT_EQ(walls->linetypeObjectId(), db->getLinetypeContinuousId());
    walls.release();
    // Names are compared without regard to case, so "walls" collides with WALLS. The error number
    // 77 marks the duplicate.
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, u"walls", 70, 0, 62, 1, 0)), -5001);
    EXPECT_EQ(Errno(), 77);
    // Blocks are not made through this call. The error number stays 0, which keeps this refusal
    // apart from a duplicate name.
    EXPECT_EQ(Make(api->BuildListW(5020, u"block", 2, u"B", 0)), -5001);
    EXPECT_EQ(Errno(), 0);
    // Both sides of the length limit: 255 characters are accepted and 256 are rejected as a bad
    // name with 5019.
    const std::u16string longest(255, u'L'), tooLong(256, u'L');
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, tooLong.c_str(), 0)), 5019);
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, u"A<B", 0)), 5019);
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, longest.c_str(), 0)), 5100);
    // Missing groups: the lookup's status; no drawing: -5001.
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 0)), -5001);
    EXPECT_EQ(Make(api->BuildListW(2, u"X", 0)), -5001);
}

TEST_F(TableFunctionsTest, RecordTheChainCannotFillIsErasedAgain) {
    // Extended data of an application the drawing does not know: the chain does not apply.
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, u"BAD", -3, 1001, u"NOSUCHAPP", 1000, u"x", 0)), -5001);
    EXPECT_EQ(Errno(), 33);
    EXPECT_TRUE(LayerNamed("BAD").isNull());
    // The name is free again.
    EXPECT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, u"BAD", 0)), 5100);
}

TEST_F(TableFunctionsTest, AppDataRecordsAreXrecordsUnderTheirName) {
    ASSERT_EQ(Make(api->BuildListW(5020, u"APPDATA", 2, u"SETTINGS", 1, u"hello", 70, 5, 0)), 5100);
    Chain c = Next(u"APPDATA", 1);
    ASSERT_FALSE(c.null);
    // Unlike a symbol table record, whose chain opens with group 0, this one opens with -1, the
    // object's name.
    EXPECT_EQ(c.codes.front(), -1);
    EXPECT_EQ(c.Text(1), u"hello");
    // In application data group 70 is an ordinary value and comes back as stored, with no flags
    // mixed in.
    EXPECT_EQ(c.Find(70)->value.shortValue, 5);
    // Renaming renames the key.
    EXPECT_EQ(api->TblRenameW(u"APPDATA", u"SETTINGS", u"OPTIONS"), 5100);
    EXPECT_TRUE(Search(u"APPDATA", u"SETTINGS").null);
    EXPECT_FALSE(Search(u"APPDATA", u"OPTIONS").null);
}

TEST_F(TableFunctionsTest, ChainFromAStepGoesBackThroughTblMod) {
    ASSERT_EQ(Make(api->BuildListW(5020, u"LAYER", 2, u"WALLS", 70, 0, 62, 1, 6, u"Continuous", 0)), 5100);
    // The chain is kept as returned and not run through Search, because it is edited in place and
    // handed back; it therefore has to be released by hand.
    kvt_resbufW* chain = api->TblSearchW(u"LAYER", u"WALLS", 0);
    ASSERT_TRUE(chain);
    kvt_resbufW* color = nullptr;
    ASSERT_EQ(CFxAPI::GetResBuf(chain, 62, color), 5100);
    color->value.shortValue = -3; // colour 3, switched off
    EXPECT_EQ(api->TblModW(chain), 5100);
    api->RelRbW(chain);
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(LayerNamed("WALLS").openObject());
    EXPECT_EQ(walls->colorIndex(), 3);
    EXPECT_TRUE(walls->isOff());
    // The line type was in the chain but not changed, so it must survive the round trip.
    EXPECT_EQ(walls->linetypeObjectId(), db->getLinetypeContinuousId());
    walls.release();
    EXPECT_EQ(api->TblModW(nullptr), -5001);
}

TEST_F(TableFunctionsTest, SetCurrentLayerAndRefusedTables) {
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "WALLS");
    EXPECT_EQ(api->TblSetCurrentW(u"LAYER", u"WALLS"), 5100);
    EXPECT_EQ(db->getCLAYER(), LayerNamed("WALLS"));
    // The view really exists, so the refusal below is about the table and not about a missing
    // name.
    AddRecord<OdDbViewTableRecord>(db->getViewTableId(), "V1");
    EXPECT_EQ(api->TblSetCurrentW(u"VIEW", u"V1"), -5001);
    EXPECT_EQ(api->TblSetCurrentW(u"LAYER", u"NOSUCH"), -5001);
}

TEST_F(TableFunctionsTest, RenameGuardsIgnoreCaseAndCheckTheNewName) {
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "A");
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "B");
    // These tables refuse every rename, and the mixed spellings show that the guard does not
    // depend on case.
    for (const char16_t* table : {u"APPID", u"appid", u"VPORT", u"Layout", u"GROUP", u"group"})
        EXPECT_EQ(api->TblRenameW(table, u"ACAD", u"X"), -5001) << CFxString(table).ansi_str();
    // A name already in use gives -5001, while the forbidden character in the next call gives
    // 5019.
    EXPECT_EQ(api->TblRenameW(u"LAYER", u"A", u"B"), -5001);
    EXPECT_EQ(api->TblRenameW(u"LAYER", u"A", u"C|D"), 5019);
    // Changing only the case finds the record itself under the new name, and that must not count
    // as a duplicate.
    EXPECT_EQ(api->TblRenameW(u"LAYER", u"A", u"a"), 5100);
    EXPECT_EQ(api->TblRenameW(u"LAYER", u"a", u"C"), 5100);
    EXPECT_FALSE(LayerNamed("C").isNull());
}

TEST_F(TableFunctionsTest, EraseOnlyWhatNothingUses) {
    const OdDbObjectId used = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "USED");
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "FREE");
    OdDbLinePtr line = OdDbLine::cast(AddLine().openObject(OdDb::kForWrite));
    // This reference is the only difference between USED and FREE.
    line->setLayer(used);
    line.release();
    // Here 5100 means that the record is in use and 5000 that nothing refers to it; -5001 is left
    // for tables the check does not handle.
    EXPECT_EQ(api->TblPurgeCheckW(u"LAYER", u"USED"), 5100);
    EXPECT_EQ(api->TblPurgeCheckW(u"LAYER", u"FREE"), 5000);
    EXPECT_EQ(api->TblPurgeCheckW(u"appid", u"ACAD"), -5001);
    EXPECT_EQ(api->TblDelW(u"LAYER", u"USED"), -5001);
    EXPECT_FALSE(LayerNamed("USED").isNull());
    EXPECT_EQ(api->TblDelW(u"layer", u"FREE"), 5100);
    EXPECT_TRUE(LayerNamed("FREE").isNull());
    EXPECT_EQ(api->TblDelW(u"Layout", u"Layout1"), -5001);
}

TEST_F(TableFunctionsTest, StubAndNameTest) {
    // Fails even for a table that exists, so the answer does not depend on the name.
    EXPECT_EQ(api->TblStubW(u"LAYER", 1), -5001);
    EXPECT_EQ(api->TblStubW(nullptr, 0), -5001);
    EXPECT_EQ(api->IsValidNameW(u"DOOR", 0), 5100);
    EXPECT_EQ(api->IsValidNameW(u"DO*OR", 0), -5001);
    EXPECT_EQ(api->IsValidNameW(u"", 1), -5001);
    // The name is a good one, so it is the second argument that is refused: 0 and 1 are accepted,
    // 2 is not.
    EXPECT_EQ(api->IsValidNameW(u"DOOR", 2), -5001);
    EXPECT_EQ(api->IsValidNameA("DOOR", 1), 5100);
}

TEST_F(TableFunctionsTest, AnsiTwinsConvertChainsBothWays) {
    kvt_resbufA* chain = api->TblSearchA("LAYER", "0", 0);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->restype, 0);
    EXPECT_STREQ(chain->value.string, "LAYER");
    api->RelRbA(chain);
    EXPECT_EQ(api->TblNextA("NOSUCH", 1), nullptr);
    // A chain built by an ANSI call is made of ANSI records and must go back through RelRbA, not
    // its wide twin.
    kvt_resbufA* made = api->BuildListA(5020, "LAYER", 2, "ANSI", 62, 4, 0);
    EXPECT_EQ(api->TblMakeA(made), 5100);
    api->RelRbA(made);
    EXPECT_FALSE(LayerNamed("ANSI").isNull());
}

TEST_F(TableFunctionsTest, WithoutADrawingEverythingFails) {
    CKVTWrapper unbound;
    // Calls that return a chain report failure as null, the others as -5001.
    EXPECT_EQ(unbound.TblNextW(u"LAYER", 1), nullptr);
    EXPECT_EQ(unbound.TblSearchW(u"LAYER", u"0", 0), nullptr);
    EXPECT_EQ(unbound.TblPurgeCheckW(u"LAYER", u"0"), -5001);
    EXPECT_EQ(unbound.TblSetCurrentW(u"LAYER", u"0"), -5001);
}

// One row per record kind: the record is set up, found by a search and its chain checked.
TEST_F(TableFunctionsTest, ChainsOfEachRecordKind) {
    struct Case {
        const char* name;
        const char16_t* table;
        const char16_t* record;
        // Left empty for records a new drawing already has, such as Standard or Layout1; the loop
        // below then skips it.
        std::function<void()> setUp;
        std::function<void(const Chain&)> check;
    };
    // Adds the record to the table before filling it, so that entities are appended to a block
    // that already belongs to the database.
    auto block = [this](const char* name, std::function<void(OdDbBlockTableRecord*)> fill) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(OdString(name));
        const OdDbObjectId id =
            OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(record);
        fill(record.get());
        return id;
    };
    const Case cases[] = {
        {"anonymous block with attributes", u"BLOCK", u"*U1",
         [&] {
             block("*U1", [](OdDbBlockTableRecord* b) {
                 b->appendOdDbEntity(OdDbAttributeDefinition::createObject());
             });
         },
         [](const Chain& c) {
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 70, 10, -2}));
             // The flags add up: 1 for an anonymous block and 2 for one with attribute definitions
             // make 3.
             EXPECT_EQ(c.Find(70)->value.shortValue, 3);
             EXPECT_NE(c.Find(-2)->value.name[1], 0);
         }},
        {"external reference with description", u"BLOCK", u"XREF",
         [&] {
             block("XREF", [](OdDbBlockTableRecord* b) {
                 b->setPathName(OdString("/drawings/site.dxf"));
                 b->setComments(OdString("site plan"));
             });
         },
         [](const Chain& c) {
             // Group 4 is there because of the comments and group 1 because of the path; the block
             // in the row above has neither.
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 70, 4, 10, 1, -2}));
             // Masked, since only the external reference bit is of interest here.
             EXPECT_EQ(c.Find(70)->value.shortValue & 4, 4);
             EXPECT_EQ(c.Text(1), u"/drawings/site.dxf");
             EXPECT_EQ(c.Text(4), u"site plan");
             // An empty block's walk starts at its end object.
             OdDbObjectId end;
             CFxAPI::GetObjectId(c.Find(-2)->value.name, end);
             EXPECT_TRUE(OdDbBlockEnd::cast(end.openObject()));
         }},
        {"layer off, frozen and locked", u"LAYER", u"OFF",
         [this] {
             OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(
                 AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "OFF").openObject(OdDb::kForWrite));
             layer->setColorIndex(1);
             layer->setIsOff(true);
             layer->setIsFrozen(true);
             layer->setIsLocked(true);
         },
         [](const Chain& c) {
             // A layer that is off carries its colour negated, so colour 1 becomes -1.
             EXPECT_EQ(c.Find(62)->value.shortValue, -1);
             // Frozen adds 1 and locked adds 4. Off adds nothing here, as the sign of group 62
             // already tells it.
             EXPECT_EQ(c.Find(70)->value.shortValue, 5);
         }},
        {"line type with four dashes", u"LTYPE", u"DASHDOT",
         [this] {
             OdDbLinetypeTableRecordPtr type = OdDbLinetypeTableRecord::cast(
                 AddRecord<OdDbLinetypeTableRecord>(db->getLinetypeTableId(), "DASHDOT")
                     .openObject(OdDb::kForWrite));
             type->setNumDashes(4);
             const double dashes[4] = {0.5, -0.25, 0.0, -0.25};
             for (int i = 0; i < 4; ++i)
                 type->setDashLengthAt(i, dashes[i]);
             // The sum of the dash lengths without their signs: 0.5 + 0.25 + 0.0 + 0.25 = 1.0.
             type->setPatternLength(1.0);
         },
         [](const Chain& c) {
             // Each dash adds one group 49 at the end of the chain, so four dashes give four.
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 70, 3, 72, 73, 40, 49, 49, 49, 49}));
             // 65 is the character code of "A", the alignment code of DXF line types.
             EXPECT_EQ(c.Find(72)->value.shortValue, 65);
             EXPECT_EQ(c.Find(73)->value.shortValue, 4);
             EXPECT_DOUBLE_EQ(c.Find(49, 1)->value.real, -0.25);
         }},
        {"line type without dashes", u"LTYPE", u"Continuous", nullptr,
         [](const Chain& c) {
             EXPECT_EQ(c.Find(73)->value.shortValue, 0);
             EXPECT_EQ(c.Find(49), nullptr);
             EXPECT_EQ(c.Text(3), u"Solid line");
         }},
        {"text style", u"STYLE", u"Standard", nullptr,
         [](const Chain& c) {
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 70, 40, 41, 50, 71, 42, 3, 4}));
             EXPECT_EQ(c.Text(3), u"txt");
         }},
        {"UCS through CCS", u"CCS", u"TILTED",
         [this] {
             OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(
                 AddRecord<OdDbUCSTableRecord>(db->getUCSTableId(), "TILTED").openObject(OdDb::kForWrite));
             ucs->setOrigin(OdGePoint3d(1.0, 2.0, 3.0));
         },
         [](const Chain& c) {
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 10, 11, 12, 79, 146}));
             // CCS is only another name for the same table, and the chain still calls the record a
             // UCS.
             EXPECT_EQ(c.Text(0), u"UCS");
             EXPECT_DOUBLE_EQ(c.Find(10)->value.point[2], 3.0);
             EXPECT_EQ(c.Find(79)->value.shortValue, 0);
             EXPECT_DOUBLE_EQ(c.Find(146)->value.real, 0.0);
         }},
        {"view without UCS", u"VIEW", u"FRONT",
         [this] { AddRecord<OdDbViewTableRecord>(db->getViewTableId(), "FRONT"); },
         [](const Chain& c) {
             EXPECT_EQ(c.Find(340), nullptr);
             EXPECT_EQ(c.Find(72)->value.shortValue, 0);
             // Without a UCS the axis is written as zeros, whereas the viewport row below expects
             // the world X axis in the same group.
             EXPECT_DOUBLE_EQ(c.Find(111)->value.point[0], 0.0);
         }},
        {"view with UCS", u"VIEW", u"TOP",
         [this] {
             const OdDbObjectId ucs = AddRecord<OdDbUCSTableRecord>(db->getUCSTableId(), "U");
             OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(
                 AddRecord<OdDbViewTableRecord>(db->getViewTableId(), "TOP").openObject(OdDb::kForWrite));
             view->setIsUcsAssociatedToView(true);
             view->setUcsName(ucs);
         },
         [](const Chain& c) {
             EXPECT_EQ(c.Find(72)->value.shortValue, 1);
             ASSERT_NE(c.Find(340), nullptr);
             EXPECT_EQ(c.codes.back(), 146);
         }},
        {"viewport without UCS", u"VPORT", u"*ACTIVE", nullptr,
         [](const Chain& c) {
             EXPECT_EQ(c.codes.size(), 32u);
             EXPECT_DOUBLE_EQ(c.Find(110)->value.point[0], 0.0);
             // The world axes stand in when no UCS is set: X is (1, 0, 0) in group 111 and Y is
             // (0, 1, 0) in group 112.
             EXPECT_DOUBLE_EQ(c.Find(111)->value.point[0], 1.0);
             EXPECT_DOUBLE_EQ(c.Find(112)->value.point[1], 1.0);
             EXPECT_DOUBLE_EQ(c.Find(12)->value.point[0], 6.0);
         }},
        {"application", u"APPID", u"ACAD", nullptr,
         [](const Chain& c) {
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 70}));
         }},
        {"dimension style", u"DIMSTYLE", u"Standard", nullptr,
         [](const Chain& c) {
             EXPECT_EQ(c.codes.size(), 58u);
             EXPECT_EQ(c.codes[3], 3);
             EXPECT_EQ(c.Text(5), u"");
             EXPECT_DOUBLE_EQ(c.Find(40)->value.real, 1.0);
             EXPECT_NE(c.Find(340), nullptr);
             EXPECT_EQ(c.Find(287)->value.shortValue, 3);
             EXPECT_EQ(c.codes.back(), 288);
         }},
        {"group of three", u"GROUP", u"TRIO",
         [this] {
             OdDbGroupPtr group = OdDbGroup::createObject();
             // The group enters the dictionary before its members are appended, so it already
             // belongs to the database when it refers to them.
             OdDbDictionary::cast(db->getGroupDictionaryId().openObject(OdDb::kForWrite))
                 ->setAt(OdString("TRIO"), group);
             for (int i = 0; i < 3; ++i)
                 group->append(AddLine());
             group->setDescription(OdString("three lines"));
         },
         [](const Chain& c) {
             // Each member is one group 340, hence three at the end; the empty group in the next
             // row stops at 300.
             EXPECT_EQ(c.codes, (std::vector<int>{0, 2, 70, 3, 71, 300, 340, 340, 340}));
             EXPECT_EQ(c.Text(300), u"three lines");
         }},
        {"empty group", u"GROUP", u"NONE",
         [this] {
             OdDbDictionary::cast(db->getGroupDictionaryId().openObject(OdDb::kForWrite))
                 ->setAt(OdString("NONE"), OdDbGroup::createObject());
         },
         [](const Chain& c) { EXPECT_EQ(c.codes.back(), 300); }},
        {"layout", u"LAYOUT", u"Layout1", nullptr,
         [](const Chain& c) {
             ASSERT_FALSE(c.codes.empty());
             EXPECT_EQ(c.codes.front(), -1);
         }},
    };
    // The rows share one drawing and run in order, so a record added by one is still there for the
    // next and their names must not clash.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.setUp)
            row.setUp();
        const Chain chain = Search(row.table, row.record);
        // Stops the whole test, because the checks dereference what Find returns without testing
        // it.
        ASSERT_FALSE(chain.null);
        row.check(chain);
    }
}

} // namespace

namespace {

TEST_F(TableFunctionsTest, EntMakeOfARecordChainMakesTheRecordAndNamesIt) {
    kvt_resbufW* chain = api->BuildListW(5020, u"LAYER", 2, u"WALLS", 70, 0, 62, 1, 6, u"Continuous", 0);
    int64_t name[2] = {0, 0};
    EXPECT_EQ(api->EntMakeXW(chain, name), 5100);
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    EXPECT_EQ(id, LayerNamed("WALLS"));
    // The call leaves the chain intact, so the same one can be sent again; this time its name is
    // taken.
    EXPECT_EQ(api->EntMakeXW(chain, name), -5001);
    // Read before the release below, which would clear the number.
    EXPECT_EQ(db->getERRNO(), 77);
    api->RelRbW(chain);
}

// A viewport chain without subclass markers is read in the old flat form, its points split.
TEST_F(TableFunctionsTest, ViewportFromAFlatChain) {
    // Points are passed as three doubles even where the record keeps two: the centre (5, 6, 0) is
    // stored as (5, 6).
    const double center[3] = {5.0, 6.0, 0.0}, direction[3] = {0.0, 0.0, 2.0};
    ASSERT_EQ(Make(api->BuildListW(5020, u"VPORT", 2, u"SIDE", 12, center, 16, direction, 40, 3.0, 0)), 5100);
    OdDbViewportTableRecordPtr side = OdDbViewportTableRecord::cast(
        OdDbSymbolTable::cast(db->getViewportTableId().openObject())->getAt(OdString("SIDE")).openObject());
    ASSERT_FALSE(side.isNull());
    EXPECT_EQ(side->centerPoint(), OdGePoint2d(5.0, 6.0));
    EXPECT_DOUBLE_EQ(side->viewDirection().z, 2.0);
    EXPECT_DOUBLE_EQ(side->height(), 3.0);
}

} // namespace
