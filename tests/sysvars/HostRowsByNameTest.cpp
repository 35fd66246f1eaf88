// The program's own host variables by name: every row reaches the one host-services object whatever
// drawing comes with the request, read-only rows have no setter, refused values leave no trace, and
// the rows whose value lives elsewhere (the profile, the active drawing, OSOPTIONS, PICKBOX, the
// clock) are read afresh each time.

#include "../common/FxTempUserFolders.h"
#include "../database/DatabaseVariablesFixture.h"
#include "../documents/FakeSystemServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxUtils.h"
#include "FxDieselEvaluator.h"
#include "FxHostVariableAccessors.h"
#include "FxVariableBinding.h"
#include "OdDbSysVarTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

OdResult FxErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}

namespace {

class HostRowServices : public FakeSystemServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return profiles; }
    CFxHostAppServicesImpl* host = nullptr;
    CFxProfileManager* profiles = nullptr;
};

template <class T> std::string TypeName();
template <> std::string TypeName<short>() {
    return "short";
}
template <> std::string TypeName<bool>() {
    return "bool";
}
template <> std::string TypeName<long>() {
    return "long";
}
template <> std::string TypeName<double>() {
    return "double";
}
template <> std::string TypeName<OdString>() {
    return "string";
}
template <> std::string TypeName<OdGePoint2d>() {
    return "point2d";
}

// The setter callback a row's entry must carry: its own, or none for a read-only row.
template <class Row> OdSysVarInfo::SetFn ExpectedSetter() {
    if constexpr (Row::readOnly)
        return nullptr;
    else
        return &SysVarSetter<Row>;
}

struct HostRow {
    int id;
    std::string name;
    std::string type;
    bool readOnly;
    bool computed;
    OdSysVarInfo::GetFn getter;
    OdSysVarInfo::SetFn setter;
    // The dictionary key: the name, but "RE-INIT" for RE_INIT.
    OdString key() const { return OdString(name == "RE_INIT" ? "RE-INIT" : name.c_str()); }
};

const std::vector<HostRow>& HostRows() {
    static const std::vector<HostRow> rows = {
#define FX_HOST_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                            \
    {ID,                                                                                                     \
     #NAME,                                                                                                  \
     TypeName<Type>(),                                                                                       \
     FxSysVarRow_##NAME::readOnly,                                                                           \
     std::string(#GET) == "Impl",                                                                            \
     &SysVarGetter<FxSysVarRow_##NAME>,                                                                      \
     ExpectedSetter<FxSysVarRow_##NAME>()},
        FX_SYSVARS_HOST(FX_HOST_ROW)
#undef FX_HOST_ROW
    };
    return rows;
}

// A buffer as its result type and value text, for comparing buffers of any kind.
std::string Describe(const OdResBuf* rb) {
    if (!rb)
        return "null";
    CFxString text;
    CFxUtils::ConvertToString(text, rb, nullptr, 0);
    return std::to_string(rb->restype()) + ":" + text.toQString().toStdString();
}

OdResBufPtr Short(int v) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(v));
}
OdResBufPtr Long(OdInt32 v) {
    return OdResBuf::newRb(OdResBuf::kRtInt32, v);
}

OdRxDictionaryPtr SysVarDictionary() {
    return OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
}

class HostRowsByNameTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
        profiles.Initialize(QString());
        services.host = &host;
        services.profiles = &profiles;
        SetFxSystemServices(&services);
        BindSystemVariables();
        editor()->addReactor(&reactor);
    }
    void TearDown() override {
        editor()->removeReactor(&reactor);
        SetFxSystemServices(nullptr);
        DatabaseVariablesTest::TearDown();
    }
    void Forget() {
        trace.clear();
        db->clearUndo();
    }
    std::string Read(const char* name) { return Describe(db->getSysVar(OdString(name)).get()); }
    OdResult Write(const char* name, const OdResBufPtr& value) {
        return FxErrorOf([&] { db->setSysVar(OdString(name), value.get()); });
    }

    FxTempUserFolders home;
    CFxProfileManagerImpl profiles;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    HostRowServices services;
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceEditorReactor> reactor{trace};
};

} // namespace

// The rows per id range, their types and access, and the entries that carry their callbacks.
TEST_F(HostRowsByNameTest, ThreeHundredFourRowsWithTheirTypesAndAccess) {
    struct Range {
        int first, last;
        size_t rows;
        std::map<std::string, int> types;
        int writable, readOnlyStored, readOnlyComputed;
    };
    const Range ranges[] = {
        {4131, 4218, 88, {{"short", 65}, {"bool", 3}, {"long", 3}, {"double", 2}, {"string", 15}}, 88, 0, 0},
        {4219,
         4333,
         115,
         {{"short", 72}, {"long", 19}, {"bool", 10}, {"double", 3}, {"string", 11}},
         115,
         0,
         0},
        {4334,
         4436,
         101,
         {{"short", 62}, {"string", 31}, {"double", 4}, {"long", 2}, {"bool", 1}, {"point2d", 1}},
         48,
         35,
         18},
    };
    EXPECT_EQ(HostRows().size(), 304u);
    for (const Range& range : ranges) {
        size_t rows = 0;
        std::map<std::string, int> types;
        int writable = 0, stored = 0, computed = 0;
        for (const HostRow& row : HostRows()) {
            if (row.id < range.first || row.id > range.last)
                continue;
            ++rows;
            ++types[row.type];
            writable += !row.readOnly;
            stored += row.readOnly && !row.computed;
            computed += row.readOnly && row.computed;
        }
        EXPECT_EQ(rows, range.rows) << range.first;
        EXPECT_EQ(types, range.types) << range.first;
        EXPECT_EQ(writable, range.writable) << range.first;
        EXPECT_EQ(stored, range.readOnlyStored) << range.first;
        EXPECT_EQ(computed, range.readOnlyComputed) << range.first;
    }

    const OdRxDictionaryPtr dictionary = SysVarDictionary();
    for (const HostRow& row : HostRows()) {
        const OdSysVarInfoPtr entry = FxFindSysVarInfo(dictionary.get(), row.key());
        ASSERT_FALSE(entry.isNull()) << row.name;
        EXPECT_EQ(entry->getFn, row.getter) << row.name;
        EXPECT_EQ(entry->setFn, row.setter) << row.name;
        EXPECT_EQ(entry->mapFn, nullptr) << row.name;
        EXPECT_EQ(row.readOnly, row.id >= 4383) << row.name;
    }
}

// What a read gives, written back, changes nothing and is not announced; a read-only row refuses the
// write with eNotApplicable and keeps its value. Every row reads the same through two drawings and
// through none.
TEST_F(HostRowsByNameTest, EveryRowReadsAlikeWritesBackSilentlyOrRefuses) {
    CFxDatabaseImplPtr other = newDatabase();
    environment.active = db.get();
    host.setOSOPTIONS(2);
    host.setPICKBOX(5);
    Forget();
    for (const HostRow& row : HostRows()) {
        const OdString key = row.key();
        const std::string before = Describe(db->getSysVar(key).get());
        // MEMORYSIZE follows the process's own allocations, even those of the reads.
        if (row.name != "MEMORYSIZE") {
            EXPECT_EQ(Describe(other->getSysVar(key).get()), before) << row.name;
            EXPECT_EQ(Describe(OdDbSysVarTable::get(nullptr, key).get()), before) << row.name;
        }
        const OdResBufPtr value = db->getSysVar(key);
        const OdResult result = FxErrorOf([&] { db->setSysVar(key, value.get()); });
        EXPECT_EQ(result, row.readOnly ? eNotApplicable : eOk) << row.name;
        if (row.name != "MEMORYSIZE" && row.name != "CDATE") {
            EXPECT_EQ(Describe(db->getSysVar(key).get()), before) << row.name;
        }
    }
    EXPECT_TRUE(trace.empty()) << trace.front();
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(host.getOSOPTIONS(), 2);
    EXPECT_EQ(host.getPICKBOX(), 5);
}

// Values a row's rule refuses: the write returns normally and nothing changes or is announced.
TEST_F(HostRowsByNameTest, RefusedValuesAreDroppedSilently) {
    environment.active = db.get();
    const struct {
        const char* name;
        OdResBufPtr value;
    } cases[] = {
        {"IMPLIEDFACE", Short(2)}, {"3DMSENSITIVITY", Short(101)}, {"ZOOMFACTOR", Short(101)},
        {"SELECTBOX", Long(51)},   {"SELECTBOX", Long(65543)},     {"OSNAPHATCH", Long(2)},
        {"DIMFIT", Short(4)},
    };
    for (const auto& c : cases) {
        const std::string before = Read(c.name);
        Forget();
        EXPECT_EQ(Write(c.name, c.value), eOk) << c.name << " " << Describe(c.value.get());
        EXPECT_EQ(Read(c.name), before) << c.name << " " << Describe(c.value.get());
        EXPECT_TRUE(trace.empty()) << c.name;
        EXPECT_FALSE(db->hasUndo()) << c.name;
    }
    EXPECT_EQ(Write("APERTURE", OdResBuf::newRb(OdResBuf::kRtString, "12")), eInvalidInput);
}

TEST_F(HostRowsByNameTest, SupportFileRowsAreTheProfilesAndGoUnannounced) {
    environment.active = db.get();
    Forget();
    EXPECT_EQ(Write("DCTCUST", OdResBuf::newRb(OdResBuf::kRtString, "mine.cus")), eOk);
    EXPECT_EQ(profiles.GetCurrentProfile()->GetSystemFiles()->GetCustomDictionary(), CFxString("mine.cus"));
    EXPECT_EQ(db->getSysVar(OdString("DCTCUST"))->getString(), OdString("mine.cus"));
    EXPECT_EQ(Write("MTEXTED", OdResBuf::newRb(OdResBuf::kRtString, "notepad")), eOk);
    EXPECT_EQ(db->getSysVar(OdString("MTEXTED"))->getString(), OdString("notepad"));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(db->hasUndo());

    // A string read is a copy: changing the buffer leaves the variable.
    const OdResBufPtr read = db->getSysVar(OdString("MTEXTED"));
    read->setString(OdString("changed"));
    EXPECT_EQ(host.getMTEXTED(), OdString("notepad"));
}

// DIMFIT is the active drawing's, whichever drawing's database comes with the request.
TEST_F(HostRowsByNameTest, DimfitFollowsTheActiveDrawing) {
    CFxDatabaseImplPtr active = newDatabase();
    environment.active = active.get();
    active->setDimfit(1);
    db->setDimfit(2);
    EXPECT_EQ(Read("DIMFIT"), Describe(Short(1).get()));
    EXPECT_EQ(Write("DIMFIT", Short(0)), eOk);
    EXPECT_EQ(active->dimfit(), 0);
    EXPECT_EQ(db->dimfit(), 2);
}

// OSNAPHATCH is OSOPTIONS's value-1 bit turned round; a write changes OSOPTIONS, announced and
// undone under that name.
TEST_F(HostRowsByNameTest, OsnapHatchIsABitOfOsoptions) {
    environment.active = db.get();
    for (const auto& [options, hatch] : std::map<long, int>{{0, 1}, {1, 0}, {2, 1}, {3, 0}}) {
        host.setOSOPTIONS(options);
        EXPECT_EQ(Read("OSNAPHATCH"), Describe(Long(hatch).get())) << options;
    }
    host.setOSOPTIONS(3);
    Forget();
    db->startUndoRecord();
    EXPECT_EQ(Write("OSNAPHATCH", Long(1)), eOk);
    EXPECT_EQ(host.getOSOPTIONS(), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will OSOPTIONS (no drawing)",
                                               "editor changed OSOPTIONS (no drawing)"}));
    db->undo();
    EXPECT_EQ(host.getOSOPTIONS(), 3);

    host.setOSOPTIONS(0);
    EXPECT_EQ(Write("OSNAPHATCH", Long(0)), eOk);
    EXPECT_EQ(host.getOSOPTIONS(), 1);
}

TEST_F(HostRowsByNameTest, SelectboxIsPickbox) {
    environment.active = db.get();
    host.setPICKBOX(4);
    EXPECT_EQ(Read("SELECTBOX"), Describe(Long(4).get()));
    Forget();
    EXPECT_EQ(Write("SELECTBOX", Long(7)), eOk);
    EXPECT_EQ(host.getPICKBOX(), 7);
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will PICKBOX (no drawing)",
                                               "editor changed PICKBOX (no drawing)"}));
    EXPECT_TRUE(db->hasUndo());
}

// Computed rows are read afresh, by name and through DIESEL's GETVAR: no document gives ACTDB -1, a
// clock step changes CDATE.
TEST_F(HostRowsByNameTest, ComputedRowsAreReadAfresh) {
    const auto diesel = [&](const char* text) {
        return CFxString(FxDieselEvaluator(db.get()).Evaluate(CFxString(text).str())).toUtf8();
    };
    EXPECT_EQ(Read("ACTDB"), Describe(Short(-1).get()));
    EXPECT_EQ(diesel("$(getvar,actdb)"), "-1");
    const std::string first = Read("CDATE");
    const std::string firstByDiesel = diesel("$(getvar,cdate)");
    // DIESEL shows four decimals of yyyymmdd.hhmmss: a step of two hours shows.
    environment.localNow = environment.localNow + OdTimeStamp(0, 2 * 3600 * 1000);
    EXPECT_NE(Read("CDATE"), first);
    EXPECT_NE(diesel("$(getvar,cdate)"), firstByDiesel);
    EXPECT_EQ(Write("ACTDB", Short(1)), eNotApplicable);
    EXPECT_EQ(Write("CDATE", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0)), eNotApplicable);
}

// RE_INIT is reached as "RE-INIT" only; an entry that stood there is replaced.
TEST_F(HostRowsByNameTest, ReInitIsReachedByItsHyphenatedKey) {
    const OdRxDictionaryPtr dictionary = SysVarDictionary();
    EXPECT_TRUE(dictionary->getAt(OdString("RE_INIT")).isNull());
    EXPECT_EQ(Write("RE-INIT", Short(16)), eOk);
    EXPECT_EQ(host.getRE_INIT(), 16);
    EXPECT_EQ(trace.front(), "editor will RE_INIT (no drawing)") << "the setter keeps the variable's name";
    EXPECT_EQ(Write("RE_INIT", Short(1)), eKeyNotFound);

    OdRxDictionaryPtr own = odrxCreateRxDictionary();
    own->putAt(OdString("RE-INIT"), NewSysVarInfo().get());
    BindSystemVariables(own.get());
    EXPECT_FALSE(own->has(OdString("RE_INIT")));
    EXPECT_EQ(FxFindSysVarInfo(own.get(), OdString("RE-INIT"))->getFn, &SysVarGetter<FxSysVarRow_RE_INIT>);
}

TEST_F(HostRowsByNameTest, MenunameReadsTheDrawingsMenuName) {
    BindSystemVariables();
    db->setMENUNAME(OdString("custom"));
    EXPECT_EQ(db->getSysVar(OdString("MENUNAME"))->getString(), OdString("custom"));
    EXPECT_EQ(FxErrorOf([] { FxSysVarRow_MENUNAME::get(nullptr); }), eNoDatabase);
}
