#pragma once
// A selection set that only keeps ids, and reports whether it still exists: the registry owns
// and deletes the sets it holds.

#include "CFxSelectionSet.h"

#include <algorithm>
#include <memory>

namespace fxapitest {

// What outlives a set: whether it still exists, and how often it was emptied.
struct FakeSetState {
    bool alive = true;
    int cleared = 0;
};

class FakeSelectionSet : public CFxSelectionSet {
public:
    explicit FakeSelectionSet(std::shared_ptr<FakeSetState> state = std::make_shared<FakeSetState>())
        : m_state(std::move(state)) {}
    ~FakeSelectionSet() override { m_state->alive = false; }

    bool Append(const OdDbObjectId& id, bool) override {
        if (id.isNull() || IsMember(id))
            return false;
        ids.push_back(id);
        return true;
    }
    bool Remove(const OdDbObjectId& id) override {
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end())
            return false;
        ids.erase(it);
        return true;
    }
    void Clear() override {
        ids.clear();
        ++m_state->cleared;
    }
    bool IsMember(const OdDbObjectId& id) const override {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    unsigned GetCount() const override { return static_cast<unsigned>(ids.size()); }
    const std::vector<OdDbObjectId>& GetIdArray() override { return ids; }
    void AddReactor(CFxSelectionSetReactor*) override {}
    void RemoveReactor(CFxSelectionSetReactor*) override {}
    void OnSelectionStarted(int, const std::vector<OdGePoint3d>&, CFxView*) override {}
    void OnSelectionEnded() override {}
    void OnObjectAppended(const OdDbObjectId&) override {}
    void OnObjectRemoved(const OdDbObjectId&) override {}

    std::vector<OdDbObjectId> ids;

private:
    std::shared_ptr<FakeSetState> m_state;
};

// A new set and what tells whether it still exists.
struct TrackedSet {
    std::shared_ptr<FakeSetState> state = std::make_shared<FakeSetState>();
    FakeSelectionSet* set = new FakeSelectionSet(state);
    bool alive() const { return state->alive; }
};

} // namespace fxapitest
