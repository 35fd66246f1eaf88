// The SDK's registry variables by name: the dictionary rows reach the one host-services object
// whatever drawing is asked, a by-name set converts strictly before it reaches the setter, and
// without host services the rows raise instead of reaching freed services.

#include "../documents/FakeSystemServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxUtils.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"
#include "FxVariableBinding.h"
#include "OdDbSysVarTable.h"
#include "OdRxDictionary.h"

#include <gtest/gtest.h>

namespace {

// Hands out whichever host services pointer a test puts in host. The code under test can therefore
// meet a system services object that has a host, one whose host is null, or no system services
// object at all.
class HostServicesOnly : public FakeSystemServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    // Not owned: the fixture points it at its own member, and one test sets it back to null to
    // play the time before start-up or after shutdown.
    CFxHostAppServicesImpl* host = nullptr;
};

// The registry variables' names as the SDK spells them.
const char* const kRegistryNames[] = {
    "ATTREQ",         "ATTDIA",          "BLIPMODE",        "DELOBJ",           "FILEDIA",
    "COORDS",         "DRAGMODE",        "OSMODE",          "PICKFIRST",        "PICKBOX",
    "PICKSTYLE",      "LWDISPSCALE",     "LWDEFAULT",       "FONTALT",          "PLINETYPE",
    "SAVEROUNDTRIP",  "PROXYSHOW",       "TEXTFILL",        "PREVIEW_WIDTH",    "PREVIEW_HEIGHT",
    "GRIPHOVER",      "GRIPOBJLIMIT",    "GRIPTIPS",        "HPASSOC",          "LOCALROOTPREFIX",
    "LOGFILEMODE",    "MAXHATCHDENSITY", "FIELDDISPLAY",    "R12SaveDeviation", "R12SaveAccuracy",
    "AcisSaveAsMode", "UCSVIEW",         "SAVEDWGCHECKSUM", "GRIPBLOCK",        "GRIPCOLOR",
    "GRIPDYNCOLOR",   "GRIPHOT",         "GRIPS",           "GRIPSIZE",         "SAVEFIDELITY",
    "DWFOSNAP",       "DGNOSNAP",        "THUMBSIZE",       "PUBLISHHATCH",     "OPENPARTIAL",
    "DGNIMPORTMAX",   "PDFOSNAP",        "XFADECTL",        "PLINECACHE",       "DxfTextAdjustAlignment"};

// A buffer as its result type and value text, for comparing buffers of any kind.
std::string Describe(const OdResBuf* rb) {
    // A missing buffer gets a text of its own, so it can be compared and printed in a label like
    // any other instead of being dereferenced.
    if (!rb)
        return "null";
    CFxString text;
    CFxUtils::ConvertToString(text, rb, nullptr, 0);
    // The result type goes in front of the value, so a 16-bit 10 and a 32-bit 10 give different
    // texts. Comparing two descriptions therefore checks the kind of the buffer as well as its
    // content.
    return std::to_string(rb->restype()) + ":" + text.toQString().toStdString();
}

OdRxDictionaryPtr SysVarDictionary() {
    return OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
}

// Adds one host services object and a tracing editor reactor to the drawing fixture. The host
// belongs to no drawing, so its changes are observed through the editor.
class HostVariablesByNameTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
        services.host = &host;
        SetFxSystemServices(&services);
        BindSystemVariables();
        environment.active = db.get();
        // The reactor joins last, so nothing that set-up does ends up in trace.
        editor()->addReactor(&reactor);
    }
    void TearDown() override {
        // The reactor and the services are members of this fixture. Both are unregistered here,
        // before they are destroyed, so neither the editor nor the global services pointer is left
        // referring to them.
        editor()->removeReactor(&reactor);
        SetFxSystemServices(nullptr);
        DatabaseVariablesTest::TearDown();
    }
    // Forgets what earlier steps announced and recorded.
    void Forget() {
        // Tests call this after arranging their start values, so trace and the undo data then hold
        // only the step being checked.
        trace.clear();
        db->clearUndo();
    }

    // OdStaticRxObject lets a reference-counted class live as a plain member: its lifetime is the
    // fixture's, and a release does not delete it.
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    HostServicesOnly services;
    // Must stay declared before reactor, which receives it on construction; members are
    // initialised in the order of their declaration.
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceEditorReactor> reactor{trace};
};

TEST_F(HostVariablesByNameTest, FiftyRowsWithExactKeysReadTheTypedGetterForAnyDrawing) {
    CFxDatabaseImplPtr other = newDatabase();
    OdRxDictionaryPtr dictionary = SysVarDictionary();
    int setters = 0;
    for (const char* name : kRegistryNames) {
        OdSysVarInfoPtr entry = FxFindSysVarInfo(dictionary.get(), OdString(name));
        ASSERT_FALSE(entry.isNull()) << name;
        EXPECT_EQ(entry->mapFn, nullptr) << name;
        // The comparison adds 0 or 1. The list holds fifty names, so a sum of 50 means that no row
        // lacks a setter.
        setters += entry->setFn != nullptr;
    }
    EXPECT_EQ(setters, 50);

    host.setPICKBOX(9);
    // The largest 32-bit unsigned value: a detour through a narrower or floating type of too
    // little precision would alter it.
    host.setPREVIEW_WIDTH(4294967295UL);
    host.setFONTALT(OdString(u"schrift\u00e4\u4e2d.shx"));
    host.setLWDEFAULT(OdDb::kLnWtByLwDefault);
    // The registry macro expands FX_TYPED once for each of its variables. For PICKBOX the entry is
    // "PICKBOX" with the description of host.getPICKBOX(), so the expected texts come from the
    // typed getters and not from a second lookup by name.
    const std::map<std::string, std::string> typed = {
#define FX_TYPED(ID, NAME, ...) {#NAME, Describe(FxToResBuf(host.get##NAME()).get())},
        FX_SYSVARS_REGISTRY(FX_TYPED)
#undef FX_TYPED
    };
    for (const char* name : kRegistryNames) {
        // at() throws for a name that the registry macro spells differently, so a mismatch between
        // the two lists fails the test instead of comparing with an empty text.
        const std::string expected = typed.at(name);
        // The same text must come back through this drawing, through another one and through no
        // drawing at all, since the getter has no per-drawing state to read.
        EXPECT_EQ(Describe(db->getSysVar(OdString(name)).get()), expected) << name;
        EXPECT_EQ(Describe(other->getSysVar(OdString(name)).get()), expected) << name;
        EXPECT_EQ(Describe(OdDbSysVarTable::get(nullptr, OdString(name)).get()), expected) << name;
    }
}

// What a read gives, written back, is the same value: no announcement and no undo record, also for
// the largest unsigned width, a real, the default line weight and a text outside ASCII.
TEST_F(HostVariablesByNameTest, WritingBackWhatWasReadChangesNothing) {
    host.setPREVIEW_WIDTH(4294967295UL);
    host.setLWDISPSCALE(0.55);
    host.setLWDEFAULT(OdDb::kLnWtByLwDefault);
    host.setFONTALT(OdString(u"schrift\u00e4\u4e2d.shx"));
    host.setPROXYSHOW(OdDb::kProxyBoundingBox);
    host.setATTREQ(true);
    Forget();
    for (const char* name : kRegistryNames) {
        // The buffer is passed back untouched, so the conversion in each direction must be the
        // exact inverse of the other; any loss would look like a change and be announced.
        const OdResBufPtr value = db->getSysVar(OdString(name));
        EXPECT_NO_THROW(db->setSysVar(OdString(name), value.get())) << name;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(trace.empty()) << trace.front();
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(host.getPREVIEW_WIDTH(), 4294967295UL);
    EXPECT_EQ(host.getFONTALT(), OdString(u"schrift\u00e4\u4e2d.shx"));
}

// One row per buffer: accepted (the value changes and is announced), silent (converted, refused
// by the variable's rule) or invalid (refused before the setter: eInvalidInput).
TEST_F(HostVariablesByNameTest, ConversionTable) {
    enum Outcome { Accepted, Silent, Invalid };
    struct Case {
        const char* name;
        // A null pointer here stands for a set without a buffer, which must be refused as invalid.
        OdResBufPtr value;
        Outcome outcome;
        std::string after; // the by-name value after an accepted set
    };
    // The value is narrowed to 16 bits here, so cases beyond that range have to use longRb.
    const auto shortRb = [](int v) { return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(v)); };
    // 65546 is 65536 + 10: cut to 16 bits it would become an acceptable PICKBOX of 10, so the
    // conversion has to refuse it. For LWDEFAULT, 65536 + 25 does pass the conversion, and the
    // setter must then refuse the whole number, not see 25.
    const auto longRb = [](OdInt32 v) { return OdResBuf::newRb(OdResBuf::kRtInt32, v); };
    // A real given to an integer variable loses its fraction, so 7.9 is stored as 7 and not
    // rounded to 8.
    const auto realRb = [](double v) { return OdResBuf::newRb(OdResBuf::kRtDouble, v); };
    const auto textRb = [](const char* v) { return OdResBuf::newRb(OdResBuf::kRtString, v); };
    // Signs matter for PREVIEW_WIDTH: a 32-bit -1 is accepted because that is how the largest
    // unsigned value reads back, while a 16-bit or real -1 is invalid.
    const Case cases[] = {
        {"PICKBOX", shortRb(10), Accepted, Describe(shortRb(10).get())},
        {"PICKBOX", longRb(12), Accepted, Describe(shortRb(12).get())},
        {"PICKBOX", realRb(7.9), Accepted, Describe(shortRb(7).get())},
        {"PICKBOX", shortRb(60), Silent, ""},
        {"PICKBOX", textRb("10"), Invalid, ""},
        {"PICKBOX", longRb(65546), Invalid, ""},
        {"PICKBOX", OdResBufPtr(), Invalid, ""},
        {"PICKFIRST", shortRb(1), Accepted, Describe(shortRb(1).get())},
        {"PICKFIRST", shortRb(2), Invalid, ""},
        {"PICKFIRST", shortRb(-1), Invalid, ""},
        {"PREVIEW_WIDTH", longRb(-1), Accepted, Describe(longRb(-1).get())},
        {"PREVIEW_WIDTH", realRb(300.0), Accepted, Describe(longRb(300).get())},
        {"PREVIEW_WIDTH", shortRb(-1), Invalid, ""},
        {"PREVIEW_WIDTH", realRb(-1.0), Invalid, ""},
        {"LWDISPSCALE", realRb(0.5), Accepted, Describe(realRb(0.5).get())},
        {"LWDISPSCALE", shortRb(1), Accepted, Describe(realRb(1.0).get())},
        {"LWDISPSCALE", textRb("0.5"), Invalid, ""},
        {"FONTALT", textRb("txt.shx"), Accepted, Describe(textRb("txt.shx").get())},
        {"FONTALT", shortRb(1), Invalid, ""},
        {"LWDEFAULT", shortRb(211), Accepted, Describe(shortRb(211).get())},
        {"LWDEFAULT", shortRb(26), Silent, ""},
        {"LWDEFAULT", longRb(65536 + 25), Silent, ""},
        {"LWDEFAULT", textRb("25"), Invalid, ""},
        {"PROXYSHOW", shortRb(2), Accepted, Describe(shortRb(2).get())},
        {"PROXYSHOW", shortRb(3), Silent, ""},
        {"PROXYSHOW", longRb(-1), Silent, ""},
    };
    for (const Case& c : cases) {
        const OdString name(c.name);
        // A start value that none of the cases sets.
        db->setSysVar(name, OdString(c.name) == OdString("FONTALT") ? textRb("simplex.shx").get()
                                                                    : shortRb(0).get());
        // Read back instead of assumed, because the variable decides the buffer kind: LWDISPSCALE
        // is started with a 16-bit 0 but reads as a real.
        const std::string before = Describe(db->getSysVar(name).get());
        Forget();

        const OdResult result = FxErrorOf([&] { db->setSysVar(name, c.value.get()); });
        const std::string now = Describe(db->getSysVar(name).get());
        const std::string label = std::string(c.name) + " " + Describe(c.value.get());
        if (c.outcome == Accepted) {
            EXPECT_EQ(result, eOk) << label;
            EXPECT_EQ(now, c.after) << label;
            // One entry before the change and one after it, both from the editor reactor.
            EXPECT_EQ(trace.size(), 2u) << label;
            EXPECT_TRUE(db->hasUndo()) << label;
            continue;
        }
        // A value refused by the variable's own rule still returns eOk, so a caller learns of it
        // only by reading the variable again.
        EXPECT_EQ(result, c.outcome == Invalid ? eInvalidInput : eOk) << label;
        EXPECT_EQ(now, before) << label;
        EXPECT_TRUE(trace.empty()) << label;
        EXPECT_FALSE(db->hasUndo()) << label;
    }
}

// The SDK reads its own field: an accepted set writes it, a refused one leaves it, and undo
// restores both.
TEST_F(HostVariablesByNameTest, SetByNameKeepsTheSdkFieldAndUndoes) {
    host.setPICKBOX(3);
    host.setLWDEFAULT(OdDb::kLnWt025);
    Forget();
    db->setSysVar(OdString("PICKBOX"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(10)).get());
    // The qualified call bypasses any override and asks the SDK base class directly.
    EXPECT_EQ(host.OdDbHostAppServices::getPICKBOX(), 10);
    EXPECT_EQ(trace, (std::vector<std::string>{"editor will PICKBOX (no drawing)",
                                               "editor changed PICKBOX (no drawing)"}));
    db->setSysVar(OdString("PICKBOX"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(60)).get());
    db->setSysVar(OdString("LWDEFAULT"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(26)).get());
    EXPECT_EQ(host.getPICKBOX(), 10);
    EXPECT_EQ(host.OdDbHostAppServices::getPICKBOX(), 10);
    EXPECT_EQ(host.OdDbHostAppServices::getLWDEFAULT(), OdDb::kLnWt025);
    EXPECT_EQ(trace.size(), 2u);

    // Opens a new record, so the undo that follows takes back the accepted PICKBOX set and returns
    // to 3.
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(host.getPICKBOX(), 3);
    EXPECT_EQ(host.OdDbHostAppServices::getPICKBOX(), 3);
}

// If binding left this getter in place, the read below would give -7 instead of 4. Likewise the
// empty setter would leave PICKBOX at 4 instead of 6.
OdResBufPtr SeededGetter(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-7));
}
void SeededSetter(OdDbDatabase*, const OdResBuf*) {}
void SeededMap(const OdDbDatabase*, OdResBuf*, int) {}

TEST_F(HostVariablesByNameTest, AnEntryAlreadyThereIsReused) {
    // A separate dictionary keeps the seeded row out of the one in the system registry.
    OdRxDictionaryPtr dictionary = odrxCreateRxDictionary();
    OdSysVarInfoPtr seeded = NewSysVarInfo();
    seeded->getFn = &SeededGetter;
    seeded->setFn = &SeededSetter;
    seeded->mapFn = &SeededMap;
    dictionary->putAt(OdString("PICKBOX"), seeded.get());

    BindSystemVariables(dictionary.get());
    // The second run meets rows that are already bound and must leave the same result.
    BindSystemVariables(dictionary.get());
    // Pointer identity: the entry object stays, and only its functions are replaced.
    EXPECT_EQ(FxFindSysVarInfo(dictionary.get(), OdString("PICKBOX")).get(), seeded.get());
    EXPECT_EQ(seeded->mapFn, nullptr);
    host.setPICKBOX(4);
    EXPECT_EQ(seeded->getFn(nullptr)->getInt16(), 4);
    seeded->setFn(nullptr, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(6)).get());
    EXPECT_EQ(host.getPICKBOX(), 6);
    EXPECT_FALSE(FxFindSysVarInfo(dictionary.get(), OdString("FILEDIA")).isNull());
}

// Before start-up made the host services and after shutdown freed them.
TEST_F(HostVariablesByNameTest, WithoutHostServices) {
    const OdResBufPtr ten = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(10));
    // The first pass has services without a host, the second no services at all. The cast gives
    // both list elements the same type, which a bare nullptr would not.
    for (HostServicesOnly* present : {&services, static_cast<HostServicesOnly*>(nullptr)}) {
        SetFxSystemServices(present);
        services.host = nullptr;
        EXPECT_EQ(FxErrorOf([&] { db->getSysVar(OdString("PICKBOX")); }), eNotInitializedYet);
        EXPECT_EQ(FxErrorOf([&] { db->setSysVar(OdString("PICKBOX"), ten.get()); }), eNotInitializedYet);
        EXPECT_EQ(FxErrorOf([&] {
                      db->setSysVar(OdString("PICKBOX"), OdResBuf::newRb(OdResBuf::kRtString, "x").get());
                  }),
                  eInvalidInput)
            << "the buffer is converted before the owner is looked for";
    }
    EXPECT_TRUE(trace.empty());
}

} // namespace
