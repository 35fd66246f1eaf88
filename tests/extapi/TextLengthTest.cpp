// A text longer than a text may hold (kOdDbMaxTextLength, as the automation bus and the command line
// keep it) is refused by the kit's entmake, entmakex and entmod, and so by LISP's, which call them:
// ERRNO 3, nothing made or changed. A text of that length exactly is taken, and a paragraph's text
// counts its pieces together.
#include "FxSetOperationsFixture.h"
#include "OdDbMText.h"
#include "OdDbObjectIterator.h"
#include "OdDbText.h"
#include "kvt.h"

#include <gtest/gtest.h>

#include <string>

using namespace fxapitest;

namespace {

class TextLengthTest : public SetOperationsTest {
protected:
    void SetUp() override {
        SetOperationsTest::SetUp();
        api->AttachDocument(document.get());
    }
};

const double kAt[3] = {0, 0, 0};

TEST_F(TextLengthTest, EntmakeTakesATextUpToTheLimitAndRefusesALongerOne) {
    const size_t limit = size_t(kOdDbMaxTextLength);
    struct Case {
        const char* name;
        const char* kind;
        size_t pieces, text; // characters in a group 3 (a paragraph's first piece) and in group 1
        bool made;
    };
    const Case cases[] = {
        {"a text of the longest length", "TEXT", 0, limit, true},
        {"a text one longer", "TEXT", 0, limit + 1, false},
        {"a text of twenty million characters", "TEXT", 0, 20000000, false},
        {"an attribute definition one longer", "ATTDEF", 0, limit + 1, false},
        {"a paragraph whose pieces make the longest length", "MTEXT", limit - 1000, 1000, true},
        {"a paragraph whose pieces make one more", "MTEXT", limit - 1000, 1001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string piece(c.pieces, 'p'), text(c.text, 't');
        kvt_resbufA* chain = c.pieces ? kvt_buildlist(KVT_RT_DXF0, c.kind, 10, kAt, 40, 1.0, 3, piece.c_str(),
                                                      1, text.c_str(), 2, "TAG", 0)
                                      : kvt_buildlist(KVT_RT_DXF0, c.kind, 10, kAt, 40, 1.0, 1, text.c_str(),
                                                      2, "TAG", 3, "Prompt", 0);
        ASSERT_NE(chain, nullptr);
        const size_t before = EntityCount();
        int64_t name[2] = {7, 7};
        db->setERRNO(0);
        EXPECT_EQ(kvt_entmakex(chain, name), c.made ? KVT_NORM : KVT_ERROR);
        EXPECT_EQ(db->getERRNO(), c.made ? 0 : KVT_ERRNO_BAD_VALUE);
        EXPECT_EQ(EntityCount(), before + (c.made ? 1 : 0));
        if (!c.made) {
            EXPECT_EQ(kvt_entmake(chain), KVT_ERROR);
            EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
            EXPECT_EQ(EntityCount(), before);
        }
        kvt_relrb(chain);
    }
}

TEST_F(TextLengthTest, EntmodOfALongerTextChangesNothing) {
    kvt_resbufA* made = kvt_buildlist(KVT_RT_DXF0, "TEXT", 10, kAt, 40, 1.0, 1, "short", 0);
    int64_t name[2] = {0, 0};
    ASSERT_EQ(kvt_entmakex(made, name), KVT_NORM);
    kvt_relrb(made);
    const std::string longer(size_t(kOdDbMaxTextLength) + 1, 'x');
    kvt_resbufA* change = kvt_buildlist(-1, name, 1, longer.c_str(), 0);
    db->setERRNO(0);
    EXPECT_EQ(kvt_entmod(change), KVT_ERROR);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
    kvt_relrb(change);
    kvt_resbufA* data = kvt_entget(name, 0);
    std::string kept;
    for (const kvt_resbufA* group = data; group; group = group->next)
        if (group->restype == 1)
            kept = group->value.string;
    kvt_relrb(data);
    EXPECT_EQ(kept, "short");
}

} // namespace
