// Selection hooks asked on every path that takes entities into a selection: each kvt_ssget mode of
// the mode table, the person's selection at a prompt (typed keywords and corners), kvt_ssadd, the
// ways a selection set takes ids (every selection of the set and the copies between sets), and
// the current selection. A hook that refuses the line leaves it out wherever it would have come
// in, the others stay, and a selection that found only the line found nothing. Without a hook
// nothing is asked.
#include "FxSetOperationsFixture.h"
#include "FxSelectionModes.h"
#include "OdDbGroup.h"
#include "OdDbDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace fxapitest;

namespace {

// The entity the hook refuses, and every entity it was asked about.
OdDbObjectId g_refused;
std::vector<OdDbObjectId> g_asked;

int RefuseTheLine(const int64_t* name) {
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    g_asked.push_back(id);
    return id == g_refused ? -5001 : 5100;
}

class SelectHookPathsTest : public SetOperationsTest {
protected:
    void SetUp() override {
        SetOperationsTest::SetUp();
        document->kvtLink = api.get();
        g_refused = line;
        g_asked.clear();
    }
    void TearDown() override {
        api->ClearSelectHooks();
        document->kvtLink = nullptr;
        SetOperationsTest::TearDown();
    }
    void Refuse() { ASSERT_EQ(api->AddSelectHookW(RefuseTheLine, nullptr), 5100); }
    bool Asked(const OdDbObjectId& id) const { return std::count(g_asked.begin(), g_asked.end(), id) > 0; }
    std::vector<OdDbObjectId> All() const { return {circles[0], circles[1], circles[2], line}; }
    static bool Holds(const std::vector<OdDbObjectId>& ids, const OdDbObjectId& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The set a kvt_ssget made, or none.
    std::vector<OdDbObjectId> SsGet(const QString& mode, const void* first, const void* second, int& status) {
        int64_t name[2] = {0, 0};
        const std::u16string wide = mode.toStdU16String();
        status = api->SsGetW(wide.c_str(), first, second, nullptr, name);
        CFxSelectionSet* set = api->GetSelectionSets()->Lookup(name);
        return set ? set->GetIdArray() : std::vector<OdDbObjectId>();
    }
};

// A chain of points as "CP", "WP" and "F" read it.
struct PointChain {
    explicit PointChain(const std::vector<OdGePoint3d>& points) : items(points.size()) {
        for (size_t i = 0; i < points.size(); ++i) {
            items[i] = kvt_resbufW{};
            items[i].restype = 5009;
            items[i].value.point[0] = points[i].x;
            items[i].value.point[1] = points[i].y;
            items[i].value.point[2] = points[i].z;
            items[i].next = i + 1 < points.size() ? &items[i + 1] : nullptr;
        }
    }
    std::vector<kvt_resbufW> items;
};

// Every mode of the mode table that selects without asking the person: its points cover the
// whole drawing. The current selection ("I") and the previous one ("P") hold all four entities,
// taken before the hook came; the last entity ("L") is the line.
TEST_F(SelectHookPathsTest, EveryKvtSsGetModeLeavesTheRefusedEntityOut) {
    for (const OdDbObjectId& id : All())
        document->main.Append(id, false);
    {
        std::unique_ptr<CFxSelectionSet> previous(document->CreateSelectionSet(0, false));
        previous->SelectAll(nullptr);
        previous->OnSelectionEnded();
    }
    Refuse();
    const double from[3] = {-5, -5, 0};
    const double to[3] = {40, 60, 0};
    // A polygon round the whole drawing (circles at y 0, the line at y 50); a fence through the
    // circles' centres and across the line.
    const PointChain polygon(
        {OdGePoint3d(-5, -5, 0), OdGePoint3d(40, -5, 0), OdGePoint3d(40, 60, 0), OdGePoint3d(-5, 60, 0)});
    const PointChain fence({OdGePoint3d(-5, 0, 0), OdGePoint3d(25, 0, 0), OdGePoint3d(25, 60, 0)});
    for (const char* word : FxSelectionModeWords()) {
        const FxSelectionMode mode = FindSelectionMode(QString::fromLatin1(word), false);
        const kvt_resbufW* chain = std::string(word) == "F" ? fence.items.data() : polygon.items.data();
        const void* first = mode.points == FxSelectionMode::kCorners ? static_cast<const void*>(from)
                            : mode.points == FxSelectionMode::kChain ? static_cast<const void*>(chain)
                                                                     : nullptr;
        const void* second = mode.points == FxSelectionMode::kCorners ? to : nullptr;
        g_asked.clear();
        int status = 0;
        const std::vector<OdDbObjectId> taken = SsGet(word, first, second, status);
        EXPECT_FALSE(Holds(taken, line)) << word;
        if (mode.code == 4) { // "CL" selects nothing at all
            EXPECT_EQ(status, -5001) << word;
            continue;
        }
        EXPECT_TRUE(Asked(line)) << word << ": the hook was not asked";
        if (mode.code == 7) { // the last entity is the line alone: nothing is found
            EXPECT_EQ(status, -5001) << word;
            continue;
        }
        EXPECT_EQ(status, 5100) << word;
        EXPECT_EQ(taken, (std::vector<OdDbObjectId>{circles[0], circles[1], circles[2]})) << word;
    }
}

// The person's selection at a prompt: keywords and typed corners, and a pick by point.
TEST_F(SelectHookPathsTest, ThePersonsSelectionLeavesTheRefusedEntityOut) {
    Refuse();
    const std::vector<std::vector<const char*>> typed = {
        {"ALL", ""},
        {"W", "-5,-5", "40,60", ""},
        {"C", "-5,-5", "40,60", ""},
        {"-5,-5", "40,60", ""},
        {"F", "-5,-0.5", "25,-0.5", "25,60", "", ""},
        {"CP", "-5,-5", "40,-5", "40,60", "-5,60", "", ""},
        {"L", ""},
    };
    for (const std::vector<const char*>& lines : typed) {
        for (const char* text : lines)
            document->Queue({text});
        g_asked.clear();
        int status = 0;
        const std::vector<OdDbObjectId> taken = SsGet(QString(), nullptr, nullptr, status);
        const std::string name = lines.front();
        EXPECT_FALSE(Holds(taken, line)) << name;
        EXPECT_TRUE(Asked(line)) << name << ": the hook was not asked";
        if (name != "L") {
            EXPECT_EQ(taken.size(), 3u) << name;
        }
    }
}

// kvt_ssadd: a refused entity stays out of the set, which is still made and handed back (ERRNO
// 94); an entity the hooks let in joins.
TEST_F(SelectHookPathsTest, SsAddLeavesTheRefusedEntityOutOfItsSet) {
    Refuse();
    int64_t set[2] = {0, 0};
    EXPECT_EQ(api->SsAdd(Name(line).data(), nullptr, set), -5001);
    EXPECT_EQ(Errno(), 94);
    CFxSelectionSet* made = api->GetSelectionSets()->Lookup(set);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCount(), 0u);
    EXPECT_EQ(api->SsAdd(Name(circles[0]).data(), set, set), 5100);
    EXPECT_EQ(api->SsAdd(Name(line).data(), set, set), -5001);
    EXPECT_EQ(made->GetIdArray(), std::vector<OdDbObjectId>{circles[0]});
}

// Every way a selection set takes ids, as the program's selections use them. The selection's
// count of what it found leaves the refused entity out too ("0 found" of a selection that found
// only it).
TEST_F(SelectHookPathsTest, EveryWayASetTakesIdsAsksTheHooks) {
    OdDbGroupPtr group = OdDbGroup::createObject();
    OdDbDictionaryPtr groups = OdDbDictionary::cast(db->getGroupDictionaryId().openObject(OdDb::kForWrite));
    const OdDbObjectId groupId = groups->setAt(OdString("G"), group);
    for (const OdDbObjectId& id : All())
        group->append(id);
    group.release();
    groups.release();
    {
        std::unique_ptr<CFxSelectionSet> previous(document->CreateSelectionSet(0, false));
        previous->SetIdArray_obsolete(All(), false, false);
        previous->OnSelectionEnded();
    }
    std::unique_ptr<CFxSelectionSet> source(document->CreateSelectionSet(0, false));
    source->SetIdArray_obsolete(All(), false, false);
    Refuse();

    const std::vector<OdGePoint3d> round = {OdGePoint3d(-5, -5, 0), OdGePoint3d(40, -5, 0),
                                            OdGePoint3d(40, 60, 0), OdGePoint3d(-5, 60, 0)};
    const OdGePoint3d a(-5, -5, 0), b(40, 60, 0);
    struct Way {
        const char* name;
        std::function<void(CFxSelectionSet&)> take;
        int found; // what the selection counts as found; -1 for ways that count nothing
    };
    const std::vector<Way> ways = {
        {"SelectAll", [](CFxSelectionSet& s) { s.SelectAll(nullptr); }, 3},
        {"SelectByWindow", [&](CFxSelectionSet& s) { s.SelectByWindow(a, b, nullptr, nullptr); }, 3},
        {"SelectByCrossingWindow",
         [&](CFxSelectionSet& s) { s.SelectByCrossingWindow(a, b, nullptr, nullptr); }, 3},
        {"SelectByBox", [&](CFxSelectionSet& s) { s.SelectByBox(a, b, nullptr, nullptr); }, 3},
        {"SelectByPolygon", [&](CFxSelectionSet& s) { s.SelectByPolygon(round, nullptr, nullptr); }, 3},
        {"SelectByCrossingPolygon",
         [&](CFxSelectionSet& s) { s.SelectByCrossingPolygon(round, nullptr, nullptr); }, 3},
        {"SelectByFence",
         [](CFxSelectionSet& s) {
             s.SelectByFence({OdGePoint3d(-5, 0.5, 0), OdGePoint3d(25, 0.5, 0), OdGePoint3d(25, 60, 0)},
                             nullptr, nullptr);
         },
         3},
        {"SelectByPoint",
         [](CFxSelectionSet& s) { s.SelectByPoint(OdGePoint3d(15, 50, 0), 0.5, nullptr, nullptr); }, 0},
        {"SelectLast", [&](CFxSelectionSet& s) { s.SelectLast(document.get()); }, 0},
        {"SelectGroup", [&](CFxSelectionSet& s) { s.SelectGroup(groupId, nullptr); }, 3},
        {"SelectPrevious", [&](CFxSelectionSet& s) { s.SelectPrevious(document.get(), nullptr); }, 3},
        {"SetIdArray", [&](CFxSelectionSet& s) { s.SetIdArray(source.get(), false, true); }, 3},
        {"SetIdArray_obsolete", [&](CFxSelectionSet& s) { s.SetIdArray_obsolete(All(), false, true); }, 3},
        {"Append",
         [&](CFxSelectionSet& s) {
             for (const OdDbObjectId& id : All())
                 s.Append(id, false);
         },
         -1},
        {"merge of a temporary set",
         [&](CFxSelectionSet& s) {
             CFxTemporarySet temporary(static_cast<CFxSelectionSetImplPrivate*>(&s));
             for (const OdDbObjectId& id : All())
                 temporary.AddEntity(id, {});
             temporary.Merge(nullptr);
         },
         -1},
    };
    for (const Way& way : ways) {
        std::unique_ptr<CFxSelectionSet> set(document->CreateSelectionSet(0, false));
        g_asked.clear();
        way.take(*set);
        EXPECT_TRUE(Asked(line)) << way.name << ": the hook was not asked";
        EXPECT_FALSE(set->IsMember(line)) << way.name;
        if (way.found >= 0) {
            EXPECT_EQ(set->GetFound(), way.found) << way.name;
        }
        EXPECT_EQ(set->GetCount(), way.found == 0 ? 0u : 3u) << way.name;
    }
}

// A pick of one entity passes over a refused one for the next nearest, as if it were not there.
TEST_F(SelectHookPathsTest, APickPassesOverTheRefusedEntityToTheNextNearest) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(15, 51.5, 0));
    circle->setRadius(1.0);
    const OdDbObjectId near = Append(circle.get());
    Refuse();
    std::unique_ptr<CFxSelectionSet> set(document->CreateSelectionSet(0, false));
    EXPECT_EQ(set->SelectByPoint(OdGePoint3d(15, 50, 0), 1.0, nullptr, nullptr), 1);
    EXPECT_EQ(set->GetIdArray(), std::vector<OdDbObjectId>{near});
    EXPECT_TRUE(Asked(line));
    EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), near), 1) << "asked once";
}

// The current selection the person makes at the idle prompt, and the set kvt_sssetfirst hands it.
TEST_F(SelectHookPathsTest, TheCurrentSelectionLeavesTheRefusedEntityOut) {
    Refuse();
    document->main.SelectAll(nullptr);
    EXPECT_EQ(document->main.GetIdArray(), (std::vector<OdDbObjectId>{circles[0], circles[1], circles[2]}));
    document->main.Clear();
    int64_t set[2] = {0, 0};
    api->ClearSelectHooks();
    MakeSet(All(), set);
    Refuse();
    EXPECT_EQ(api->SsSetFirst(set), 5100);
    EXPECT_FALSE(document->main.IsMember(line));
    EXPECT_EQ(document->main.GetCount(), 3u);
}

// Without a hook no selection asks anything, and what is found is taken whole; a hook added with
// an application name is asked only for entities that carry that application's data.
TEST_F(SelectHookPathsTest, WithoutAHookNothingIsAsked) {
    std::unique_ptr<CFxSelectionSet> set(document->CreateSelectionSet(0, false));
    EXPECT_EQ(set->SelectAll(nullptr), 4);
    EXPECT_TRUE(g_asked.empty());
    ASSERT_EQ(api->AddSelectHookW(RefuseTheLine, u"NOBODY"), 5100);
    set->Clear();
    EXPECT_EQ(set->SelectAll(nullptr), 4);
    EXPECT_TRUE(g_asked.empty()) << "no entity carries the application's data";
}

} // namespace
