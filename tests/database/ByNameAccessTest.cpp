// Every variable of the database works by name: it reads, a writable one takes back what it
// read, and a read-only one has no setter.

#include "DatabaseVariablesFixture.h"
#include "FxVariableTable.h"

#include <cmath>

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

// A by-name set takes a buffer only when it holds a value of the variable's kind that its type can
// hold; any other is refused with eInvalidInput and changes nothing, also not the undo history.
TEST_F(DatabaseVariablesTest, ByNameSetsRefuseBuffersOfTheWrongKindOrSize) {
    const struct Case {
        const char* name;
        OdResBufPtr value;
        OdResult expected;
    } cases[] = {
        {"HPSCALE", OdResBuf::newRb(OdResBuf::kRtString, "abc"), eInvalidInput},
        {"HPSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, std::nan("")), eInvalidInput},
        {"HPSCALE", OdResBuf::newRb(OdResBuf::kRtNil), eInvalidInput},
        {"HPSCALE", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(2)), eOk},
        {"HPDRAWORDER", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(65540)), eInvalidInput},
        {"HPDRAWORDER", OdResBuf::newRb(OdResBuf::kRtDouble, 65540.0), eInvalidInput},
        {"HPDRAWORDER", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(2)), eOk},
        {"HPDRAWORDER", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0), eOk},
        {"CMDECHO", OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 0, 0)), eInvalidInput},
        {"CMDECHO", OdResBuf::newRb(OdResBuf::kRtNil), eOk},
        {"HPNAME", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7)), eInvalidInput},
        {"LASTPOINT", OdResBuf::newRb(OdResBuf::kRtString, "1,2"), eInvalidInput},
    };
    for (const Case& c : cases) {
        const OdString name(c.name);
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases));
        const OdResBufPtr before = db->getSysVar(name);
        const bool hadUndo = db->hasUndo();
        EXPECT_EQ(FxErrorOf([&] { db->setSysVar(name, c.value); }), c.expected);
        if (c.expected == eOk)
            continue;
        EXPECT_TRUE(db->getSysVar(name)->isEqualTo(before));
        EXPECT_EQ(db->hasUndo(), hadUndo);
    }
}
