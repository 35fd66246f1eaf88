/*
 * Tests what the runtime offers between odInitialize and odUninitialize: the system registry and
 * its dictionaries, the editor, overrules, error texts and file requests. Tests on the Runtime
 * fixture find it started and rely on TearDown for the matching shutdown. The start-up test makes
 * the pair of calls itself, because it installs its own services and looks at what is left
 * afterwards. The assert hook is tested without the runtime.
 */
#include "OdAssert.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"
#include "OdRxOverrule.h"
#include "OdSysVarInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Program services that answer message texts themselves.
class ShoutingServices : public OdRxSystemServices {
public:
    // Upper-casing the base text marks it, so a test can tell whether a message went through these
    // services.
    OdString formatMessage(unsigned int code, va_list* args) override {
        return OdRxSystemServices::formatMessage(code, args).makeUpper();
    }
};

// An object registered as the editor that is not the SDK's editor class.
class ForeignEditor : public OdEditor {
public:
    void addReactor(OdRxEventReactor*) override {}
    void removeReactor(OdRxEventReactor*) override {}
};

// The database argument is ignored, which lets the test call the getter with a null database.
OdResBufPtr getSeven(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7));
}

struct Runtime : ::testing::Test {
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override { odUninitialize(); }
};

std::string g_lastAssert;
// The hook returns normally, so execution goes on after the failed assertion and the test can read
// the recorded expression.
void recordAssert(const char* expression, const char*, int) {
    g_lastAssert = expression;
}

} // namespace

TEST_F(Runtime, SystemVariableDictionaryIgnoresCaseAndPutAtReturnsThePreviousEntry) {
    OdRxDictionaryPtr dict = odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY));
    ASSERT_FALSE(dict.isNull());
    OdSmartPtr<OdSysVarInfo> first = OdRxObjectImpl<OdSysVarInfo>::createObject();
    EXPECT_EQ(first->getFn, nullptr);
    EXPECT_EQ(first->setFn, nullptr);
    EXPECT_EQ(first->mapFn, nullptr);
    first->getFn = &getSeven;
    const OdUInt32 before = dict->numEntries(); // the database registers its own variables
    // putAt() returns the entry that was stored before, so null here means that the key was new.
    EXPECT_TRUE(dict->putAt(OdString("SDKTESTVAR"), first).isNull());

    OdSmartPtr<OdSysVarInfo> found = dict->getAt(OdString("sdkTestVar"));
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found->getFn(nullptr)->getInt16(), 7);
    EXPECT_EQ(found->isA(), OdRxObject::desc()); // no class description of its own

    OdSmartPtr<OdSysVarInfo> second = OdRxObjectImpl<OdSysVarInfo>::createObject();
    // The other spelling meets the same key: the value is replaced, the old one comes back, and
    // the count is one above the start, not two.
    EXPECT_EQ(dict->putAt(OdString("SdkTestVar"), second), first);
    EXPECT_EQ(dict->numEntries(), before + 1);
    bool firstSpellingKept = false;
    for (OdRxDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
        firstSpellingKept |= it->getKey() == OdString("SDKTESTVAR");
    EXPECT_TRUE(firstSpellingKept);
    // remove() hands back the entry it took out, so a second removal gives null.
    EXPECT_EQ(dict->remove(OdString("sdktestVAR")), second);
    EXPECT_TRUE(dict->remove(OdString("SDKTESTVAR")).isNull());
}

TEST_F(Runtime, DictionariesIterateInInsertionOrSortedOrder) {
    // The argument asks for keys that respect case, unlike the dictionaries made with false
    // further down.
    OdRxDictionaryPtr dict = odrxCreateRxDictionary(true);
    for (const char* key : {"b", "C", "a"})
        dict->putAt(OdString(key), OdRxObjectImpl<OdSysVarInfo>::createObject());
    auto keys = [](OdRxDictionaryIteratorPtr it) {
        std::string s;
        for (; !it->done(); it->next())
            s += it->getKey().toUtf8();
        return s;
    };
    EXPECT_EQ(keys(dict->newIterator(OdRx::kDictCollated)), "bCa");
    // 'C' is 0x43 and 'a' is 0x61, so capitals come before all small letters.
    EXPECT_EQ(keys(dict->newIterator(OdRx::kDictSorted)), "Cab"); // code-unit order
    EXPECT_TRUE(dict->getAt(OdString("c")).isNull());             // case-sensitive
    OdRxDictionaryIteratorPtr it = dict->newIterator();
    dict->remove(OdString("C")); // the walk keeps its snapshot
    EXPECT_EQ(keys(it), "bCa");
    // keys() received a copy of the smart pointer, not of the iterator, so its walk has left this
    // same iterator at the end.
    EXPECT_THROW(it->object(), OdError); // past the end
    EXPECT_TRUE(it->isKindOf(OdRxIterator::desc()));
}

TEST_F(Runtime, RegistryHoldsTheEditorUnderBothNamesAndAForeignEditorThrowsAtTheSender) {
    EXPECT_EQ(odedEditor(), static_cast<OdEditor*>(odrxEvent()));
    EXPECT_FALSE(OdEditorImpl::cast(odedEditor()).isNull());
    EXPECT_TRUE(odrxServiceDictionary()->getAt(OdString("OdCrypt")).isNull());

    // The start-up replaces the editor in the registry; a sender casting to the SDK's editor class
    // then gets the class error.
    odrxSysRegistry()->putAt(OdString("OdEditor"), OdRxObjectImpl<ForeignEditor>::createObject());
    // The foreign editor is an OdEditor, so odedEditor() itself succeeds; the raise comes from the
    // conversion to OdEditorImplPtr, which is why the declaration stands inside the macro.
    EXPECT_THROW(OdEditorImplPtr impl = odedEditor(), OdError_NotThatKindOfClass);
    // A result buffer is no OdEditor at all, so now odedEditor() raises without a further cast.
    odrxSysRegistry()->putAt(OdString("OdEditor"), OdResBuf::newRb());
    EXPECT_THROW(odedEditor(), OdError_NotThatKindOfClass);
}

TEST(RuntimeStartup, ErrorTextsComeFromTheInstalledServicesUntilShutdown) {
    OdSmartPtr<ShoutingServices> services = OdRxObjectImpl<ShoutingServices>::createObject();
    odInitialize(services);
    EXPECT_EQ(odSystemServices(), services.get());
    EXPECT_EQ(OdError(eNoFileName).description(), OdString("NO FILENAME"));
    EXPECT_EQ(odSystemServices()->formatMsg(sidNotThatKindOfClass, u"A", u"B"),
              OdString("OBJECT OF CLASS A CAN'T BE CAST TO B."));
    odUninitialize();
    EXPECT_EQ(odSystemServices(), nullptr);
    // Without installed services the description falls back to the plain text, no longer in
    // capitals.
    EXPECT_EQ(OdError(eNoFileName).description(), OdString("No filename"));
    // Shutdown must give back the runtime's reference, leaving only the one held by this test.
    EXPECT_EQ(services->numRefs(), 1);
}

TEST_F(Runtime, OverrulesApplyThroughParentClassesWhileOverrulingIsOn) {
    OdRxOverrulePtr first = OdRxObjectImpl<OdRxOverrule>::createObject();
    OdRxOverrulePtr second = OdRxObjectImpl<OdRxOverrule>::createObject();
    OdRxOverrule::addOverrule(OdRxObject::desc(), first, true);
    OdRxOverrule::addOverrule(OdRxObject::desc(), second, false); // to the front
    // Both overrules were added to OdRxObject and are found for OdResBuf, because the look-up
    // climbs to parent classes.
    OdArray<OdRxOverrulePtr> list = OdRxOverrule::overrulesFor(OdResBuf::desc());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], second);
    // The array holds references too; left filled, it would upset the check below that second has
    // a single reference.
    list.clear();

    OdResBufPtr subject = OdResBuf::newRb();
    // The overrules are registered, but hasOverrule() answers false until overruling is switched
    // on, while overrulesFor() listed them regardless of the switch.
    EXPECT_FALSE(OdRxOverrule::hasOverrule(subject, OdRxOverrule::desc()));
    OdRxOverrule::setIsOverruling(true);
    EXPECT_TRUE(OdRxOverrule::hasOverrule(subject, OdRxOverrule::desc()));
    EXPECT_TRUE(OdRxOverrule::removeOverrule(OdRxObject::desc(), first));
    EXPECT_FALSE(OdRxOverrule::removeOverrule(OdRxObject::desc(), first));
    odUninitialize(); // drops the rest and switches overruling off
    EXPECT_FALSE(OdRxOverrule::isOverruling());
    EXPECT_EQ(second->numRefs(), 1);
    // Starts the runtime again so that TearDown has a start to match its shutdown.
    odInitialize(nullptr);
}

TEST_F(Runtime, BaseServicesFileRequests) {
    OdRxSystemServices* svc = odSystemServices();
    char path[] = "/tmp/sdk-services-XXXXXX";
    // mkstemp fills in the X characters and creates the file, so path names an existing empty
    // file; only its name is needed, and the descriptor is closed.
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const OdString name(path);

    // Turns the outcome of opening for reading into a code, eOk when nothing is raised, so that
    // failures can be compared directly.
    auto code = [&](const OdString& n) {
        try {
            svc->createFile(n, Oda::kFileRead);
        } catch (const OdError& e) {
            return e.code();
        }
        return eOk;
    };
    EXPECT_EQ(code(OdString()), eNoFileName);
    EXPECT_EQ(code(name + OdString(".missing")), eCantOpenFile);

    {
        // The inner block ends the stream's life, so the file is written and closed before its
        // size is asked for.
        OdStreamBufPtr out = svc->createFile(name, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
        out->putBytes("hello", 5);
    }
    EXPECT_EQ(svc->getFileSize(name), 5);
    EXPECT_GE(svc->getFileMTime(name), 0);
    // -1 marks a missing file, which is why the time of the existing file is only required to be
    // at least 0.
    EXPECT_EQ(svc->getFileMTime(name + OdString(".missing")), -1);
    EXPECT_EQ(svc->getFileCTime(name + OdString(".missing")), -1);
    EXPECT_TRUE(svc->accessFile(name, Oda::kFileRead));
    EXPECT_TRUE(svc->accessFile(name, Oda::kFileWrite));
    // A request that names no kind of access is refused even for a file that exists.
    EXPECT_FALSE(svc->accessFile(name, 0));
    EXPECT_FALSE(svc->accessFile(name + OdString(".missing"), Oda::kFileRead));
    EXPECT_EQ(svc->getFileSize(name), 5); // probes change nothing

    OdStreamBufPtr in = svc->createFile(name);
    // Six zeroed characters for five bytes leave the terminator that the string comparison needs.
    char buf[6] = {};
    in->getBytes(buf, 5);
    EXPECT_STREQ(buf, "hello");
    // All five bytes are read, so one more raises instead of returning an end marker.
    EXPECT_THROW(in->getByte(), OdError);
    std::remove(path);

    EXPECT_EQ(svc->reservedOperation1(), eNotImplementedYet);
    EXPECT_EQ(svc->reservedOperation2(), 3);
    OdString guid = svc->createGuid();
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(guid.getLength(), 38);
    EXPECT_NE(guid, svc->createGuid());
}

TEST(OdAssertHook, SetReturnsThePreviousHook) {
    OdAssertFuncType before = odSetAssertFunc(&recordAssert);
    ODA_ASSERT(1 + 1 == 3);
    EXPECT_EQ(g_lastAssert, "1 + 1 == 3");
    // Putting the old hook back also returns the one being replaced, which proves that
    // recordAssert was installed. Without this step it would stay in place for later tests.
    EXPECT_EQ(odSetAssertFunc(before), &recordAssert);
}

// A dictionary that ignores case folds each key as the runtime's upper-casing does: Latin-1, Greek
// and Cyrillic letters meet their capitals, other code units only themselves, and keys longer
// than the look-up's stack buffer behave like short ones.
TEST_F(Runtime, CaseIgnoringDictionaryMatchesKeysByTheirUpperCaseFold) {
    OdRxDictionaryPtr dict = odrxCreateRxDictionary(false);
    const std::u16string longKey(100, u'k'), longCapital(100, u'K');
    struct Case {
        std::u16string stored, asked;
        bool found;
    };
    // The pairs probe the fold's edges. Cyrillic needs two offsets: U+0436 lies 0x20 above its
    // capital and U+0451 lies 0x50 above. The division sign U+00F7 lies 0x20 above the
    // multiplication sign U+00D7, so a fold that subtracted 0x20 across the whole range would
    // wrongly join them.
    const Case cases[] = {
        {u"pickbox", u"PickBox", true},
        {u"\u00e4rger", u"\u00c4RGER", true},     // a-umlaut
        {u"\u03b1\u03b2", u"\u0391\u0392", true}, // Greek alpha beta
        {u"\u0451\u0436", u"\u0401\u0416", true}, // Cyrillic io zhe
        {longKey, longCapital, true},
        {u"\u03c2", u"\u03a3", false}, // a final sigma stays itself
        {u"\u00ff", u"\u0178", false}, // so does y-diaeresis
        {u"\u00f7", u"\u00d7", false}, // and the division sign is no letter
        {longKey + u"x", longCapital, false},
    };
    for (const Case& c : cases) {
        const OdString stored(c.stored), asked(c.asked);
        dict->putAt(stored, OdRxObjectImpl<OdSysVarInfo>::createObject());
        EXPECT_EQ(dict->has(asked), c.found) << OdString(c.stored).toUtf8();
        EXPECT_EQ(dict->getAt(asked).isNull(), !c.found) << OdString(c.stored).toUtf8();
        // Each case takes its key out again, so it cannot answer for a later one and the count
        // ends at 0.
        EXPECT_FALSE(dict->remove(stored).isNull());
        EXPECT_FALSE(dict->has(stored));
    }
    EXPECT_EQ(dict->numEntries(), 0u);
}

// Re-putting a key under another spelling keeps its place and id; a removed key comes back last.
// Sorted walks follow the fold, so '_' (after 'Z') sorts after letters of either case.
TEST_F(Runtime, CaseIgnoringDictionaryKeepsInsertionAndFoldedKeyOrder) {
    OdRxDictionaryPtr dict = odrxCreateRxDictionary(false);
    auto put = [&](const char* key) {
        OdUInt32 id = 0;
        dict->putAt(OdString(key), OdRxObjectImpl<OdSysVarInfo>::createObject(), &id);
        return id;
    };
    auto keys = [](OdRxDictionaryIteratorPtr it) {
        std::string s;
        for (; !it->done(); it->next())
            s += it->getKey().toUtf8() + " ";
        return s;
    };
    for (const char* key : {"a_", "ab", "B", "c"})
        put(key);
    // "b" meets the stored "B" and replaces its value; the entry keeps its place and first
    // spelling, as the walks below show.
    const OdUInt32 idOfB = put("b");
    EXPECT_EQ(dict->getAt(idOfB), dict->getAt(OdString("B")));
    dict->remove(OdString("AB"));
    put("Ab");
    // The 200 keys are added as "z0", "z1" and so on and removed as "Z0", "Z1". Growing and
    // emptying the index must leave the order of the other four keys untouched.
    for (int i = 0; i < 200; ++i) // grows the index past several rehashes
        put(("z" + std::to_string(i)).c_str());
    for (int i = 0; i < 200; ++i)
        dict->remove(OdString(("Z" + std::to_string(i)).c_str()));
    EXPECT_EQ(keys(dict->newIterator(OdRx::kDictCollated)), "a_ B c Ab ");
    // By the fold "Ab" is "AB" and "a_" is "A_", and 'B' (0x42) comes before '_' (0x5F). Folding
    // to lower case would reverse them, since 'b' is 0x62.
    EXPECT_EQ(keys(dict->newIterator(OdRx::kDictSorted)), "Ab a_ B c ");
    EXPECT_TRUE(dict->has(OdString("A_")));
}
