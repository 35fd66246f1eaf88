// Object selection through the document's user input: the selection request with its direct
// modes, the interactive loop with its keywords, undo and groups, area input, and the entity
// picks. Answers are queued tokens and picks; there is no view, so the pickbox is PICKBOX units.
#include "FxRequestTestFixture.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxView.h"
#include "FxHostVariableAccessors.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdEdCancel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fxinputtest;
typedef OdGePoint3d P;
// Status of a request that ended normally with an empty set. Direct modes that find nothing answer
// kRTERROR instead.
const int kRTNONE = 5000;
// Every selection keyword but SUbobject and Object.
const int kAllKeywords = 0x7F1FF;

// Adds the host application services to the printing services. The pointer isn't owned and stays
// null until SetUp fills it, which happens before the services are installed.
class HostServices : public PrintingServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxHostAppServicesImpl* host = nullptr;
};

// A selection set that records the remove flags it is given.
class RecordingSet : public CFxSelectionSetImplPrivate {
public:
    using CFxSelectionSetImplPrivate::CFxSelectionSetImplPrivate;
    // Records the value and then passes it on, so GetRemoveFlags still answers what was set last
    // while the vector keeps the whole sequence.
    void SetRemoveFlags(int flags) override {
        removeFlags.push_back(flags);
        CFxSelectionSetImplPrivate::SetRemoveFlags(flags);
    }
    std::vector<int> removeFlags;
};

// The request fixture's drawing with a main (pick-first) set and sets made on demand.
class SelectionDocument : public DrawingDocument {
public:
    using DrawingDocument::DrawingDocument;
    // Hands out the address of a member, so the main set lives exactly as long as the document.
    CFxSelectionSet* GetFxSelectionSet() override { return &main; }
    // Any nonzero flag counts as true. Nothing here keeps the pointer, so deleting the new set is
    // up to the caller.
    CFxSelectionSet* CreateSelectionSet(int flag, bool nested) override {
        auto* set = new CFxSelectionSetImplPrivate(this, flag != 0);
        set->SetNestedEntSelect(nested);
        return set;
    }
    CFxSelectionSetImplPrivate main{this, true};
};

// Gives a test a fresh drawing with three known entities and a set to select into. Tests queue
// their answers first, call Select, then compare the status, the ids in the set and the printed
// text.
class SelectionRequestTest : public ::testing::Test {
protected:
    // The order matters: the services need the host before they are installed, the document needs
    // the database, and the set needs the document.
    void SetUp() override {
        InstallHostVariableImpls();
        services.host = &host;
        SetFxSystemServices(&services);
        OdDbDatabasePtr made = drawingHost.createDatabase();
        // The static cast relies on DrawingHost creating its databases as CFxDatabaseImpl; nothing
        // checks this at run time.
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
        document = std::make_unique<SelectionDocument>(db.get());
        services.manager.documents = {document.get()};
        services.manager.active = document.get();
        set = std::make_unique<RecordingSet>(document.get(), false);
        // Lines A (0,0)-(10,0) and B (0,20)-(10,20), circle C at (30,0) radius 2.
        lineA = AddLine(P(0, 0, 0), P(10, 0, 0));
        lineB = AddLine(P(0, 20, 0), P(10, 20, 0));
        OdDbCirclePtr c = OdDbCircle::createObject();
        c->setCenter(P(30, 0, 0));
        c->setRadius(2);
        circle = Add(c);
        // Starting values for the tests; those that depend on another value set it themselves. A
        // PICKBOX of 3 units lets a pick at (5,0.5) reach line A, half a unit away.
        host.setPICKADD(1);
        host.setPICKFIRST(true);
        host.setPICKBOX(3);
    }
    // The set was built on the document, so it goes first. Both go while the services are still
    // installed.
    void TearDown() override {
        set.reset();
        document.reset();
        SetFxSystemServices(nullptr);
    }

    // Without a target record the entity goes into model space. The nested pick test passes a
    // block record instead, to build the contents of a block.
    OdDbObjectId Add(OdDbEntity* entity, OdDbObjectId into = OdDbObjectId()) {
        entity->setDatabaseDefaults(db);
        if (into.isNull())
            into = db->getModelSpaceId();
        // The opened record is a temporary and is closed at the end of this statement, so the next
        // call can open the same record for writing again.
        return OdDbBlockTableRecord::cast(into.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    }
    OdDbObjectId AddLine(const P& a, const P& b, OdDbObjectId into = OdDbObjectId()) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        return Add(line, into);
    }
    // Queues a ready point rather than text, so no coordinates have to be parsed.
    void Pick(const P& point) { document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, point)); }
    void Cancel() { document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel)); }
    // Mode 1 is the interactive loop. The points array works both ways: direct modes read their
    // points from it, and the loop appends the corners given by the user.
    int Select(int mode = 1, int flags = kAllKeywords, OdArray<OdGePoint3d>* points = nullptr,
               int removeFlags = 0) {
        return io().GetSelectionSet(mode, set.get(), flags, CFxString(), CFxString(), nullptr, points, false,
                                    removeFlags, nullptr);
    }
    std::vector<OdDbObjectId> Ids() { return set->GetIdArray(); }
    CFxUserIOImpl& io() { return document->io; }
    std::string Text() { return io().GetInputText().toUtf8(); }
    // The search resumes one character after the last hit, so overlapping occurrences would count
    // too.
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the database goes before the services and hosts
    // declared above it.
    OdStaticRxObject<DrawingHost> drawingHost;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    HostServices services;
    CFxDatabaseImplPtr db;
    std::unique_ptr<SelectionDocument> document;
    std::unique_ptr<RecordingSet> set;
    OdDbObjectId lineA, lineB, circle;
};

TEST_F(SelectionRequestTest, PickfirstTakesTheMainSetAtOnceOrClearsIt) {
    // No answer is queued here: the main set's content is moved into the request's set, which ends
    // the request at once and leaves the main set empty.
    document->main.Append(lineB, false);
    EXPECT_EQ(Select(), kRTNORM) << "nothing was asked";
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineB});
    EXPECT_EQ(document->main.GetTotal(), 0u);

    set->Clear();
    // With PICKFIRST off the main set is discarded instead of used, so the request does ask and
    // needs the queued Enter.
    host.setPICKFIRST(false);
    document->main.Append(lineB, false);
    document->Queue({""});
    EXPECT_EQ(Select(), kRTNONE);
    EXPECT_EQ(document->main.GetTotal(), 0u) << "cleared first";
    EXPECT_TRUE(Ids().empty());
}

TEST_F(SelectionRequestTest, WindowThenTheCallersPromptAgainThenEnter) {
    // "xyz" is refused, W takes the two corners, and Enter ends the loop. The window from (-1,-1)
    // to (11,1) encloses line A, which runs from x 0 to x 10.
    document->Queue({"xyz", "W", "-1,-1", "11,1", ""});
    OdArray<OdGePoint3d> points;
    EXPECT_EQ(Select(1, kAllKeywords, &points), kRTNORM);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineA});
    EXPECT_EQ(points.size(), 2u) << "both corners reach the caller";
    EXPECT_NE(services.printed.find("\nInvalid selection Specify a point or [Window/Last/"),
              std::string::npos)
        << services.printed;
    // The three prompts are the first one, the one after the refusal and the one after the
    // finished window.
    EXPECT_EQ(Count(services.printed, "Specify entities"), 3) << "asked again after the refused text";
    EXPECT_NE(services.printed.find("Specify first corner"), std::string::npos);
    EXPECT_NE(services.printed.find("1 found"), std::string::npos);
    EXPECT_EQ(io().GetInputObjectIds().size(), 1u);
}

// A caller silences the selection reports for exactly one request.
TEST_F(SelectionRequestTest, ReportsCanBeSilencedForOneRequest) {
    // The request switches the reports on again by itself, which the check after it and the "3
    // found" of the second run show.
    io().SetReservedFlag(false);
    document->Queue({"ALL", ""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(services.printed.find("found"), std::string::npos) << services.printed;
    EXPECT_TRUE(io().IsSelectionReportOn());
    set->Clear();
    document->Queue({"ALL", ""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_NE(services.printed.find("3 found"), std::string::npos);
}

TEST_F(SelectionRequestTest, UndoStepsBackThroughTheSelectionsThenSaysSo) {
    // P finds no previous set but still counts as a step. The three U therefore take back window
    // B, window A and the failed P, and none is left over to report that everything is undone.
    document->Queue({"P", "W", "-1,-1", "11,1", "W", "-1,19", "11,21", "U"});
    document->Queue({"U", "U", ""});
    EXPECT_EQ(Select(), kRTNONE);
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(Count(services.printed, "\nNo previous selection set."), 1);
    EXPECT_EQ(Count(services.printed, "All selections have been undone."), 0)
        << "the failed Previous was a step";

    set->Clear();
    services.printed.clear();
    // Two steps and three U: the third finds nothing to take back and prints the message. The loop
    // goes on, and the last window selects line B alone.
    document->Queue({"W", "-1,-1", "11,1", "W", "-1,19", "11,21", "U", "U", "U", "W", "-1,19", "11,21", ""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineB});
    EXPECT_EQ(Count(services.printed, "\nAll selections have been undone."), 1);
}

TEST_F(SelectionRequestTest, UndoRestoresTheSetAsBeforeTheStep) {
    // One U takes back the second window only, so line A from the first stays selected.
    document->Queue({"W", "-1,-1", "11,1", "W", "-1,19", "11,21", "U", ""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineA});
}

TEST_F(SelectionRequestTest, AllGivesTheRemoveFlagsBack) {
    set->SetRemoveFlags(0x40);
    // Drops the record of the call just made, so that index 0 is the request's own first call.
    set->removeFlags.clear();
    document->Queue({"ALL", ""});
    EXPECT_EQ(Select(1, kAllKeywords, nullptr, 0x21), kRTNORM);
    EXPECT_EQ(Ids().size(), 3u);
    const std::vector<int>& seen = set->removeFlags;
    // The four expected calls are the request's 0x21, ALL's 0x25 (0x21 with bit 4), 0x21 again,
    // and finally the set's own 0x40. The assertion also guards the indexing below.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], 0x21);
    EXPECT_EQ(seen[1], 0x25) << "ALL adds bit 4";
    EXPECT_EQ(seen[2], 0x21) << "and takes it away again";
    EXPECT_EQ(set->GetRemoveFlags(), 0x40) << "the request gives the set its own flags back";
}

TEST_F(SelectionRequestTest, SingleEndsAfterTheFirstWindow) {
    struct Row {
        const char* name;
        const char* second;
        int status;
        std::size_t found;
    };
    // The window ends at (11,1) and holds line A, or ends at (-0.5,-0.5) and holds nothing.
    for (const Row& row :
         {Row{"window with the line", "11,1", kRTNORM, 1}, Row{"empty window", "-0.5,-0.5", kRTNONE, 0}}) {
        set->Clear();
        // No closing Enter is queued: with SI the request ends after one window, even an empty
        // one.
        document->Queue({"SI", "W", "-1,-1", row.second});
        EXPECT_EQ(Select(), row.status) << row.name;
        EXPECT_EQ(Ids().size(), row.found) << row.name;
    }
}

// A caller keyword reaches the caller, also one that a selection keyword starts like, and one
// chosen in a clarification. SUbobject ends with an error.
TEST_F(SelectionRequestTest, KeywordsThatEndTheRequest) {
    struct Row {
        const char* name;
        const char* callerKeywords;
        int flags;
        std::vector<const char*> typed;
        int status;
        const char* text;
    };
    // "S" alone fits more than one keyword and leads to a clarification, which "SE" settles. The
    // last row adds bit 0x80000, which kAllKeywords leaves out, so that SU is accepted as a
    // keyword at all.
    const std::vector<Row> rows = {
        {"caller keyword", "Fancy", kAllKeywords, {"FA"}, kRTKWORD, "_Fancy"},
        {"named in full beside Window", "Win", kAllKeywords, {"Win"}, kRTKWORD, "_Win"},
        {"chosen in a clarification", "SEt", kAllKeywords, {"S", "SE"}, kRTKWORD, "_SEt"},
        {"subobject", "", kAllKeywords | 0x80000, {"SU"}, kRTERROR, ""},
    };
    for (const Row& row : rows) {
        CFxKeywordArray keywords;
        ParseKeywordList(CFxString(row.callerKeywords), keywords);
        // Set for each row, also with an empty list, so that the keywords of the row before don't
        // carry over.
        io().SetKeywords(0, keywords);
        for (const char* typed : row.typed)
            document->Queue({typed});
        EXPECT_EQ(Select(1, row.flags), row.status) << row.name;
        if (row.status == kRTKWORD) {
            EXPECT_EQ(Text(), row.text) << row.name;
        }
    }
}

// Escape clears the set. Object snaps, off for picks and windows, are on again afterwards.
// An entity name handed over (by LISP) at the interactive prompt enters the set, and the
// interactive selection goes on.
TEST_F(SelectionRequestTest, HandedOverNameJoinsAndTheInteractiveSelectionGoesOn) {
    // The item carries an object id instead of a point or text. The expected order below, circle
    // before line A, follows the order of the answers.
    OdResBufPtr name = OdResBuf::newRb(OdResBuf::kRtEntName);
    name->setObjectId(circle);
    document->Queue(name);
    Pick(P(5, 0, 0));
    document->Queue({""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids(), (std::vector<OdDbObjectId>{circle, lineA}));
}

TEST_F(SelectionRequestTest, EscapeClearsWhatWasSelected) {
    // Switched on beforehand, so the check at the end shows that the request gives the setting
    // back even when it is cancelled.
    io().EnableOsnapCalculation(true);
    Pick(P(5, 0, 0));
    // By now the pick has taken line A and the window line B, so the cancel has two entities to
    // clear.
    document->Queue({"W", "-1,19", "11,21"});
    Cancel();
    EXPECT_EQ(Select(), kRTCAN);
    EXPECT_TRUE(Ids().empty());
    EXPECT_TRUE(io().IsOsnapCalculationEnabled());
}

TEST_F(SelectionRequestTest, EGroupListsAddsAllAndAsksAgainForUnknownNames) {
    OdDbDictionaryPtr groups =
        OdDbDictionary::cast(db->getGroupDictionaryId(true).openObject(OdDb::kForWrite));
    ASSERT_FALSE(groups.isNull());
    // "beta" is stored before "alpha", so a listing in order of creation would fail the sorting
    // check.
    for (auto [name, id] : {std::pair<const char*, OdDbObjectId>{"beta", lineB}, {"alpha", lineA}}) {
        OdDbGroupPtr group = OdDbGroup::createObject();
        // The group goes into the dictionary first, which makes it an object of the database
        // before an entity id is appended to it.
        groups->setAt(OdString(name), group);
        group->append(id);
    }
    // Closes the dictionary, which is open for writing, before the request has to read it.
    groups.release();

    // "?" lists the groups and asks for a name again, "*" adds the members of both groups, and the
    // final Enter ends the selection.
    document->Queue({"EG", "?", "*", ""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids().size(), 2u);
    const std::size_t alpha = services.printed.find("\nalpha");
    ASSERT_NE(alpha, std::string::npos) << services.printed;
    EXPECT_LT(alpha, services.printed.find("\nbeta")) << "sorted by name";

    set->Clear();
    services.printed.clear();
    document->Queue({"EG", "nope", "beta", ""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineB});
    EXPECT_EQ(Count(services.printed, "\nInvalid EGroup name."), 1);
    EXPECT_EQ(Count(services.printed, "Specify EGroup name"), 2);

    // The set isn't cleared here: line B is still in it from the step before, which is why the
    // request ends with kRTNORM and not kRTNONE.
    document->Queue({"EG"});
    Cancel();
    document->Queue({""});
    EXPECT_EQ(Select(), kRTNORM) << "Escape at the name leaves only the dialogue";
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineB});
}

// The points are handed over in the array and nothing is queued, so a mode that started to ask
// would show up in the printed text.
TEST_F(SelectionRequestTest, DirectModesSelectWithoutAsking) {
    struct Row {
        const char* name;
        int mode;
        std::vector<P> points;
        int status;
        std::vector<int> expected; // 0 line A, 1 line B, 2 circle
    };
    // The rectangle from x 5 to x 12 cuts line A: a crossing takes it, a window doesn't. A surplus
    // point is refused even where the others would select something: the first two box points
    // enclose line A, yet the row expects kRTERROR.
    const std::vector<Row> rows = {
        {"crossing of two points", 3, {P(5, -1, 0), P(12, 1, 0)}, kRTNORM, {0}},
        {"window of two points", 9, {P(5, -1, 0), P(12, 1, 0)}, kRTERROR, {}},
        {"box of three points", 12, {P(-1, -1, 0), P(11, 1, 0), P(0, 0, 0)}, kRTERROR, {}},
        {"pick of one point", 14, {P(30, 2, 0)}, kRTNORM, {2}},
        {"pick of two points", 14, {P(30, 2, 0), P(5, 0, 0)}, kRTERROR, {}},
        {"fence", 6, {P(5, -1, 0), P(5, 21, 0)}, kRTNORM, {0, 1}},
        {"all", 11, {}, kRTNORM, {0, 1, 2}},
        {"nothing", 4, {}, kRTERROR, {}},
        {"unknown mode", 13, {}, kRTCAN, {}},
    };
    const OdDbObjectId all[] = {lineA, lineB, circle};
    for (const Row& row : rows) {
        set->Clear();
        services.printed.clear();
        OdArray<OdGePoint3d> points;
        for (const P& p : row.points)
            points.append(p);
        EXPECT_EQ(Select(row.mode, kAllKeywords, &points), row.status) << row.name;
        std::vector<OdDbObjectId> expected;
        for (int i : row.expected)
            expected.push_back(all[i]);
        // Compares the order as well as the members, so the expected indices must be listed in the
        // order in which the entities are found.
        EXPECT_EQ(Ids(), expected) << row.name;
        EXPECT_EQ(services.printed.find("Specify"), std::string::npos)
            << row.name << ": " << services.printed;
    }
}

TEST_F(SelectionRequestTest, OnePointStartsTheLoopWithItAsFirstCorner) {
    OdArray<OdGePoint3d> points;
    // Mode 9 with two points selects directly, but with one it enters the loop. Only the opposite
    // corner is asked for, and the second queued answer ends the loop.
    points.append(P(-1, -1, 0));
    document->Queue({"11,1", ""});
    EXPECT_EQ(Select(9, kAllKeywords, &points), kRTNORM);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineA});
    EXPECT_EQ(Count(services.printed, "Specify opposite corner"), 1) << services.printed;
}

// In AUto a pick on an object replaces the selection with PICKADD 0 and joins it with PICKADD 1;
// a pick in empty space is the first corner of a box, asked without a prompt.
TEST_F(SelectionRequestTest, AutoPicksReplaceOrJoinAndEmptySpaceStartsABox) {
    struct Row {
        const char* name;
        long pickAdd;
        std::size_t total;
    };
    // The first pick hits line A and the second the circle's edge at (30,2). The circle comes
    // last, so it is a member in both rows, and only the total tells replacing from joining.
    for (const Row& row : {Row{"PICKADD 0 replaces", 0, 1}, Row{"PICKADD 1 joins", 1, 2}}) {
        set->Clear();
        host.setPICKADD(row.pickAdd);
        Pick(P(5, 0, 0));
        Pick(P(30, 2, 0));
        document->Queue({""});
        EXPECT_EQ(Select(), kRTNORM) << row.name;
        EXPECT_EQ(Ids().size(), row.total) << row.name;
        EXPECT_EQ(set->IsMember(circle), true) << row.name;
    }

    set->Clear();
    services.printed.clear();
    // (-1,25) is about 5.1 units from the nearest end of line B, outside the 3-unit pickbox, so it
    // counts as empty space. The second corner lies to the right, at x 11, and the box encloses
    // the line.
    Pick(P(-1, 25, 0));
    Pick(P(11, 15, 0));
    document->Queue({""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineB}) << "a box to the right is a window";
    EXPECT_EQ(services.printed.find("opposite corner"), std::string::npos);
}

TEST_F(SelectionRequestTest, RemoveModeTakesPickedObjectsOut) {
    document->main.Clear();
    // ALL selects the three entities and R switches to removing, so the pick on line A takes it
    // out. The other two keep their order.
    document->Queue({"ALL", "R"});
    Pick(P(5, 0, 0));
    document->Queue({""});
    EXPECT_EQ(Select(), kRTNORM);
    EXPECT_EQ(Ids(), (std::vector<OdDbObjectId>{lineB, circle}));
    EXPECT_NE(services.printed.find("Remove entities"), std::string::npos);
}

TEST_F(SelectionRequestTest, PolygonsAndFencesWithUndo) {
    struct Row {
        const char* name;
        std::vector<const char*> typed;
        std::vector<int> expected; // 0 line A, 1 line B, 2 circle
        const char* asked;
    };
    // The empty string that closes a row ends the polygon or fence, not the request. In the CP row
    // the strip up to x 40 and between y -1 and 1 cuts the circle of radius 2 without enclosing
    // it, which is enough for a crossing.
    const std::vector<Row> rows = {
        {"window polygon of four points", {"WP", "-1,-1", "11,-1", "11,1", "-1,1", ""}, {0}, nullptr},
        {"undo after the third point",
         {"WP", "-1,-1", "11,-1", "50,50", "U", "11,1", "-1,1", ""},
         {0},
         nullptr},
        {"undone to empty asks for a start point",
         {"CP", "5,-1", "U", "-1,-1", "40,-1", "40,1", "-1,1", ""},
         {0, 2},
         "Specify polygon start point"},
        {"fence", {"F", "5,-1", "5,21", ""}, {0, 1}, "Specify next crossline point"},
        {"crossline", {"CR", "5,-1", "5,21", ""}, {0, 1}, "Specify crossline start point"},
    };
    const OdDbObjectId all[] = {lineA, lineB, circle};
    for (const Row& row : rows) {
        set->Clear();
        services.printed.clear();
        for (const char* typed : row.typed)
            document->Queue({typed});
        // This second Enter ends the selection loop itself.
        document->Queue({""});
        EXPECT_EQ(Select(), row.expected.empty() ? kRTNONE : kRTNORM) << row.name;
        std::vector<OdDbObjectId> expected;
        for (int i : row.expected)
            expected.push_back(all[i]);
        EXPECT_EQ(Ids(), expected) << row.name;
        if (row.asked) {
            EXPECT_NE(services.printed.find(row.asked), std::string::npos) << row.name << services.printed;
        }
    }

    set->Clear();
    // The cancel drops the three points given so far. The set was empty before, so the Enter after
    // it ends the request with kRTNONE rather than kRTCAN.
    document->Queue({"WP", "-1,-1", "11,-1", "11,1"});
    Cancel();
    document->Queue({""});
    EXPECT_EQ(Select(), kRTNONE) << "Escape in a polygon selects nothing and the request goes on";
}

TEST_F(SelectionRequestTest, EntityPickEndsAndAnswers) {
    OdGePoint3d picked;
    bool valid = false;
    // Unlike Select, this request ends after one answer, so the calls below queue no closing
    // Enter. The picked point and its validity come back through the captured variables.
    auto pick = [&](int flags = 0) {
        return io().GetEntity(CFxString("\nPick"), set.get(), nullptr, &picked, &valid, flags, 0, nullptr);
    };
    document->Queue({""});
    // A bare Enter is reported as a keyword with empty text, not as kRTNONE.
    EXPECT_EQ(pick(), kRTKWORD);
    EXPECT_EQ(Text(), "");

    Pick(P(5, 0.5, 0));
    EXPECT_EQ(pick(), kRTNORM) << services.printed;
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineA});
    EXPECT_TRUE(valid);
    // The point comes back as it was picked, half a unit off the line, and isn't moved onto the
    // entity.
    EXPECT_EQ(picked, P(5, 0.5, 0));

    set->Clear();
    // (50,50) is far from the three entities. The miss ends the request with an error instead of
    // asking again.
    Pick(P(50, 50, 0));
    EXPECT_EQ(pick(), kRTERROR) << "a pick in empty space";

    OdResBufPtr name = OdResBuf::newRb(OdResBuf::kRtEntName);
    name->setObjectId(circle);
    document->Queue(name);
    EXPECT_EQ(pick(), kRTNORM) << "an entity name handed over";
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{circle});

    set->Clear();
    services.printed.clear();
    // Taken as window corners, these points enclose line A only: line B lies at y 20 and the
    // circle starts at x 28.
    document->Queue({"-5,-5", "11,5"});
    EXPECT_EQ(pick(0x1), kRTNORM) << "the Window flag starts with a window";
    EXPECT_NE(services.printed.find("Specify first corner"), std::string::npos);
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{lineA});
}

TEST_F(SelectionRequestTest, EntityPickGivesPickVariablesAndSetFlagsBackOnEveryPath) {
    host.setPICKSTYLE(2);
    host.setPICKDRAG(1);
    set->SetRemoveFlags(0x40);
    // Reads the two pick variables while the request is running, since afterwards they have their
    // old values again. The reference counting is empty because the object lives on the stack.
    struct Watch : CFxInputContextReactor {
        void addRef() override {}
        void release() override {}
        void BeginEntsel(CFxUserIO*) override {
            style = host->getPICKSTYLE();
            drag = host->getPICKDRAG();
        }
        CFxHostAppServicesImpl* host = nullptr;
        // Starts at -1 so that a 0 afterwards proves that the callback ran.
        int style = -1;
        long drag = -1;
    } watch;
    watch.host = &host;
    io().AddInputContextReactor(&watch);
    Cancel();
    // The output pointers are null here, which the call accepts. The remove flags 0x21 differ from
    // the set's own 0x40, so the check at the end can tell whether they were given back.
    EXPECT_EQ(io().GetEntity(CFxString("\nPick"), set.get(), nullptr, nullptr, nullptr, 0, 0x21, nullptr),
              kRTCAN);
    // Must come before the end of the test, as the reactor is a local variable and would otherwise
    // stay registered after it is gone.
    io().RemoveInputContextReactor(&watch);
    EXPECT_EQ(watch.style, 0);
    EXPECT_EQ(watch.drag, 0);
    EXPECT_EQ(host.getPICKSTYLE(), 2) << "back after Escape";
    EXPECT_EQ(host.getPICKDRAG(), 1);
    EXPECT_EQ(set->GetRemoveFlags(), 0x40);
}

TEST_F(SelectionRequestTest, NestedPickGivesTheReferencesAndTheirTransform) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("B"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    // Closes the new record, because AddLine opens it for writing through its id.
    block.release();
    const OdDbObjectId inner = AddLine(P(0, 0, 0), P(4, 0, 0), blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(P(50, 50, 0));
    const OdDbObjectId referenceId = Add(reference);
    // Taken while the reference is still open; after the release the pointer can't be used.
    const OdGeMatrix3d xform = reference->blockTransform();
    reference.release();

    // The block's line runs from (0,0) to (4,0), and with the reference at (50,50) it lies from
    // (50,50) to (54,50) in the drawing. The point hits its middle and is passed in, so no pick is
    // queued.
    OdGePoint3d point(52, 50, 0);
    OdGeMatrix3d transform;
    OdArray<OdDbObjectId> containers;
    EXPECT_EQ(io().GetNestedEntity(CFxString("\nPick"), set.get(), nullptr, &point, true, &transform,
                                   &containers, 0, 0, nullptr),
              kRTNORM);
    // The set gets the line inside the block, while the reference that leads to it is reported in
    // the containers array.
    EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{inner});
    ASSERT_EQ(containers.size(), 1u);
    EXPECT_EQ(containers[0], referenceId);
    EXPECT_TRUE(transform.isEqualTo(xform));
    EXPECT_FALSE(set->IsNestedEntSelect()) << "the nested flag is given back";
}

// The drawing SDK's selection: a new set of the document's drawing, empty after a bare Enter.
TEST_F(SelectionRequestTest, SdkSelectAnswersASetAndEnterAnEmptyOne) {
    document->Queue({""});
    // An empty selection gives a valid set with no entities, whereas a cancel further down raises
    // OdEdCancel.
    OdDbSelectionSetPtr none = io().select(OdString("Select objects"));
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(none->numEntities(), 0u) << "nothing selected is no error";

    Pick(P(5, 0, 0));
    document->Queue({""});
    OdDbSelectionSetPtr picked = io().select(OdString("Select objects"));
    ASSERT_EQ(picked->numEntities(), 1u);
    EXPECT_EQ(picked->objectIdArray()[0], lineA);
    EXPECT_EQ(picked->database(), db.get());

    Cancel();
    EXPECT_THROW(io().select(OdString("Select objects")), OdEdCancel);
    // Counted after a request that left by exception, so its context must have been popped there
    // too.
    EXPECT_EQ(io().GetInputContextCount(), 1);
}

} // namespace

// The pickbox at an object prompt is PICKBOX pixels of the active view, however large or small the
// drawing: a pick two pixels off a circle's edge selects it in a view of +-10^7 units as in one of
// a thousandth of a unit.
TEST_F(SelectionRequestTest, PickboxScalesWithTheViewAtEveryDrawingSize) {
    struct Row {
        const char* name;
        double scale; // the drawing's size: the circle's radius and the view's height over 2.6
    };
    const Row rows[] = {{"10^7 units", 1e7}, {"a thousandth", 1e-3}, {"unit", 1.0}};
    for (const Row& row : rows) {
        OdDbCirclePtr c = OdDbCircle::createObject();
        // For the smallest row this is y -0.1, close in units but tens of thousands of pixels away
        // from line A.
        const P center(0, -100 * row.scale, 0); // far from the fixture's lines
        c->setCenter(center);
        c->setRadius(row.scale);
        const OdDbObjectId big = Add(c);
        CFxView view;
        view.SetScreenRect(QRect(0, 0, 1000, 800));
        // 3.25 over 1000 pixels and 2.6 over 800 both give 0.00325 times the scale, so the view
        // fits the screen rectangle without distortion.
        view.SetCamera(center, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 3.25 * row.scale, 2.6 * row.scale);
        document->activeView = &view;
        const double pixel = view.GetPixelSize();
        // The 3 is the PICKBOX value from SetUp. The tolerance is a fraction of a pixel, so the
        // check is equally strict for the three rows.
        EXPECT_NEAR(io().GetPickboxSize(), 3 * pixel, 1e-9 * pixel) << row.name;
        set->Clear();
        // Two pixels outside the circle's edge and so within the three of the pickbox.
        Pick(P(row.scale + 2 * pixel, center.y, 0));
        document->Queue({""});
        EXPECT_EQ(Select(), kRTNORM) << row.name;
        EXPECT_EQ(Ids(), std::vector<OdDbObjectId>{big}) << row.name;
        // The view is local to this pass of the loop, so the document must let go of it before it
        // is destroyed.
        document->activeView = nullptr;
        // The database is shared by the rows, so the circle is removed before the next one is
        // added and can't be picked there.
        big.safeOpenObject(OdDb::kForWrite)->erase();
    }
}
