// Selection-set names of the kernel and the per-document registry of the sets that extensions
// and the automation objects hold: holders, creation order, removal of an entity from all sets,
// freeing on detach, and the API operations on it.

#include "CKVTSelectionSets.h"
#include "FxApiTestFixture.h"
#include "FxFakeSelectionSet.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>

using namespace fxapitest;

namespace {

// Checks how selection sets get their names and how a registry keeps them alive by counting
// holders. CFxAPI turns a live set into a pair of numbers and back, while CKVTSelectionSets owns
// the sets added to it and deletes each at its last release, in FreeAll or in its own destructor.
// Most tests drive a registry of their own; the last two go through api and the registry it
// returns. TrackedSet lets a test ask whether a set still exists after the registry may have
// deleted it, so names are taken while the set is alive.
typedef std::array<int64_t, 2> Name;

// Starts from {-1, -1}, so a GetSSName that wrote nothing would not pass for the cleared name {0,
// 0}, which is what a null set gives.
Name NameOf(CFxSelectionSet* set) {
    Name name{-1, -1};
    CFxAPI::GetSSName(set, name.data());
    return name;
}

TEST(SelectionSetNames, NameOnlyLiveSets) {
    auto* first = new FakeSelectionSet;
    auto* second = new FakeSelectionSet;
    const Name a = NameOf(first), b = NameOf(second);
    EXPECT_NE(a, b);
    EXPECT_EQ(NameOf(first), a) << "a set keeps its name";
    EXPECT_EQ(CFxAPI::GetSSPtr(a.data()), first);
    EXPECT_EQ(CFxAPI::GetSSPtr(b.data()), second);

    Name none{-1, -1};
    EXPECT_EQ(CFxAPI::GetSSName(nullptr, none.data()), -5001);
    EXPECT_EQ(none, (Name{0, 0}));
    EXPECT_EQ(CFxAPI::GetSSName(first, nullptr), -5001);
    EXPECT_EQ(CFxAPI::GetSSPtr(nullptr), nullptr);
    EXPECT_EQ(CFxAPI::GetSSPtr(none.data()), nullptr);
    // Same second number as a live set but 0 in front. The first number keeps entity names and set
    // names apart, so one cannot be taken for the other.
    const Name entityLike{0, a[1]};
    EXPECT_EQ(CFxAPI::GetSSPtr(entityLike.data()), nullptr) << "an entity name names no set";

    // Deleted directly, with no registry involved: the lookup by name has to forget the set on its
    // own, and the other set must still be found.
    delete first;
    EXPECT_EQ(CFxAPI::GetSSPtr(a.data()), nullptr) << "a deleted set is not found again";
    EXPECT_EQ(CFxAPI::GetSSPtr(b.data()), second);
    delete second;
}

class RegistryTest : public ApiDocumentTest {
protected:
    // Separate from the registry behind api. Sets left in it at the end of a test are deleted with
    // it, so tests delete by hand only those they never added.
    CKVTSelectionSets registry;
};

// Registration makes one holder; each further Add or AddRefByName adds one, each Release drops one
// and the last deletes the set, so that every holder can let go once.
TEST_F(RegistryTest, HoldersKeepASetUntilTheLastRelease) {
    struct Case {
        int adds;
        int addRefs;
        int releases;
        int holdersLeft; // 0: deleted and unregistered
    };
    // The holders left are adds plus addRefs minus releases: {1, 2, 3, 0} is 1 + 2 - 3 = 0, so the
    // set is gone, and {2, 0, 1, 1} is 2 - 1 = 1, so it stays.
    const Case cases[] = {
        {1, 0, 1, 0}, {1, 1, 1, 1}, {1, 1, 2, 0}, {2, 0, 1, 1}, {2, 0, 2, 0}, {1, 2, 1, 2}, {1, 2, 3, 0},
    };
    for (const Case& c : cases) {
        TrackedSet tracked;
        for (int i = 0; i < c.adds; ++i)
            EXPECT_EQ(registry.Add(tracked.set), 5100);
        // Taken before the releases, because the set may be deleted by the time the name is looked
        // up again.
        const Name name = NameOf(tracked.set);
        for (int i = 0; i < c.addRefs; ++i)
            EXPECT_EQ(registry.AddRefByName(name.data()), 5100);
        for (int i = 0; i < c.releases; ++i)
            EXPECT_EQ(registry.FreeByName(name.data()), 5100);
        SCOPED_TRACE(testing::Message()
                     << c.adds << " adds, " << c.addRefs << " raises, " << c.releases << " releases");
        EXPECT_EQ(tracked.alive(), c.holdersLeft > 0);
        // A set with several holders is still one entry, so the count is 1 even after two adds.
        EXPECT_EQ(registry.GetCount(), c.holdersLeft > 0 ? 1u : 0u);
        if (c.holdersLeft == 0) {
            EXPECT_EQ(registry.Lookup(name.data()), nullptr);
            EXPECT_EQ(registry.FreeByName(name.data()), -5001) << "a freed name is unregistered";
            continue;
        }
        EXPECT_EQ(registry.GetHolders(tracked.set), c.holdersLeft);
        EXPECT_EQ(registry.Lookup(name.data()), tracked.set);
        // Drops the holders that remain, so that the next case starts with an empty registry and
        // its count can be compared with 1.
        registry.FreeAll();
    }
}

TEST_F(RegistryTest, UnknownNamesAndNullSetsChangeNothing) {
    TrackedSet registered, stranger;
    ASSERT_EQ(registry.Add(registered.set), 5100);
    const Name strangerName = NameOf(stranger.set);
    const Name zero{0, 0};
    int64_t entity[2];
    CFxAPI::GetEntityName(AddLine(), entity);
    // The names are a live set that was never added, the zero name, an entity and null. The casts
    // give all four the type const int64_t*, without which the list has no single element type.
    for (const int64_t* name : {strangerName.data(), zero.data(), static_cast<const int64_t*>(entity),
                                static_cast<const int64_t*>(nullptr)}) {
        EXPECT_EQ(registry.Lookup(name), nullptr);
        EXPECT_EQ(registry.FreeByName(name), -5001);
        EXPECT_EQ(registry.AddRefByName(name), -5001);
    }
    EXPECT_EQ(registry.Release(stranger.set), -5001);
    EXPECT_EQ(registry.Release(nullptr), -5001);
    EXPECT_EQ(registry.Add(nullptr), -5001);
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_EQ(registry.GetHolders(registered.set), 1);
    EXPECT_TRUE(stranger.alive());
    // The registry never took this set, so the test still owns it. The registered one goes with
    // the registry.
    delete stranger.set;
}

TEST_F(RegistryTest, ItemsFollowTheCreationOrder) {
    // Made in one order and registered in another, so that addresses do not give the order.
    std::vector<TrackedSet> sets(4);
    // The set at index 2 is added first, so GetAt(0) must give sets[2], GetAt(1) sets[0], and so
    // on.
    const int order[] = {2, 0, 3, 1};
    for (int i : order)
        registry.Add(sets[i].set);
    registry.Add(sets[2].set); // a second holder keeps its place
    ASSERT_EQ(registry.GetCount(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(registry.GetAt(i), sets[order[i]].set) << i;
    // An index equal to the count is the first one past the end and gives null.
    EXPECT_EQ(registry.GetAt(registry.GetCount()), nullptr);

    // This set has a single holder, so one release deletes it and closes the gap: 2, 0, 3, 1
    // becomes 2, 3, 1.
    ASSERT_EQ(registry.Release(sets[0].set), 5100);
    EXPECT_FALSE(sets[0].alive());
    ASSERT_EQ(registry.GetCount(), 3u);
    EXPECT_EQ(registry.GetAt(0), sets[2].set);
    EXPECT_EQ(registry.GetAt(1), sets[3].set) << "later entries move up";
    EXPECT_EQ(registry.GetAt(2), sets[1].set);
    EXPECT_EQ(registry.GetAt(3), nullptr);
}

TEST_F(RegistryTest, AnEntityLeavesEverySetThatHoldsIt) {
    const OdDbObjectId line = AddLine(), other = AddLine();
    int64_t name[2];
    CFxAPI::GetEntityName(line, name);
    EXPECT_EQ(registry.RemoveEntityFromAll(name), 5100) << "no set registered";

    std::vector<TrackedSet> sets(4);
    // Two sets without the line are mixed in, as a set that does not hold the entity must not make
    // the call fail.
    const bool holds[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        if (holds[i])
            sets[i].set->Append(line, false);
        // Every set also gets a second entity, which shows that only the named one is taken out.
        sets[i].set->Append(other, false);
        registry.Add(sets[i].set);
    }
    EXPECT_EQ(registry.RemoveEntityFromAll(name), 5100);
    for (const TrackedSet& s : sets) {
        EXPECT_FALSE(s.set->IsMember(line));
        EXPECT_TRUE(s.set->IsMember(other));
    }
    // It has the 0 in front that entity names have, but it names no entity. That is a failure,
    // while an entity held by no set is not.
    const int64_t forged[2] = {0, 12345};
    EXPECT_EQ(registry.RemoveEntityFromAll(forged), -5001);
    EXPECT_EQ(registry.RemoveEntityFromAll(nullptr), -5001);
}

TEST_F(RegistryTest, FreeAllEmptiesAndDeletesEverySet) {
    std::vector<TrackedSet> sets(3);
    std::vector<Name> names;
    for (TrackedSet& s : sets) {
        s.set->Append(AddLine(), false);
        registry.Add(s.set);
        names.push_back(NameOf(s.set));
    }
    // Gives the middle set a second holder; FreeAll must delete it all the same, whatever its
    // count.
    registry.AddRefByName(names[1].data());
    registry.FreeAll();
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_EQ(registry.GetAt(0), nullptr);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_FALSE(sets[i].alive()) << i;
        // The state is kept apart from the set and can be read after the set is gone. Exactly one
        // clearing is expected, also for the set with two holders.
        EXPECT_EQ(sets[i].state->cleared, 1) << "emptied before it goes";
        EXPECT_EQ(registry.Lookup(names[i].data()), nullptr);
        EXPECT_EQ(CFxAPI::GetSSPtr(names[i].data()), nullptr);
    }
    TrackedSet later;
    EXPECT_EQ(registry.Add(later.set), 5100) << "the registry takes new sets";
    EXPECT_EQ(registry.GetAt(0), later.set);
}

TEST_F(RegistryTest, DestroyingTheRegistryDeletesItsSets) {
    TrackedSet tracked;
    {
        CKVTSelectionSets local;
        local.Add(tracked.set);
        // A second holder, which must neither keep the set alive past the registry nor lead to a
        // second delete.
        local.Add(tracked.set);
    }
    EXPECT_FALSE(tracked.alive());
    // Here the destructor differs from FreeAll: it deletes the sets without emptying them first.
    EXPECT_EQ(tracked.state->cleared, 0);
}

TEST_F(RegistryTest, ApiOperationsWorkOnTheDocumentsRegistry) {
    CKVTSelectionSets* sets = api->GetSelectionSets();
    ASSERT_NE(sets, nullptr);
    TrackedSet tracked;
    const OdDbObjectId line = AddLine();
    tracked.set->Append(line, false);
    sets->Add(tracked.set);
    const Name name = NameOf(tracked.set);
    int64_t entity[2];
    CFxAPI::GetEntityName(line, entity);

    // Any value other than 0 would do; it makes the clearing by the next call visible.
    db->setERRNO(7);
    EXPECT_EQ(api->SsAddRef(name.data()), 5100);
    EXPECT_EQ(db->getERRNO(), 0) << "the error number is cleared";
    EXPECT_EQ(sets->GetHolders(tracked.set), 2);
    const Name unknown{1, 1 << 30};
    // The registry's own AddRefByName returns -5001 for such a name; the API call does not pass
    // that on.
    EXPECT_EQ(api->SsAddRef(unknown.data()), 5100) << "raising an unknown name is no failure";
    EXPECT_EQ(api->SsDelFromAll(entity), 5100);
    EXPECT_FALSE(tracked.set->IsMember(line));
    // Two holders exist, from Add and from SsAddRef. The first free leaves the set alive, the
    // second deletes it and the third finds no such name.
    EXPECT_EQ(api->SsFree(name.data()), 5100);
    EXPECT_TRUE(tracked.alive());
    EXPECT_EQ(api->SsFree(name.data()), 5100);
    EXPECT_FALSE(tracked.alive());
    EXPECT_EQ(api->SsFree(name.data()), -5001);

    // Detaching the document frees every set; without a drawing every operation fails.
    TrackedSet held;
    sets->Add(held.set);
    const Name heldName = NameOf(held.set);
    api->AttachDocument(nullptr);
    EXPECT_FALSE(held.alive());
    // The registry object itself outlives the detach, so the pointer taken at the start may still
    // be used; only its contents are gone.
    EXPECT_EQ(sets->GetCount(), 0u);
    EXPECT_EQ(api->SsFree(heldName.data()), -5001);
    // With a drawing attached an unknown name still gave 5100 here, so this failure comes from the
    // missing drawing.
    EXPECT_EQ(api->SsAddRef(heldName.data()), -5001);
    EXPECT_EQ(api->SsDelFromAll(entity), -5001);
    // Puts the fixture back in the state in which the test received it.
    api->AttachDocument(document.get());
}

// The test extension, loaded as the program loads extensions, frees a set the host registered.
TEST_F(RegistryTest, AnExtensionHoldsAndFreesSetsByName) {
    // The probe is handed two names and no API pointer, so the global one has to be the fixture's,
    // whose registry holds the set.
    ASSERT_EQ(FXAPI(), api.get());
    // RTLD_NOW resolves the library's function symbols at once, so a missing one fails here with a
    // dlerror text and not in the middle of the call.
    void* probe = dlopen(FX_KVTPROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << dlerror();
    auto run =
        reinterpret_cast<int (*)(const int64_t*, const int64_t*)>(dlsym(probe, "kvtprobe_selection_set"));
    ASSERT_NE(run, nullptr);
    TrackedSet tracked;
    const OdDbObjectId line = AddLine();
    tracked.set->Append(line, false);
    api->GetSelectionSets()->Add(tracked.set);
    int64_t entity[2];
    CFxAPI::GetEntityName(line, entity);
    const Name name = NameOf(tracked.set);
    EXPECT_EQ(run(name.data(), entity), 0);
    // The host's Add made the only holder, so the set is gone only if the extension gave back that
    // one and any it took itself.
    EXPECT_FALSE(tracked.alive());
    // Comes after the last use of run, which points into the library and is invalid once it is
    // unloaded.
    dlclose(probe);
}

} // namespace
