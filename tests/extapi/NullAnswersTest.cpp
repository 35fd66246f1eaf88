// A call that answers NULL instead of what it hands out has failed, and ERRNO says why, as after a
// call that answers KVT_ERROR: an unknown table name (kvt_tblsearch, kvt_tblnext) left ERRNO at 0.
// Only the calls whose NULL is an answer of its own ("none": no arguments, no functions, no
// sub-keys, no drawing) leave it at 0. Every operation of the table that answers a pointer has a
// row here, so one added later fails until its NULL is placed. The walks end the same way: past
// the last entity, record or entry, and for the first entity of an empty drawing, a call fails with
// ERRNO 5.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "kvt.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>

using namespace fxapitest;

namespace {

#define FX_POINTER_ROW(name, kvt, result, ...)                                                               \
    if (std::is_pointer_v<result>)                                                                           \
        exports.insert(#kvt);
std::set<std::string> PointerOperations() {
    std::set<std::string> exports;
    FX_API_OPERATIONS(FX_POINTER_ROW, FX_POINTER_ROW)
    return exports;
}
#undef FX_POINTER_ROW

kvt_resbufA* VBuildList(int type, ...) {
    va_list values;
    va_start(values, type);
    kvt_resbufA* chain = kvt_vbuildlist(type, values);
    va_end(values);
    return chain;
}

kvt_resbufW* VBuildListW(int type, ...) {
    va_list values;
    va_start(values, type);
    kvt_resbufW* chain = kvt_vbuildlistw(type, values);
    va_end(values);
    return chain;
}

// Steps a walk until it answers NULL: the answer of the step past its end (not NULL for a walk
// that does not end).
template <typename Step> const void* PastTheEnd(Step step) {
    static const char endless = 0;
    for (int i = 0; i < 1000; ++i) {
        kvt_resbufA* answer = step(i == 0);
        if (!answer)
            return nullptr;
        kvt_relrb(answer);
    }
    return &endless;
}

class NullAnswersTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        api->AttachDocument(document.get());
        // The entity data filer the program registers at start.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
    }
};

struct Row {
    const char* exportName;
    const char* what;
    // The call; its answer must be NULL.
    std::function<const void*(const int64_t* dictionary)> call;
    // The error number it leaves: 0 where NULL answers "none".
    int errorNumber;
};

// Operations that answer NULL only where no drawing is open (there is no ERRNO then) or when
// memory runs out, and why no call here reaches their NULL.
const std::map<std::string, const char*> kNoNullHere = {
    {"kvt_newrb", "any type makes a record"},
    {"kvt_newrbw", "any type makes a record"},
    {"kvt_converttow", "converting fails only without memory"},
    {"kvt_converttoa", "converting fails only without memory"},
    {"kvt_input", "every answer, a cancel too, is a chain"},
    {"kvt_inputw", "every answer, a cancel too, is a chain"},
    {"kvt_getdocument", "the document's own object"},
    {"kvt_getdatabase", "the document's own object"},
    {"kvt_getuserio", "the document's own object"},
    {"kvt_getuserioagain", "the document's own object"},
    {"kvt_getimages", "the program's own object"},
    {"kvt_getselectionsets", "the document's own object"},
    {"kvt_getdatabasereactor", "the document's own object"},
    {"kvt_getdatabasereactoragain", "the document's own object"},
    {"kvt_getselectreactor", "the document's own object"},
    {"kvt_getselectreactoragain", "the document's own object"},
    {"kvt_createimagetracker", "with a drawing a tracker always starts"},
    {"kvt_getdatabaseifany", "NULL means no drawing, where there is no ERRNO"},
};

TEST_F(NullAnswersTest, ANullAnswerFailsWithItsErrnoUnlessItMeansNone) {
    ASSERT_EQ(FXAPI(), api.get());
    const int64_t noEntity[2] = {0, 0x7ffffff0};
    const Row rows[] = {
        {"kvt_getargs", "outside a LISP function: no arguments", [](auto) { return kvt_getargs(); }, 0},
        {"kvt_getargsw", "outside a LISP function: no arguments", [](auto) { return kvt_getargsw(); }, 0},
        {"kvt_enginegetargs", "no engine: no arguments", [](auto) { return kvt_enginegetargs(); }, 0},
        {"kvt_lisprequestlist", "no functions registered", [](auto) { return kvt_lisprequestlist(); }, 0},
        {"kvt_lisprequestlistw", "no functions registered", [](auto) { return kvt_lisprequestlistw(); }, 0},
        {"kvt_enginelistrequest", "no engine: no functions", [](auto) { return kvt_enginelistrequest(); }, 0},
        {"kvt_buildlist", "a type of no kind", [](auto) { return kvt_buildlist(5011, 0); }, 13},
        {"kvt_buildlistw", "a type of no kind", [](auto) { return kvt_buildlistw(5011, 0); }, 13},
        {"kvt_vbuildlist", "a type of no kind", [](auto) { return VBuildList(5011, 0); }, 13},
        {"kvt_vbuildlistw", "a type of no kind", [](auto) { return VBuildListW(5011, 0); }, 13},
        {"kvt_strmalloc", "a negative length", [](auto) { return kvt_strmalloc(-1); }, KVT_ERRNO_BAD_VALUE},
        {"kvt_strmallocw", "a negative length", [](auto) { return kvt_strmallocw(-1); }, KVT_ERRNO_BAD_VALUE},
        {"kvt_malloc", "no bytes", [](auto) { return kvt_malloc(0); }, KVT_ERRNO_FAILED},
        {"kvt_entget", "a name of no entity", [&](auto) { return kvt_entget(noEntity, 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_entgetw", "a name of no entity", [&](auto) { return kvt_entgetw(noEntity, 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_entgetx", "a name of no entity", [&](auto) { return kvt_entgetx(noEntity, nullptr, 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_entgetxw", "a name of no entity", [&](auto) { return kvt_entgetxw(noEntity, nullptr, 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_hookentget", "a name of no entity", [&](auto) { return kvt_hookentget(noEntity, 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_hookentgetw", "a name of no entity", [&](auto) { return kvt_hookentgetw(noEntity, 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_tblnext", "a table name of no table", [](auto) { return kvt_tblnext("NOSUCHTABLE", 1); },
         KVT_ERRNO_BAD_VALUE},
        {"kvt_tblnextw", "a table name of no table", [](auto) { return kvt_tblnextw(u"NOSUCHTABLE", 1); },
         KVT_ERRNO_BAD_VALUE},
        {"kvt_tblnext", "past the last record",
         [](auto) { return PastTheEnd([](bool first) { return kvt_tblnext("LAYER", first); }); },
         KVT_ERRNO_FAILED},
        {"kvt_tblsearch", "a table name of no table",
         [](auto) { return kvt_tblsearch("NOSUCHTABLE", "0", 0); }, KVT_ERRNO_BAD_VALUE},
        {"kvt_tblsearchw", "a table name of no table",
         [](auto) { return kvt_tblsearchw(u"NOSUCHTABLE", u"0", 0); }, KVT_ERRNO_BAD_VALUE},
        {"kvt_tblsearch", "a record the table does not hold",
         [](auto) { return kvt_tblsearch("LAYER", "NOSUCHLAYER", 0); }, KVT_ERRNO_FAILED},
        {"kvt_tblsearchw", "a record the table does not hold",
         [](auto) { return kvt_tblsearchw(u"LAYER", u"NOSUCHLAYER", 0); }, KVT_ERRNO_FAILED},
        {"kvt_dictsearch", "a key the dictionary does not hold",
         [](const int64_t* dictionary) { return kvt_dictsearch(dictionary, "NOSUCHKEY", 0); },
         KVT_ERRNO_FAILED},
        {"kvt_dictsearchw", "a key the dictionary does not hold",
         [](const int64_t* dictionary) { return kvt_dictsearchw(dictionary, u"NOSUCHKEY", 0); },
         KVT_ERRNO_FAILED},
        {"kvt_dictsearch", "a name of no dictionary", [&](auto) { return kvt_dictsearch(noEntity, "X", 0); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_dictnext", "past the last entry",
         [](const int64_t* dictionary) {
             return PastTheEnd([dictionary](bool first) { return kvt_dictnext(dictionary, first); });
         },
         KVT_ERRNO_FAILED},
        {"kvt_dictnextw", "a name of no dictionary", [&](auto) { return kvt_dictnextw(noEntity, 1); },
         KVT_ERRNO_BAD_NAME},
        {"kvt_regenumkeys", "a key that is not there",
         [](auto) { return kvt_regenumkeys("HKEY_CURRENT_USER\\Software\\KvtNullAnswers\\NoSuchKey", 0); },
         KVT_ERRNO_FAILED},
        {"kvt_regenumkeysw", "a key that is not there",
         [](auto) { return kvt_regenumkeysw(u"HKEY_CURRENT_USER\\Software\\KvtNullAnswers\\NoSuchKey", 0); },
         KVT_ERRNO_FAILED},
        {"kvt_regquery", "a key that is not there",
         [](auto) { return kvt_regquery("HKEY_CURRENT_USER\\Software\\KvtNullAnswers\\NoSuchKey", "Value"); },
         KVT_ERRNO_FAILED},
        {"kvt_regqueryw", "a key that is not there",
         [](auto) {
             return kvt_regqueryw(u"HKEY_CURRENT_USER\\Software\\KvtNullAnswers\\NoSuchKey", u"Value");
         },
         KVT_ERRNO_FAILED},
        {"kvt_getactiveview", "a drawing shown in no view", [](auto) { return kvt_getactiveview(); },
         KVT_ERRNO_FAILED},
    };
    int64_t dictionary[2] = {0, 0};
    ASSERT_EQ(kvt_namedobjdict(dictionary), KVT_NORM);

    std::set<std::string> placed;
    for (const auto& [exportName, why] : kNoNullHere)
        placed.insert(exportName);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.exportName) + ": " + row.what);
        placed.insert(row.exportName);
        // As after a call that worked.
        db->setERRNO(0);
        EXPECT_EQ(row.call(dictionary), nullptr);
        EXPECT_EQ(db->getERRNO(), row.errorNumber);
    }
    for (const std::string& exportName : PointerOperations())
        EXPECT_TRUE(placed.count(exportName)) << exportName << " answers a pointer but has no row";
}

TEST_F(NullAnswersTest, TheEntityWalkFailsWithErrno5PastItsEnd) {
    ASSERT_EQ(FXAPI(), api.get());
    int64_t entity[2] = {0, 0};
    // An empty drawing has no first entity.
    db->setERRNO(0);
    EXPECT_EQ(kvt_entnext(nullptr, entity), KVT_ERROR);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_FAILED);
    db->setERRNO(0);
    EXPECT_EQ(kvt_entlast(entity), KVT_ERROR);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_FAILED);

    AddLine();
    ASSERT_EQ(kvt_entnext(nullptr, entity), KVT_NORM);
    EXPECT_EQ(db->getERRNO(), 0);
    int64_t next[2] = {0, 0};
    EXPECT_EQ(kvt_entnext(entity, next), KVT_ERROR);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_FAILED);
    const int64_t noEntity[2] = {0, 0x7ffffff0};
    EXPECT_EQ(kvt_entnext(noEntity, next), KVT_ERROR);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_NAME);
}

} // namespace
