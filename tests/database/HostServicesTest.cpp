// The host-services object: construction and its failure, the services it hands out, the host
// variables generated from the table and their setters with undo.

#include "CFxDatabaseHistory.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxRefEditHistory.h"
#include "CFxUndoControllerImpl.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"

#include <QString>
#include <set>
#include <sys/utsname.h>
#include <type_traits>

namespace {
// A meter that counts what is asked of it.
class CountingMeter : public OdDbHostAppProgressMeter {
public:
    // The counter is held by reference, so it must outlive the meter; in this test the fixture
    // owns it.
    explicit CountingMeter(int& stops) : m_stops(stops) {}
    void stop() override { ++m_stops; }

private:
    int& m_stops;
};
} // namespace

// Fixture with one host whose factory makes meters that count into stops. The host is a member, so
// it is built before SetUp installs the variable implementations, and it is already current when a
// test builds a further host.
class HostServicesTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
    }
    OdStaticRxObject<CFxHostAppServicesImpl> host{
        CFxHostAppServicesImpl::ProgressMeterFactory([this] { return new CountingMeter(stops); })};
    int stops = 0;
};

TEST_F(HostServicesTest, ConstructionHandsItselfToThePatternManagerAndKeepsOneMeter) {
    ASSERT_NE(host.patternManager(), nullptr);
    EXPECT_EQ(host.patternManager()->appServices(), &host);
    EXPECT_EQ(CFxHostAppServicesImpl::Current(), &host);
    {
        // Building a host makes it current, and its destruction at the closing brace gives the
        // place back, so the inner scope is needed for the check after it.
        OdStaticRxObject<CFxHostAppServicesImpl> newer;
        EXPECT_EQ(CFxHostAppServicesImpl::Current(), &newer);
    }
    EXPECT_EQ(CFxHostAppServicesImpl::Current(), &host) << "the older one is current again";

    OdDbHostAppProgressMeter* meter = host.newProgressMeter();
    EXPECT_EQ(host.newProgressMeter(), meter) << "every caller gets the same meter";
    host.releaseProgressMeter(meter);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(host.newProgressMeter(), meter) << "releasing keeps it";
}

TEST_F(HostServicesTest, WithoutThePatternManagerClassNothingIsBuilt) {
    // The class registration is shared by the whole program, so rxInit must follow. It runs before
    // the checks, so that a failing one cannot leave the class unregistered for later tests.
    OdHatchPatternManager::rxUninit();
    bool meterMade = false;
    const OdResult code = FxErrorOf([&] {
        // The flag is set before a meter is made, so finding it false proves that construction
        // failed without calling the factory.
        OdStaticRxObject<CFxHostAppServicesImpl> failing(CFxHostAppServicesImpl::ProgressMeterFactory(
            [&] { return meterMade = true, new OdDbHostAppProgressMeter; }));
    });
    OdHatchPatternManager::rxInit();
    EXPECT_EQ(code, eNotInitializedYet);
    EXPECT_FALSE(meterMade);
    EXPECT_EQ(CFxHostAppServicesImpl::Current(), &host) << "the failed object never became current";
}

TEST_F(HostServicesTest, PlainAnswers) {
    EXPECT_EQ(host.findFile(OdString()), OdString());
    EXPECT_EQ(host.GetVariableSettingsKey(CFxString("PICKBOX")), CFxString("PICKBOX"));
    EXPECT_EQ(host.MapVariableName(CFxString("PICKBOX")), CFxString("PICKBOX"));
    EXPECT_EQ(host.MapVariableNameBack(CFxString("PICKBOX")), CFxString("PICKBOX"));
    EXPECT_FALSE(host.QueryHostFlag());
    EXPECT_TRUE(host.AcceptsVariableChange(CFxString("A"), CFxString("B")));
    // The out value starts non-empty to show that a refusal leaves it alone instead of clearing
    // it.
    OdString password("kept");
    EXPECT_FALSE(host.getPassword(OdString("a.dwg"), false, password)) << "nobody to ask";
    EXPECT_EQ(password, OdString("kept"));
}

TEST_F(HostServicesTest, DatabasesAreTheProgramsWithTheirOwnUndoStore) {
    OdDbDatabasePtr made = host.createDatabase();
    ASSERT_FALSE(made.isNull());
    EXPECT_TRUE(made->isKindOf(CFxDatabaseImpl::desc()));
    EXPECT_EQ(made->appServices(), &host);
    OdDbUndoControllerPtr first = host.newUndoController();
    OdDbUndoControllerPtr second = host.newUndoController();
    EXPECT_NE(dynamic_cast<CFxUndoControllerImpl*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get()) << "every call makes a new store";
}

// Every id of both groups has one row, in id order, with 329 getters that read the member and 25
// written by hand; each getter answers the row's type.
TEST_F(HostServicesTest, OneRowAndOneGetterOfTheRowsTypePerVariable) {
    struct Row {
        int id;
        std::string name;
        bool handWritten;
    };
    std::vector<Row> rows;
// Expands once per table row. The getter is named inside decltype, so it does not run, and a type
// mismatch stops the build with the variable's name. A GET column spelled Impl marks the row as
// hand-written.
#define FX_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                                 \
    static_assert(std::is_same_v<decltype(host.get##NAME()), Type>, #NAME);                                  \
    rows.push_back({ID, #NAME, std::string(#GET) == "Impl"});
    FX_SYSVARS_HOST_SERVICES(FX_ROW)
#undef FX_ROW
    std::vector<int> expected;
    // The order is part of the check: first the 50 ids from 4489 to 4538, then 4131 to 4436
    // without 4382 and 4408, which is 306 - 2 = 304. Together they make 354, the sum of the 329
    // and 25 checked below.
    for (int id = 4489; id <= 4538; ++id)
        expected.push_back(id);
    for (int id = 4131; id <= 4436; ++id)
        if (id != 4382 && id != 4408)
            expected.push_back(id);
    std::vector<int> ids;
    int handWritten = 0;
    for (const Row& row : rows) {
        ids.push_back(row.id);
        handWritten += row.handWritten;
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(handWritten, 25);
    EXPECT_EQ(rows.size() - handWritten, 329u);
    // These five ids lie inside the expected ranges, so when the id check above holds, each is met
    // once and a name moved to a neighbouring row fails here.
    const std::map<int, std::string> renumbered = {{4383, "ACADPREFIX"},
                                                   {4403, "REFEDITNAME"},
                                                   {4407, "SCREENSIZE"},
                                                   {4409, "SCREENBOXES"},
                                                   {4436, "LASTAPPLOADFOLDER"}};
    for (const Row& row : rows)
        if (renumbered.count(row.id)) {
            EXPECT_EQ(row.name, renumbered.at(row.id)) << row.id;
        }
}

// Will-change, undo record, store, changed: the reactor sees the old value before and the new one
// after; undo and redo go through the same setter.
TEST_F(HostServicesTest, SetterOrderAndItsUndoInTheActiveDrawing) {
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceEditorReactor> reactor(trace);
    // The probe reads the variable at the moment of each notice and its text ends the trace line,
    // which is how "will" shows 0 and "changed" shows 7.
    reactor.probe = [&] { return std::to_string(host.getPICKBOX()); };
    editor()->addReactor(&reactor);
    environment.active = db.get();
    db->startUndoRecord();

    EXPECT_TRUE(host.setPICKBOX(7));
    EXPECT_TRUE(host.setPICKBOX(7)) << "an equal value is kept quietly";
    // Two lines and not four: the second call with 7 returns true without sending notices.
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will PICKBOX (no drawing) 0",
                                               "editor changed PICKBOX (no drawing) 7"}))
        << "a host variable belongs to no drawing";

    trace.clear();
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(host.getPICKBOX(), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will PICKBOX (no drawing) 7",
                                               "editor changed PICKBOX (no drawing) 0"}));
    db->redo();
    EXPECT_EQ(host.getPICKBOX(), 7);

    // With no active drawing there is none to take an undo record, yet the change is still made
    // and announced.
    environment.active = nullptr;
    trace.clear();
    EXPECT_TRUE(host.setPICKBOX(3));
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will PICKBOX (no drawing) 7",
                                               "editor changed PICKBOX (no drawing) 3"}));
    // The reactor is a local object, so it must be taken off the editor before the test returns.
    editor()->removeReactor(&reactor);
}

TEST_F(HostServicesTest, VariablesThatFollowOthers) {
    host.setPICKBOX(5);
    EXPECT_EQ(host.getSELECTBOX(), 5);
    host.setSELECTBOX(9);
    EXPECT_EQ(host.getPICKBOX(), 9);

    // OSNAPHATCH reads as the opposite of the value-1 bit of OSOPTIONS: 2 has the bit clear and
    // gives 1, 3 has it set and gives 0.
    const std::vector<std::pair<long, long>> hatchByOptions = {{0, 1}, {1, 0}, {2, 1}, {3, 0}};
    for (const auto& c : hatchByOptions) {
        host.setOSOPTIONS(c.first);
        EXPECT_EQ(host.getOSNAPHATCH(), c.second) << "OSOPTIONS " << c.first;
    }
    // Setting OSNAPHATCH sets or clears OSOPTIONS's value-1 bit, whatever it was before.
    const struct {
        long options;
        long hatch;
        long expected;
    } writes[] = {{0, 1, 0}, {0, 0, 1}, {3, 1, 2}, {3, 0, 3}, {2, 1, 2}, {1, 0, 1}};
    // The other bits must survive: options 3 with hatch 1 loses the value-1 bit and leaves 2,
    // while options 2 with hatch 1 has nothing to clear and stays 2.
    for (const auto& c : writes) {
        host.setOSOPTIONS(c.options);
        EXPECT_TRUE(host.setOSNAPHATCH(c.hatch));
        EXPECT_EQ(host.getOSOPTIONS(), c.expected) << c.options << " " << c.hatch;
        EXPECT_EQ(host.getOSNAPHATCH(), c.hatch);
    }
    EXPECT_FALSE(host.setOSNAPHATCH(2)) << "0 or 1 only";
    // The last row above left 1, and the refused 2 must not alter it.
    EXPECT_EQ(host.getOSOPTIONS(), 1);

    // 1, 1, 0, 2 in a row: the value-1 bit cleared, kept clear, set, left alone.
    host.setOSOPTIONS(3);
    // Each pair is the value to set and the OSOPTIONS expected after it, and each step starts from
    // the result of the one before: 3 becomes 2, stays 2, becomes 3, and the refused 2 keeps 3.
    const std::vector<std::pair<long, long>> inARow = {{1, 2}, {1, 2}, {0, 3}, {2, 3}};
    for (const auto& step : inARow) {
        host.setOSNAPHATCH(step.first);
        EXPECT_EQ(host.getOSOPTIONS(), step.second) << "OSNAPHATCH " << step.first;
    }
}

// SELECTBOX is PICKBOX: a value PICKBOX refuses changes neither, also one that would wrap into
// PICKBOX's range once cut to 16 bits; an accepted one is announced and undone as PICKBOX.
TEST_F(HostServicesTest, SelectBoxSetsPickBoxThroughItsRule) {
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceEditorReactor> reactor(trace);
    editor()->addReactor(&reactor);
    environment.active = db.get();
    host.setPICKBOX(3);
    db->startUndoRecord();
    // 65543 is 65536 + 7, so cut to 16 bits it would turn into an acceptable 7; the range has to
    // be checked on the full long value.
    for (long refused : {60L, 65543L, -1L, -65533L}) {
        EXPECT_TRUE(host.setSELECTBOX(refused)) << "SELECTBOX answers yes whatever PICKBOX does";
        EXPECT_EQ(host.getPICKBOX(), 3) << refused;
        EXPECT_EQ(host.getSELECTBOX(), 3) << refused;
    }
    // Drops the notices sent so far, among them those of setPICKBOX(3), so the comparison below
    // sees the accepted change alone.
    trace.clear();
    EXPECT_TRUE(host.setSELECTBOX(10));
    EXPECT_EQ(host.getPICKBOX(), 10);
    EXPECT_EQ(host.getSELECTBOX(), 10);
    // This test sets no probe, so the lines end without a value.
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will PICKBOX (no drawing)",
                                               "editor changed PICKBOX (no drawing)"}));
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(host.getPICKBOX(), 3) << "the drawing's undo record is PICKBOX's";
    editor()->removeReactor(&reactor);
}

// DIMFIT belongs to the active drawing: 0 to 3 are taken there alone, and the drawing undoes them.
TEST_F(HostServicesTest, DimfitIsTheActiveDrawings) {
    // Both drawings start at 3, so the second one shows whether a change leaks out of the active
    // one.
    CFxDatabaseImplPtr other = newDatabase();
    environment.active = db.get();
    EXPECT_EQ(host.getDIMFIT(), 3);
    db->startUndoRecord();
    EXPECT_TRUE(host.setDIMFIT(2));
    EXPECT_EQ(db->dimfit(), 2);
    EXPECT_EQ(other->dimfit(), 3);
    EXPECT_FALSE(host.setDIMFIT(4));
    EXPECT_FALSE(host.setDIMFIT(-1));
    EXPECT_EQ(host.getDIMFIT(), 2);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(host.getDIMFIT(), 3);
    environment.active = other.get();
    EXPECT_EQ(host.getDIMFIT(), 3);
}

// Without documents, the variables of the active document read neutrally and refuse changes.
TEST_F(HostServicesTest, WithoutAnActiveDocument) {
    EXPECT_EQ(host.getACTDB(), -1);
    // The neutral 0 differs from the 3 that a new drawing starts with, so a default cannot pass
    // for it.
    EXPECT_EQ(host.getDIMFIT(), 0);
    EXPECT_FALSE(host.setDIMFIT(2));
    EXPECT_EQ(host.getSCREENSIZE(), OdGePoint2d(0.0, 0.0));
    EXPECT_EQ(host.getREFEDITNAME(), OdString());
    EXPECT_FALSE(host.setREFEDITNAME(OdString("BLK")));

    environment.active = db.get();
    // The call refused above succeeds once a drawing is active. The name lands in the REFEDIT
    // history of that drawing, where the cast below looks it up.
    EXPECT_TRUE(host.setREFEDITNAME(OdString("BLK")));
    auto* refEdit =
        dynamic_cast<CFxRefEditHistory*>(db->GetDatabaseHistory()->GetHistory(CFxString("REFEDIT")));
    ASSERT_NE(refEdit, nullptr);
    EXPECT_EQ(refEdit->GetRefEditName(), OdString("BLK"));
    EXPECT_EQ(host.getREFEDITNAME(), OdString("BLK"));
}

TEST(PlatformStringTest, NamesTheRunningSystemAndProcessor) {
    struct utsname system;
    ASSERT_EQ(uname(&system), 0);
    const QString text = PlatformString();
    EXPECT_TRUE(text.startsWith(QString::fromLocal8Bit(system.sysname) + QStringLiteral(" Version ")))
        << text.toStdString();
    // The processor suffix is checked on x86_64 alone; on other machines the test covers the
    // system name at the start and the absence of "Windows".
    if (QString::fromLatin1(system.machine) == QLatin1String("x86_64")) {
        EXPECT_TRUE(text.endsWith(QStringLiteral(" (x64)"))) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Windows")));
}
