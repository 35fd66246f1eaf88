// Every variable of the database works by name: it reads, a writable one takes back what it
// read, and a read-only one has no setter.

#include "DatabaseVariablesFixture.h"
#include "FxVariableTable.h"

TEST_F(DatabaseVariablesTest, EveryDatabaseVariableWorksByName) {
    struct Row {
        const char* name;
        bool readOnly;
    };
#define FX_READONLY_ROW_RW false
#define FX_READONLY_ROW_RO true
#define FX_NAME_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                            \
    {#NAME, FX_READONLY_ROW_##BYNAME},
    const Row rows[] = {FX_SYSVARS_DATABASE(FX_NAME_ROW)};
#undef FX_NAME_ROW
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), 65u);

    int writable = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const OdString name(row.name);
        OdResBufPtr value;
        ASSERT_EQ(FxErrorOf([&] { value = db->getSysVar(name); }), eOk);
        ASSERT_FALSE(value.isNull());
        const OdResult written = FxErrorOf([&] { db->setSysVar(name, value); });
        EXPECT_EQ(written, row.readOnly ? eNotApplicable : eOk);
        if (row.readOnly)
            continue;
        ++writable;
        // Writing back what was read leaves the value as it was.
        EXPECT_TRUE(db->getSysVar(name)->isEqualTo(value));
    }
    EXPECT_EQ(writable, 34);
}
