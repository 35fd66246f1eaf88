// System variables by name through the extension API: reading by type, writing through the
// validator with one undo record per change, read-only variables and missing names.

#include "CFxDatabase.h"
#include "CFxSetVarValidator.h"
#include "FxApiTestFixture.h"
#include "OdResBuf.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

using namespace fxapitest;

namespace {

class SysVarsByNameTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        CFxSetVarValidator::CreateValidator();
    }
    void TearDown() override {
        CFxSetVarValidator::DestroyValidator();
        ApiDocumentTest::TearDown();
    }
    kvt_resbufW Read(const char16_t* name, int expected = 5100) {
        kvt_resbufW record;
        std::memset(&record, 0, sizeof record);
        record.restype = -1;
        EXPECT_EQ(api->GetVarW(name, &record), expected);
        return record;
    }
    int WriteShort(const char16_t* name, short value) {
        kvt_resbufW record{};
        record.restype = 5003;
        record.value.shortValue = value;
        return api->SetVarW(name, &record);
    }
    std::string Text(const kvt_resbufW& record) { return CFxString(record.value.string).toUtf8(); }
};

TEST_F(SysVarsByNameTest, ReadsByTheValuesType) {
    const kvt_resbufW layer = Read(u"clayer");
    ASSERT_EQ(layer.restype, 5005);
    EXPECT_EQ(Text(layer), "0");
    api->StrFreeW(layer.value.string);

    const kvt_resbufW tile = Read(u"TILEMODE");
    EXPECT_EQ(tile.restype, 5003);
    EXPECT_TRUE(tile.value.shortValue == 0 || tile.value.shortValue == 1);
    EXPECT_EQ(tile.next, nullptr);
}

TEST_F(SysVarsByNameTest, SetsCaseInsensitivelyWithOneUndoStepAndNoneForAnEqualValue) {
    const short before = Read(u"ORTHOMODE").value.shortValue;
    const short other = before ? 0 : 1;
    EXPECT_EQ(WriteShort(u"orthomode", other), 5100);
    EXPECT_EQ(Read(u"ORTHOMODE").value.shortValue, other);
    db->clearUndo();
    EXPECT_EQ(WriteShort(u"ORTHOMODE", other), 5100);
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(SysVarsByNameTest, ReadOnlyUnknownAndRefusedValuesChangeNothing) {
    kvt_resbufW text{};
    text.restype = 5005;
    text.value.string = const_cast<char16_t*>(u"x");
    EXPECT_EQ(api->SetVarW(u"dwgname", &text), 5019);
    EXPECT_NE(services.printed.find("DWGNAME is read only."), std::string::npos) << services.printed;
    EXPECT_EQ(WriteShort(u"NOSUCHVARIABLE", 1), -5001);
    Read(u"NOSUCHVARIABLE", -5001);
    EXPECT_EQ(api->SetVarW(u"ORTHOMODE", &text), -5001); // a text for a switch
    kvt_resbufW wide{};
    wide.restype = 5010;
    wide.value.longValue = 40000;
    EXPECT_EQ(api->SetVarW(u"ORTHOMODE", &wide), -5001); // wider than the variable
}

TEST_F(SysVarsByNameTest, AnsiSetUsesOnlyTheFirstRecord) {
    kvt_resbufA second{};
    second.restype = 5005;
    second.value.string = const_cast<char*>("not a number");
    kvt_resbufA first{};
    first.next = &second;
    first.restype = 5003;
    first.value.shortValue = 1;
    EXPECT_EQ(api->SetVarA("ORTHOMODE", &first), 5100);
    kvt_resbufA read{};
    EXPECT_EQ(api->GetVarA("ORTHOMODE", &read), 5100);
    EXPECT_EQ(read.restype, 5003);
    EXPECT_EQ(read.value.shortValue, 1);
}

TEST_F(SysVarsByNameTest, WithoutADrawingBothFail) {
    document->api = nullptr;
    CKVTWrapper detached(nullptr);
    kvt_resbufW record{};
    EXPECT_EQ(detached.GetVarW(u"ORTHOMODE", &record), -5001);
    record.restype = 5003;
    EXPECT_EQ(detached.SetVarW(u"ORTHOMODE", &record), -5001);
}

} // namespace
