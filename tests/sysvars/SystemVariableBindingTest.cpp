// Binding every system variable by name: the 420 entries the dictionary holds afterwards, how one
// row reuses or creates its entry, how a hook takes the SDK's entry over, and how a binding that
// meets a foreign object or no dictionary stops.

#include "../database/DatabaseVariablesFixture.h"
#include "../documents/FakeSystemServices.h"
#include "CFxHostAppServicesImpl.h"
#include "FxHostVariableAccessors.h"
#include "FxSystemVariableReport.h"
#include "FxVariableBinding.h"

#include <gtest/gtest.h>

#include <set>

namespace {

OdRxDictionaryPtr SysVarDictionary() {
    return OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
}

// The setter callback a row's entry carries when the program made or took over the entry.
template <class Row> OdSysVarInfo::SetFn OwnSetter() {
    if constexpr (Row::readOnly)
        return nullptr;
    else
        return &SysVarSetter<Row>;
}

struct BoundRow {
    std::string name;
    bool readOnly;
    OdSysVarInfo::GetFn getter;
    OdSysVarInfo::SetFn setter;
};

// The registration table, row by row.
const std::vector<BoundRow>& BoundRows() {
    static const std::vector<BoundRow> rows = {
#define FX_ROW(ID, NAME, ...)                                                                                \
    {#NAME, FxSysVarRow_##NAME::readOnly, &SysVarGetter<FxSysVarRow_##NAME>, OwnSetter<FxSysVarRow_##NAME>()},
        FX_SYSVARS_REGISTRATION(FX_ROW, FX_ROW)
#undef FX_ROW
    };
    return rows;
}

OdResBufPtr SdkGetter(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-7));
}
void SdkSetter(OdDbDatabase*, const OdResBuf*) {}
void SdkMap(const OdDbDatabase*, OdResBuf*, int) {}

int sdkSetterCalls = 0;
void CountingSetter(OdDbDatabase*, const OdResBuf*) {
    ++sdkSetterCalls;
}

// An entry that counts its destructions, to see the SDK's entry freed.
int entriesFreed = 0;
class CountedEntry : public OdSysVarInfo {
public:
    ~CountedEntry() override { ++entriesFreed; }
};
OdSysVarInfoPtr NewSdkEntry(OdSysVarInfo::SetFn setter = &SdkSetter) {
    OdSysVarInfoPtr entry(OdRxObjectImpl<CountedEntry>::createObject().get());
    entry->getFn = &SdkGetter;
    entry->setFn = setter;
    entry->mapFn = &SdkMap;
    return entry;
}

class ServicesWithHost : public FakeSystemServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxHostAppServicesImpl* host = nullptr;
};

class SystemVariableBindingTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
        services.host = &host;
        SetFxSystemServices(&services);
        BindSystemVariables();
        environment.active = db.get();
    }
    void TearDown() override {
        SetFxSystemServices(nullptr);
        DatabaseVariablesTest::TearDown();
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    ServicesWithHost services;
};

} // namespace

// After binding, the SDK's dictionary holds all 420 rows under their exact keys, each with its own
// getter, its own setter when writable (MENUNAME keeps the SDK's), and no map function but CTAB's.
TEST_F(SystemVariableBindingTest, AllRowsAreInTheSdkDictionary) {
    const OdRxDictionaryPtr dictionary = SysVarDictionary();
    std::set<std::string> keys;
    for (OdRxDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
        keys.insert(it->getKey().toUtf8());
    std::set<OdSysVarInfo::GetFn> getters;
    ASSERT_EQ(BoundRows().size(), 420u);
    for (const BoundRow& row : BoundRows()) {
        const std::string key = row.name == "RE_INIT" ? "RE-INIT" : row.name;
        EXPECT_EQ(keys.count(key), 1u) << key;
        const OdSysVarInfoPtr entry = FxFindSysVarInfo(dictionary.get(), OdString(key.c_str()));
        ASSERT_FALSE(entry.isNull()) << key;
        EXPECT_EQ(entry->getFn, row.getter) << key;
        if (row.name == "MENUNAME")
            EXPECT_NE(entry->setFn, nullptr) << "the SDK's own setter stays";
        else
            EXPECT_EQ(entry->setFn, row.setter) << key;
        EXPECT_EQ(entry->mapFn, row.name == "CTAB" ? &MapCTAB : nullptr) << key;
        getters.insert(entry->getFn);
    }
    EXPECT_EQ(getters.size(), 420u);
    EXPECT_EQ(keys.count("RE_INIT"), 0u);
    for (const char* spelled : {"R12SaveDeviation", "R12SaveAccuracy", "AcisSaveAsMode",
                                "DxfTextAdjustAlignment", "PREVIEW_WIDTH", "PREVIEW_HEIGHT"})
        EXPECT_EQ(keys.count(spelled), 1u) << spelled;
    EXPECT_EQ(SystemVariableKeys().size(), 420u);
    EXPECT_EQ(SystemVariableKeys().front(), OdString("MENUNAME"));
}

// One row into a private dictionary: an entry already there is reused, else a new one is made; a
// read-only row leaves the setter as it finds it; the map function is always cleared.
TEST_F(SystemVariableBindingTest, OneRowReusesOrCreatesItsEntry) {
    enum Seed { Absent, SdkWithSetter, SdkWithoutSetter };
    using Bind = void (*)(bool, OdRxDictionaryPtr, OdSysVarInfoPtr&, const CFxString&);
    struct Case {
        const char* label;
        Seed seed;
        bool readOnly;
        Bind bind;
        OdSysVarInfo::GetFn getter;
        OdSysVarInfo::SetFn setter; // what the entry's setter must be afterwards
        bool holdsAnother;          // the caller's pointer holds another entry before
    };
    const Case cases[] = {
        {"absent, writable", Absent, false, &BindSysVar<FxSysVarRow_HPNAME>,
         &SysVarGetter<FxSysVarRow_HPNAME>, &SysVarSetter<FxSysVarRow_HPNAME>, false},
        {"absent, read-only", Absent, true, &BindSysVar<FxSysVarRow_AREA>, &SysVarGetter<FxSysVarRow_AREA>,
         nullptr, true},
        {"present, writable", SdkWithSetter, false, &BindSysVar<FxSysVarRow_PICKBOX>,
         &SysVarGetter<FxSysVarRow_PICKBOX>, &SysVarSetter<FxSysVarRow_PICKBOX>, true},
        {"present, read-only with the SDK's setter", SdkWithSetter, true, &BindSysVar<FxSysVarRow_MENUNAME>,
         &SysVarGetter<FxSysVarRow_MENUNAME>, &SdkSetter, false},
        {"present, read-only without a setter", SdkWithoutSetter, true, &BindSysVar<FxSysVarRow_ACADVER>,
         &SysVarGetter<FxSysVarRow_ACADVER>, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OdRxDictionaryPtr dictionary = odrxCreateRxDictionary();
        OdSysVarInfoPtr seeded;
        if (c.seed != Absent) {
            seeded = NewSdkEntry(c.seed == SdkWithSetter ? &SdkSetter : nullptr);
            dictionary->putAt(OdString("NAME"), seeded.get());
        }
        OdSysVarInfoPtr another = NewSysVarInfo();
        OdSysVarInfoPtr entry = c.holdsAnother ? another : OdSysVarInfoPtr();
        const long dictionaryRefs = dictionary->numRefs();

        c.bind(c.readOnly, dictionary, entry, CFxString(u"NAME"));
        EXPECT_EQ(dictionary->numRefs(), dictionaryRefs);
        EXPECT_EQ(dictionary->numEntries(), 1u);
        ASSERT_EQ(dictionary->getAt(OdString("NAME")).get(), entry.get());
        EXPECT_EQ(another->numRefs(), 1) << "the entry held before is let go";
        if (seeded.isNull())
            EXPECT_EQ(entry->numRefs(), 2) << "the dictionary's and the caller's";
        else
            EXPECT_EQ(entry.get(), seeded.get());
        EXPECT_EQ(entry->getFn, c.getter);
        EXPECT_EQ(entry->setFn, c.setter);
        EXPECT_EQ(entry->mapFn, nullptr);
    }

    // A name bound twice keeps one entry, with the second binding's functions.
    OdRxDictionaryPtr dictionary = odrxCreateRxDictionary();
    OdSysVarInfoPtr entry;
    BindSysVar<FxSysVarRow_HPNAME>(false, dictionary, entry, CFxString(u"NAME"));
    OdSysVarInfo* first = entry.get();
    BindSysVar<FxSysVarRow_HPSCALE>(false, dictionary, entry, CFxString(u"NAME"));
    EXPECT_EQ(entry.get(), first);
    EXPECT_EQ(entry->getFn, &SysVarGetter<FxSysVarRow_HPSCALE>);
    EXPECT_EQ(entry->setFn, &SysVarSetter<FxSysVarRow_HPSCALE>);

    // An object that is no entry is refused; the caller's pointer keeps what it held.
    dictionary->putAt(OdString("FOREIGN"), dictionary.get());
    EXPECT_EQ(
        FxErrorOf([&] { BindSysVar<FxSysVarRow_HPNAME>(false, dictionary, entry, CFxString(u"FOREIGN")); }),
        eNotThatKindOfClass);
    EXPECT_EQ(entry.get(), first);
    dictionary->remove(OdString("FOREIGN"));
}

// A hook saves the SDK entry's functions, frees that entry and binds a new one; a read-only view
// variable then has no setter by name, yet the drawing's setter still reaches the SDK's.
TEST_F(SystemVariableBindingTest, HooksTakeTheSdkEntryOver) {
    FxSdkAccessorsGuard<4437> backz(nullptr, nullptr);
    FxSdkAccessorsGuard<4464> ucsicon(nullptr, nullptr);
    OdRxDictionaryPtr dictionary = odrxCreateRxDictionary();
    entriesFreed = 0;
    {
        OdSysVarInfoPtr sdk = NewSdkEntry(&CountingSetter);
        sdk->getFn = nullptr; // a null is saved as it is
        dictionary->putAt(OdString("BACKZ"), sdk.get());
    }
    OdSysVarInfoPtr entry;
    HookSysVar<FxSysVarRow_BACKZ>(true, dictionary, entry, CFxString(u"BACKZ"));
    EXPECT_EQ(entriesFreed, 1);
    EXPECT_EQ(entry->numRefs(), 2);
    EXPECT_EQ(entry->getFn, &SysVarGetter<FxSysVarRow_BACKZ>);
    EXPECT_EQ(entry->setFn, nullptr);
    EXPECT_EQ(FxSavedSdkAccessors<4437>::getter, nullptr);
    EXPECT_EQ(FxSavedSdkAccessors<4437>::setter, &CountingSetter);
    sdkSetterCalls = 0;
    db->clearUndo();
    EXPECT_TRUE(db->setBACKZ(2.0));
    EXPECT_EQ(sdkSetterCalls, 1);
    EXPECT_FALSE(db->hasUndo());

    // A view name the SDK does not keep: a new entry, empty slots, and the drawing's own set body,
    // which records for undo.
    HookSysVar<FxSysVarRow_UCSICON>(false, dictionary, entry, CFxString(u"UCSICON"));
    EXPECT_EQ(dictionary->getAt(OdString("UCSICON")).get(), entry.get());
    EXPECT_EQ(entry->setFn, &SysVarSetter<FxSysVarRow_UCSICON>);
    EXPECT_EQ(FxSavedSdkAccessors<4464>::getter, nullptr);
    EXPECT_EQ(FxSavedSdkAccessors<4464>::setter, nullptr);
    db->startUndoRecord();
    EXPECT_TRUE(db->setUCSICON(2));
    db->undo();
    EXPECT_EQ(db->getUCSICON(), 0);
}

// A foreign object under PICKBOX stops the binding there: the rows before stay bound, the rows
// after, the move of RE_INIT and CTAB's map function do not happen.
TEST_F(SystemVariableBindingTest, AForeignObjectStopsTheBindingWhereItStands) {
    OdRxDictionaryPtr dictionary = odrxCreateRxDictionary();
    dictionary->putAt(OdString("PICKBOX"), dictionary.get());
    EXPECT_EQ(FxErrorOf([&] { BindSystemVariables(dictionary.get()); }), eNotThatKindOfClass);
    for (const char* bound : {"MENUNAME", "APERTURE", "RE_INIT", "CIRCLERAD", "CTAB", "VIEWCTR", "PICKFIRST"})
        EXPECT_FALSE(FxFindSysVarInfo(dictionary.get(), OdString(bound)).isNull()) << bound;
    for (const char* unbound : {"RE-INIT", "PICKSTYLE", "DxfTextAdjustAlignment"})
        EXPECT_FALSE(dictionary->has(OdString(unbound))) << unbound;
    EXPECT_EQ(FxFindSysVarInfo(dictionary.get(), OdString("CTAB"))->mapFn, nullptr);
    dictionary->remove(OdString("PICKBOX"));
}

// Without the SDK's dictionary nothing is bound and start-up learns why.
TEST_F(SystemVariableBindingTest, WithoutTheSdkDictionaryNothingIsBound) {
    OdRxDictionary* registry = odrxSysRegistry();
    const OdString key(ODDB_SYSVARDICT_KEY);
    const OdRxObjectPtr sdkDictionary = registry->remove(key);
    EXPECT_EQ(FxErrorOf([] { BindSystemVariables(); }), eNotInitializedYet);
    registry->putAt(key, NewSysVarInfo().get()); // another kind of object under the key
    EXPECT_EQ(FxErrorOf([] { BindSystemVariables(); }), eNotInitializedYet);
    registry->putAt(key, sdkDictionary.get());
}

// One variable of each group and kind by name, through the drawing's own by-name access.
TEST_F(SystemVariableBindingTest, EachGroupByName) {
    host.setPICKBOX(3);
    db->clearUndo();
    db->startUndoRecord();
    db->setSysVar(OdString("PICKBOX"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(10)).get());
    EXPECT_EQ(host.getPICKBOX(), 10);
    db->setSysVar(OdString("PICKBOX"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(60)).get());
    EXPECT_EQ(host.getPICKBOX(), 10) << "refused silently";
    db->undo();
    EXPECT_EQ(host.getPICKBOX(), 3) << "the record of PICKBOX replays";

    db->setSysVar(OdString("RE-INIT"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(16)).get());
    EXPECT_EQ(host.getRE_INIT(), 16);
    db->setSysVar(OdString("CIRCLERAD"), OdResBuf::newRb(OdResBuf::kRtDouble, 2.5).get());
    EXPECT_EQ(db->getCIRCLERAD(), 2.5);
    db->setSysVar(OdString("GRIDMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)).get());
    EXPECT_TRUE(db->getGRIDMODE());
    db->setSysVar(OdString("CTAB"), OdResBuf::newRb(OdResBuf::kRtString, OdString("Layout1")).get());
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("Layout1")));
    db->setMENUNAME(OdString("shop"));
    EXPECT_EQ(db->getSysVar(OdString("MENUNAME"))->getString(), OdString("shop"));
}

// The report of the test aid: a line per row, with access and value as the set-variable command
// reads them, CTAB as its layout's name.
TEST_F(SystemVariableBindingTest, ReportHasALinePerRow) {
    host.setAPERTURE(12);
    const QStringList lines = SystemVariableReport(db.get());
    ASSERT_EQ(lines.size(), 420);
    EXPECT_EQ(lines.front(), QStringLiteral("MENUNAME\trw\tacad"));
    EXPECT_TRUE(lines.contains(QStringLiteral("APERTURE\trw\t12")));
    EXPECT_TRUE(lines.contains(QStringLiteral("RE-INIT\trw\t0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("AREA\tro\t0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CTAB\trw\tModel")));
    services.host = nullptr;
    EXPECT_TRUE(SystemVariableReport(db.get()).contains(
        QStringLiteral("APERTURE\terror %1").arg(static_cast<int>(eNotInitializedYet))));
}
