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
