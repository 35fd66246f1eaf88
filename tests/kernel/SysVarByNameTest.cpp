// Reading and writing variables by name through the SDK's dictionary, for code that does not know
// who keeps a variable.
#include "FxSysVarByName.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

namespace {
OdResBufPtr Seven(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7));
}
} // namespace

// Only entries answer: an object of another kind under a name is no variable, and is neither read
// nor written as one.
TEST(SysVarByNameTest, OnlyEntriesAreVariables) {
    odInitialize(nullptr);
    {
        const OdRxDictionaryPtr dictionary =
            OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
        OdSysVarInfoPtr entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
        entry->getFn = &Seven;
        dictionary->putAt(OdString("SEVEN"), entry.get());
        dictionary->putAt(OdString("FOREIGN"), dictionary.get());

        EXPECT_EQ(FxSysVarInteger(OdString("SEVEN"), -1), 7);
        EXPECT_TRUE(FxIsSysVarBound(OdString("SEVEN")));
        EXPECT_FALSE(FxIsSysVarWritable(OdString("SEVEN")));
        EXPECT_TRUE(FxSysVarEntry(OdString("FOREIGN")).isNull());
        EXPECT_FALSE(FxIsSysVarBound(OdString("FOREIGN")));
        EXPECT_FALSE(FxIsSysVarWritable(OdString("FOREIGN")));
        EXPECT_TRUE(FxGetSysVarByName(OdString("FOREIGN")).isNull());
        EXPECT_FALSE(
            FxSetSysVarByName(OdString("FOREIGN"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)).get()));
        dictionary->remove(OdString("FOREIGN"));
        dictionary->remove(OdString("SEVEN"));
    }
    odUninitialize();
}

namespace {
OdResBufPtr Eight(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(8));
}
} // namespace

// Entries found once are kept, but a variable registered, replaced or removed later is seen at
// once, in any letter case, and so is a new registry after a restart of the runtime.
TEST(SysVarByNameTest, LaterRegistrationsAreSeen) {
    for (int run = 0; run < 2; ++run) {
        odInitialize(nullptr);
        {
            const OdRxDictionaryPtr dictionary =
                OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
            EXPECT_TRUE(FxSysVarEntry(OdString("LATER")).isNull());
            OdSysVarInfoPtr seven = OdRxObjectImpl<OdSysVarInfo>::createObject();
            seven->getFn = &Seven;
            dictionary->putAt(OdString("LATER"), seven.get());
            EXPECT_EQ(FxSysVarInteger(OdString("later"), -1), 7);
            OdSysVarInfoPtr eight = OdRxObjectImpl<OdSysVarInfo>::createObject();
            eight->getFn = &Eight;
            dictionary->putAt(OdString("LATER"), eight.get());
            EXPECT_EQ(FxSysVarInteger(OdString("Later"), -1), 8);
            dictionary->remove(OdString("LATER"));
            EXPECT_TRUE(FxSysVarEntry(OdString("LATER")).isNull());
            EXPECT_EQ(FxSysVarInteger(OdString("LATER"), -1), -1);
        }
        odUninitialize();
    }
}
