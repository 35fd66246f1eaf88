// The frame of the extension-API object: the reserved operations, translated texts, window
// handles, the operations whose work is not built yet, and the extension-side library driven by
// a real extension loaded into the process.

#include "CKVTWrapper.h"
#include "FxApiTestFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

using namespace fxapitest;

namespace {

class ApiFrameTest : public ApiDocumentTest {
protected:
    // A name of the line that the test appends to model space.
    void NameOfNewLine(int64_t* name) { ASSERT_EQ(CFxAPI::GetEntityName(AddLine(), name), 5100); }
};

TEST_F(ApiFrameTest, ReservedOperationsAnswerWhatTheyAlwaysAnswer) {
    db->setERRNO(35);
    EXPECT_EQ(api->ReservedStub(1, 2), 0);
    EXPECT_EQ(db->getERRNO(), 35) << "the stub does not clear";
    EXPECT_EQ(api->ReservedCommandQueryW(u"a", u"b"), 0xFFFF);
    EXPECT_EQ(db->getERRNO(), 0);
    EXPECT_EQ(api->ReservedCommandQueryA("a", nullptr), 0xFFFF);
    struct Case {
        const char* name;
        int result;
    } cases[] = {
        {"ReservedGraphicsFirst", api->ReservedGraphicsFirst()},
        {"ReservedOsnap", api->ReservedOsnap(1, 2, 3)},
        {"ReservedDocumentStringA", api->ReservedDocumentStringA(nullptr, 0, 0)},
        {"ReservedTwoStringsA", api->ReservedTwoStringsA("x", "y")},
        {"ReservedDocumentCallA", api->ReservedDocumentCallA("x", 1, 2, 3, 4, 5, 6, 7)},
        {"ReservedCommandA", api->ReservedCommandA("a", "b", "c", 4)},
        {"ReservedCommandPairA", api->ReservedCommandPairA(nullptr, nullptr)},
        {"ReservedSeventh", api->ReservedSeventh(1, 2, 3, 4, 5, 6)},
        {"DialogsReservedSecond", api->DialogsReservedSecond(1, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -5001) << c.name;
}

TEST_F(ApiFrameTest, ReservedEntitySetsErrorTwoOnlyForANameThatDoesNotResolve) {
    const int64_t none[2] = {0, 0};
    EXPECT_EQ(api->ReservedEntity(none, 0, 0, 0), -5001);
    EXPECT_EQ(db->getERRNO(), 2);
    EXPECT_EQ(api->ReservedEntity(nullptr, 0, 0, 0), -5001);
    EXPECT_EQ(db->getERRNO(), 2);
    int64_t name[2];
    NameOfNewLine(name);
    EXPECT_EQ(api->ReservedEntity(name, 0, 0, 0), -5001);
    EXPECT_EQ(db->getERRNO(), 0);
    const int64_t forged[2] = {0, name[1] + 8};
    EXPECT_EQ(api->ReservedEntity(forged, 0, 0, 0), -5001);
    EXPECT_EQ(db->getERRNO(), 2);
    CKVTWrapper detached;
    EXPECT_EQ(detached.ReservedEntity(none, 0, 0, 0), -5001);
}

TEST_F(ApiFrameTest, ReservedListSetsTheOutputToNullAndTheAnsiFormKeepsItsOwn) {
    kvt_resbufW* wide = api->NewRbW(5005);
    kvt_resbufW* kept = wide;
    EXPECT_EQ(api->ReservedListW(&wide), -5001);
    EXPECT_EQ(wide, nullptr);
    api->RelRbW(kept);
    kvt_resbufA* ansi = reinterpret_cast<kvt_resbufA*>(0x1);
    EXPECT_EQ(api->ReservedListA(&ansi), -5001);
    EXPECT_EQ(ansi, reinterpret_cast<kvt_resbufA*>(0x1));
}

TEST_F(ApiFrameTest, TranslatedTextIsTruncatedToTheBufferAndTerminated) {
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(api->GetTranslatedTextA("CKVTWrapper", "WARNING", small, 4), 5100);
    EXPECT_STREQ(small, "WAR");
    char whole[16];
    EXPECT_EQ(api->GetTranslatedTextA("CKVTWrapper", "WARNING", whole, 16), 5100);
    EXPECT_STREQ(whole, "WARNING");
    char untouched = 'u';
    EXPECT_EQ(api->GetTranslatedTextA("CKVTWrapper", "WARNING", &untouched, 0), 5100);
    EXPECT_EQ(untouched, 'u');
    char16_t wide[3];
    EXPECT_EQ(api->GetTranslatedTextW(u"CKVTWrapper", u"Yes", wide, 3), 5100);
    EXPECT_EQ(std::u16string(wide), u"Ye");
    EXPECT_EQ(api->GetTranslatedTextW(nullptr, nullptr, wide, 3), 5100);
    EXPECT_EQ(std::u16string(wide), u"");
}

TEST_F(ApiFrameTest, HandlesNeedBothOutputsAndAMainWindow) {
    kvt_hwnd main = nullptr, area = reinterpret_cast<kvt_hwnd>(0x2);
    EXPECT_EQ(api->GetHandle(nullptr, &area), -5001);
    // The test services have no main window: refused, nothing written.
    EXPECT_EQ(api->GetHandle(&main, &area), -5001);
    EXPECT_EQ(main, nullptr);
    EXPECT_EQ(area, reinterpret_cast<kvt_hwnd>(0x2));
}

TEST_F(ApiFrameTest, DocumentAccessAndClearUndo) {
    EXPECT_EQ(api->GetDocument(), document.get());
    EXPECT_EQ(api->GetDatabaseIfAny(), db.get());
    EXPECT_EQ(api->GetUserIO(), api->GetUserIOAgain());
    EXPECT_NE(api->GetUserIO(), nullptr);
    EXPECT_EQ(api->ClearUndo(), 5100);
    EXPECT_FALSE(db->hasUndo());
    CKVTWrapper detached;
    EXPECT_EQ(detached.GetDocument(), nullptr);
    EXPECT_EQ(detached.GetDatabaseIfAny(), nullptr);
    EXPECT_EQ(detached.ClearUndo(), -5001);
}

// Operations whose work is not built yet clear the error number and fail cleanly.
TEST_F(ApiFrameTest, OperationsNotBuiltYetClearTheErrorAndFail) {
    db->setERRNO(35);
    // Not attached to its document, the object knows no table: the name is not known (ERRNO 3),
    // and the number of the call before is gone.
    EXPECT_EQ(api->TblNextW(u"LAYER", 1), nullptr);
    EXPECT_EQ(db->getERRNO(), 3);
    EXPECT_EQ(api->Distance(nullptr, nullptr), 0.0);
}

// The test extension is plain C against kvt.h, linked with libKVT.so, and loaded as an extension.
class KvtProbe {
public:
    KvtProbe() : m_handle(dlopen(FX_KVTPROBE, RTLD_NOW | RTLD_LOCAL)) {}
    ~KvtProbe() {
        if (m_handle)
            dlclose(m_handle);
    }
    bool IsLoaded() const { return m_handle != nullptr; }
    int Run(const char* entry) {
        auto function = reinterpret_cast<int (*)()>(dlsym(m_handle, entry));
        return function ? function() : -1;
    }

private:
    void* m_handle;
};

TEST_F(ApiFrameTest, AnExtensionBuildsCopiesAndFreesChainsThroughLibKvt) {
    ASSERT_EQ(FXAPI(), api.get());
    KvtProbe probe;
    ASSERT_TRUE(probe.IsLoaded()) << dlerror();
    EXPECT_EQ(probe.Run("kvtprobe_chains"), 0);
    EXPECT_EQ(probe.Run("kvtprobe_wide_and_errors"), 0);
    EXPECT_EQ(db->getERRNO(), 13) << "the builder's unknown value kind";
}

TEST(KvtWithoutDocument, EveryCallAnswersItsFailureValue) {
    ASSERT_EQ(FXAPI(), nullptr);
    KvtProbe probe;
    ASSERT_TRUE(probe.IsLoaded()) << dlerror();
    EXPECT_EQ(probe.Run("kvtprobe_without_api"), 0);
}

} // namespace
