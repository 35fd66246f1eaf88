#pragma once
// The entities of one block (model space, a sheet, a block that inserts draw) by their boxes,
// kept for the looks near the pointer: a tree over the boxes finds the entities a point, a
// window or a fence may concern without looking at the others. A box is measured when a look
// first needs it and kept until the entity changes; an entity appended or changed since the tree
// was built waits in a short list of its own, and the tree is built again once that list grows.
// Measuring is spent from the look's budget: a look cut short leaves the rest for the next.

#include "CFxPointerBudget.h"
#include "FxPlaneGeometry.h"

#include "OdGeBoxTree.h"

#include <functional>
#include <vector>

class OdDbBlockTableRecord;
class OdDbStub;

class CFxSpaceIndex {
public:
    // Measures an entity: its box in the block's coordinates (invalid when it draws nothing);
    // false when it is no entity (erased, not there).
    using Measure = std::function<bool(OdDbStub* id, OdGeExtents3d& box)>;
    // An entity a look found: its id and its position in the block's entity list.
    using Visit = std::function<bool(OdDbStub* id, uint32_t position)>;

    // Takes in the entities appended to the block since the last look (unmeasured).
    void Follow(const OdDbBlockTableRecord& block);
    // The entity at that position changed: its box is measured again when next needed.
    void Changed(uint32_t position);
    // Every box is measured again when next needed (what entities draw through changed).
    void AllChanged();

    // Visits the entities whose boxes, seen in the plane through toPlane, `accept` lets through:
    // the visitor returns false to end. The block's entity list is the one Follow saw.
    void Near(const OdDbBlockTableRecord& block, const OdGeMatrix3d& toPlane,
              const std::function<bool(const FxPlaneGeometry::Box&)>& accept, const Measure& measure,
              const Visit& visit, CFxPointerBudget& budget);
    // The box kept for the entity at that position (invalid when it has none or is not measured).
    OdGeExtents3d BoxAt(uint32_t position) const;
    size_t MemoryUse() const;

private:
    enum State : uint8_t { kStale, kMeasured, kGone };
    // An entity's box, rounded outwards to floats: a slot per entity of the block.
    struct Slot {
        float low[3], high[3];
        uint8_t state = kStale;
        bool loose = true; // in the short list, passed by when the tree reaches it
    };
    void SetBox(Slot& slot, const OdGeExtents3d& box);
    bool Measured(Slot& slot, OdDbStub* id, const Measure& measure, CFxPointerBudget& budget);
    void Rebuild();

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_loose;
    size_t m_looseMeasured = 0; // of the short list, how many have a box now (counted at a look)
    OdGeBoxTree m_tree;
};
