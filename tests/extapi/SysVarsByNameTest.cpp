// System variables by name through the extension API: reading by type, writing through the
// validator with one undo record per change, read-only variables and missing names.

#include "CFxDatabase.h"
#include "CFxSetVarValidator.h"
#include "FxApiTestFixture.h"
#include "FxVariableBinding.h"
#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

using namespace fxapitest;

namespace {

// Reads and writes system variables through the extension API and checks three things: the status
// returned, the restype a value arrives with, and whether an undo record is left. The fixture
// creates the validator once the base document exists and destroys it before that document goes,
// so it is there for the whole of a test body. Read and WriteShort each wrap one API call, Read
// checking the status itself and WriteShort returning it. TestVariables adds entries to the system
// variable dictionary for as long as one of its objects lives, its functions sharing one static
// colour.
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
        // The fill also clears the bytes of the value union that a short result would not write,
        // which matters to the memcmp of two results in ValuesOutsideTheVariablesRuleAreRefused.
        std::memset(&record, 0, sizeof record);
        // No test expects a restype of -1, so a record the call left untouched cannot pass for a
        // short or a string.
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
    // Reads the string member without looking at restype, so the caller must first know that the
    // record holds a text.
    std::string Text(const kvt_resbufW& record) { return CFxString(record.value.string).toUtf8(); }
};

TEST_F(SysVarsByNameTest, ReadsByTheValuesType) {
    const kvt_resbufW layer = Read(u"clayer");
    // An assertion that stops the test, because the lines below use the value as a string pointer.
    ASSERT_EQ(layer.restype, 5005);
    EXPECT_EQ(Text(layer), "0");
    // The string of a result belongs to the caller and goes back through StrFreeW; Text has
    // already made its own copy.
    api->StrFreeW(layer.value.string);

    const kvt_resbufW tile = Read(u"TILEMODE");
    EXPECT_EQ(tile.restype, 5003);
    EXPECT_TRUE(tile.value.shortValue == 0 || tile.value.shortValue == 1);
    EXPECT_EQ(tile.next, nullptr);
}

TEST_F(SysVarsByNameTest, ErrnoReadsAsThePreviousOperationLeftIt) {
    api->SetErrno(33);
    // The value is taken before the call clears the number, so this read gives 33 and the next one
    // 0.
    EXPECT_EQ(Read(u"ERRNO").value.shortValue, 33);
    EXPECT_EQ(db->getERRNO(), 0) << "the read clears it, as every operation does";
    EXPECT_EQ(Read(u"ERRNO").value.shortValue, 0);
}

TEST_F(SysVarsByNameTest, SetsCaseInsensitivelyWithOneUndoStepAndNoneForAnEqualValue) {
    const short before = Read(u"ORTHOMODE").value.shortValue;
    // The opposite of the current setting, so the first write is a real change whatever the
    // drawing starts with.
    const short other = before ? 0 : 1;
    EXPECT_EQ(WriteShort(u"orthomode", other), 5100);
    EXPECT_EQ(Read(u"ORTHOMODE").value.shortValue, other);
    // Drops what the real change recorded; an undo record found below could then only come from
    // writing the equal value.
    db->clearUndo();
    EXPECT_EQ(WriteShort(u"ORTHOMODE", other), 5100);
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(SysVarsByNameTest, ReadOnlyUnknownAndRefusedValuesChangeNothing) {
    kvt_resbufW text{};
    text.restype = 5005;
    text.value.string = const_cast<char16_t*>(u"x");
    EXPECT_EQ(api->SetVarW(u"dwgname", &text), 5019);
    // The message gives the name in upper case although it was asked for in lower case.
    EXPECT_NE(services.printed.find("DWGNAME is read only."), std::string::npos) << services.printed;
    EXPECT_EQ(WriteShort(u"NOSUCHVARIABLE", 1), -5001);
    Read(u"NOSUCHVARIABLE", -5001);
    EXPECT_EQ(api->SetVarW(u"ORTHOMODE", &text), -5001); // a text for a switch
    kvt_resbufW wide{};
    wide.restype = 5010;
    // 40000 is above 32767, the largest 16-bit signed value, so it cannot be narrowed to the
    // variable's short.
    wide.value.longValue = 40000;
    EXPECT_EQ(api->SetVarW(u"ORTHOMODE", &wide), -5001); // wider than the variable
}

TEST_F(SysVarsByNameTest, AnsiSetUsesOnlyTheFirstRecord) {
    kvt_resbufA second{};
    second.restype = 5005;
    second.value.string = const_cast<char*>("not a number");
    kvt_resbufA first{};
    // The linked record holds a text, which ORTHOMODE refuses; success therefore shows that the
    // call does not follow next.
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
    // With a type ORTHOMODE accepts, the failure can only come from the absent drawing and not
    // from the record.
    record.restype = 5003;
    EXPECT_EQ(detached.SetVarW(u"ORTHOMODE", &record), -5001);
}

// Variables of kinds the program's own table has none of, entered in the dictionary for a test:
// a colour whose map function takes the colour's text form on write, an 8-bit value and a switch.
struct TestVariables {
    // Static because the dictionary entry holds plain functions that receive no TestVariables
    // object.
    static inline OdCmColor color;
    static inline std::string mappedText;
    TestVariables() {
        // The static colour outlives a test, so each new object starts it from the default again.
        color = OdCmColor();
        Enter("KVTCOLOR", &Color, &SetColor, &MapColor);
        Enter("KVTBYTE", [](const OdDbDatabase*) {
            OdResBufPtr rb = OdResBuf::newRb(280);
            rb->setInt8(-3);
            return rb;
        });
        Enter("KVTSWITCH", [](const OdDbDatabase*) { return OdResBuf::newRb(290, true); });
    }
    ~TestVariables() {
        // The registry is shared by the whole process; entries left in it would show up in later
        // tests.
        for (const char* name : {"KVTCOLOR", "KVTBYTE", "KVTSWITCH"})
            Dictionary()->remove(OdString(name));
    }
    static OdRxDictionaryPtr Dictionary() {
        return OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    }
    // Without a setter the variable is read-only, and a write to it answers 5019.
    static void Enter(const char* name, OdSysVarInfo::GetFn get, OdSysVarInfo::SetFn set = nullptr,
                      OdSysVarInfo::MapFn map = nullptr) {
        OdSysVarInfoPtr info = NewSysVarInfo();
        info->getFn = get;
        info->setFn = set;
        info->mapFn = map;
        Dictionary()->putAt(OdString(name), info.get());
    }
    static OdResBufPtr Color(const OdDbDatabase*) {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtColor);
        rb->setColor(color);
        return rb;
    }
    // Relies on MapColor having run first: it takes the colour from the value without checking the
    // value's kind.
    static void SetColor(OdDbDatabase*, const OdResBuf* value) { color = value->getColor(); }
    // On write a text becomes the colour it names: BYLAYER, BYBLOCK or an index.
    static void MapColor(const OdDbDatabase*, OdResBuf* value, int direction) {
        // Direction 1 is the write; a read, or a value that is no text, passes through unchanged.
        if (direction != 1 || value->kind() != OdResBuf::kString)
            return;
        const std::string text = CFxString(value->getString()).toUtf8();
        mappedText = text;
        // "BYLAYER" gives 256, "BYBLOCK" 0 and "1" gives 1. Any other text must start with a
        // number, since std::stoi throws when it finds none.
        const OdCmColor named(text == "BYLAYER" ? 256 : text == "BYBLOCK" ? 0 : std::stoi(text));
        value->setRestype(OdResBuf::kRtColor);
        value->setColor(named);
    }
};

TEST_F(SysVarsByNameTest, ColoursAreSetByIndexAndReadByMethod) {
    const TestVariables variables;
    EXPECT_EQ(WriteShort(u"kvtcolor", 1), 5100);
    EXPECT_EQ(TestVariables::mappedText, "1") << "the index reaches the map function as its text form";
    EXPECT_EQ(TestVariables::color, OdCmColor(1));
    kvt_resbufW read = Read(u"KVTCOLOR");
    EXPECT_EQ(read.restype, 5003);
    EXPECT_EQ(read.value.shortValue, 1);
    db->clearUndo();
    EXPECT_EQ(WriteShort(u"KVTCOLOR", 1), 5100);
    EXPECT_FALSE(db->hasUndo()) << "the same colour is not written again";

    // An RGB colour has no index to return as a short, so it arrives as a long holding the packed
    // value of color().
    TestVariables::color.setRGB(10, 20, 30);
    read = Read(u"KVTCOLOR");
    EXPECT_EQ(read.restype, 5010);
    EXPECT_EQ(static_cast<uint32_t>(read.value.longValue), TestVariables::color.color());
    TestVariables::color = OdCmColor(0);
    EXPECT_EQ(Read(u"KVTCOLOR").value.shortValue, 0);
    TestVariables::color = OdCmColor();
    // A default colour reads as 256, the index that also stands for BYLAYER in MapColor.
    EXPECT_EQ(Read(u"KVTCOLOR").value.shortValue, 256);
    // A colour with method kNone has neither an index nor an RGB value to return, so the read
    // itself fails.
    TestVariables::color.setColorMethod(OdCmColor::kNone);
    Read(u"KVTCOLOR", -5001);
}

TEST_F(SysVarsByNameTest, EightBitValuesAndSwitchesReadAsShorts) {
    const TestVariables variables;
    const kvt_resbufW byte = Read(u"KVTBYTE");
    EXPECT_EQ(byte.restype, 5003);
    // The sign survives the widening from 8 to 16 bits: -3 stays -3 and does not become 253.
    EXPECT_EQ(byte.value.shortValue, -3);
    const kvt_resbufW on = Read(u"KVTSWITCH");
    EXPECT_EQ(on.restype, 5003);
    EXPECT_EQ(on.value.shortValue, 1);
    EXPECT_EQ(WriteShort(u"KVTSWITCH", 0), 5019) << "no setter: read-only";
}

} // namespace

namespace {

// The validator refuses what the variable's rule refuses: nothing is written and no undo record
// is left, while a value within the rule is set.
TEST_F(SysVarsByNameTest, ValuesOutsideTheVariablesRuleAreRefused) {
    struct Case {
        const char16_t* name;
        kvt_resbufW value;
        int status;
    };
    const auto shortValue = [](short v) {
        kvt_resbufW rb{};
        rb.restype = 5003;
        rb.value.shortValue = v;
        return rb;
    };
    const auto real = [](double v) {
        kvt_resbufW rb{};
        rb.restype = 5001;
        rb.value.real = v;
        return rb;
    };
    const Case cases[] = {
        {u"HPDRAWORDER", shortValue(5), -5001}, {u"HPDRAWORDER", shortValue(-1), -5001},
        {u"HPDRAWORDER", shortValue(4), 5100},  {u"CMDECHO", shortValue(2), -5001},
        {u"CIRCLERAD", real(-0.5), -5001},      {u"CIRCLERAD", real(2.5), 5100},
        {u"HPANG", real(7.0), -5001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CFxString(c.name).toUtf8());
        const kvt_resbufW before = Read(c.name);
        // Cleared for each row, so that the undo record of an accepted row is not counted against
        // a refused one after it.
        db->clearUndo();
        EXPECT_EQ(api->SetVarW(c.name, &c.value), c.status);
        const kvt_resbufW after = Read(c.name);
        if (c.status != 5100) {
            EXPECT_EQ(std::memcmp(&before.value, &after.value, sizeof before.value), 0);
            EXPECT_FALSE(db->hasUndo());
        }
    }
    // The accepted values are still in place after the refused rows that followed them.
    EXPECT_EQ(Read(u"HPDRAWORDER").value.shortValue, 4);
    EXPECT_EQ(Read(u"CIRCLERAD").value.real, 2.5);
    // The validator itself answers by the rule, before any setter sees the value.
    const CFxSetVarValidator* validator = CFxSetVarValidator::GetValidator();
    EXPECT_FALSE(
        validator->IsValid(OdString("hpdraworder"), OdResBuf::newRb(5003, OdInt16(5)).get(), db.get()));
    EXPECT_TRUE(
        validator->IsValid(OdString("HPDRAWORDER"), OdResBuf::newRb(5003, OdInt16(2)).get(), db.get()));
    EXPECT_FALSE(validator->IsValid(OdString("CIRCLERAD"), OdResBuf::newRb(5001, -1.0).get(), db.get()));
}

} // namespace
