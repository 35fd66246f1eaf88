#include "CFxSpaceIndex.h"

#include "OdDbBlockTableRecord.h"

#include <cmath>

namespace {
// Rounded outwards, so that the float box holds the double one; what a float cannot hold is
// infinite (an entity at 1e300 lies beyond every window but the largest).
float below(double v) {
    float f = float(v);
    return double(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
}
float above(double v) {
    float f = float(v);
    return double(f) < v ? std::nextafter(f, HUGE_VALF) : f;
}
// The short list is built into the tree once it holds this many measured entities.
size_t looseLimit(size_t entities) {
    return 64 + entities / 16;
}
} // namespace

void CFxSpaceIndex::Follow(const OdDbBlockTableRecord& block) {
    const size_t count = block.entityIds().size();
    if (count < m_slots.size()) {
        // A list that shrank is a new list: everything is measured again.
        m_slots.clear();
        m_loose.clear();
        m_tree.clear();
    }
    for (size_t at = m_slots.size(); at < count; ++at) {
        m_slots.emplace_back();
        m_loose.push_back(uint32_t(at));
    }
}

void CFxSpaceIndex::Changed(uint32_t position) {
    if (position >= m_slots.size())
        return;
    Slot& slot = m_slots[position];
    slot.state = kStale;
    if (!slot.loose) {
        slot.loose = true;
        m_loose.push_back(position);
    }
}

void CFxSpaceIndex::AllChanged() {
    m_tree.clear();
    m_loose.clear();
    for (uint32_t at = 0; at < m_slots.size(); ++at) {
        m_slots[at] = Slot();
        m_loose.push_back(at);
    }
}

void CFxSpaceIndex::SetBox(Slot& slot, const OdGeExtents3d& box) {
    const bool valid =
        box.isValidExtents() && !std::isnan(box.minPoint().x + box.minPoint().y + box.minPoint().z +
                                            box.maxPoint().x + box.maxPoint().y + box.maxPoint().z);
    const OdGePoint3d& a = box.minPoint();
    const OdGePoint3d& b = box.maxPoint();
    const double low[3] = {a.x, a.y, a.z}, high[3] = {b.x, b.y, b.z};
    for (int k = 0; k < 3; ++k) {
        // An entity that draws nothing gets a box that no look accepts.
        slot.low[k] = valid ? below(low[k]) : HUGE_VALF;
        slot.high[k] = valid ? above(high[k]) : -HUGE_VALF;
    }
}

OdGeExtents3d CFxSpaceIndex::BoxAt(uint32_t position) const {
    OdGeExtents3d box;
    if (position >= m_slots.size() || m_slots[position].state != kMeasured)
        return box;
    const Slot& slot = m_slots[position];
    if (slot.low[0] > slot.high[0])
        return box;
    box.set(OdGePoint3d(slot.low[0], slot.low[1], slot.low[2]),
            OdGePoint3d(slot.high[0], slot.high[1], slot.high[2]));
    return box;
}

bool CFxSpaceIndex::Measured(Slot& slot, OdDbStub* id, const Measure& measure, CFxPointerBudget& budget) {
    if (slot.state != kStale)
        return slot.state == kMeasured;
    // Measuring draws the entity: its cost is a check of the clock's worth.
    if (!budget.Spend(CFxPointerBudget::kCheckEvery))
        return false;
    OdGeExtents3d box;
    const bool drawn = measure(id, box);
    if (budget.IsCut())
        return false; // Escape stopped the draw: the next look measures it again
    if (!drawn) {
        slot.state = kGone;
        return false;
    }
    SetBox(slot, box);
    slot.state = kMeasured;
    return true;
}

void CFxSpaceIndex::Rebuild() {
    std::vector<uint32_t> stale;
    for (const uint32_t at : m_loose) {
        if (m_slots[at].state == kStale)
            stale.push_back(at);
        else
            m_slots[at].loose = false;
    }
    m_loose.swap(stale);
    m_tree.build(uint32_t(m_slots.size()), [this](uint32_t at) {
        const Slot& slot = m_slots[at];
        return slot.loose || slot.state != kMeasured ? OdGeExtents3d() : BoxAt(at);
    });
    m_looseMeasured = 0;
}

void CFxSpaceIndex::Near(const OdDbBlockTableRecord& block, const OdGeMatrix3d& toPlane,
                         const std::function<bool(const FxPlaneGeometry::Box&)>& accept,
                         const Measure& measure, const Visit& visit, CFxPointerBudget& budget) {
    if (m_looseMeasured > looseLimit(m_slots.size()))
        Rebuild();
    const std::vector<OdDbObjectId>& ids = block.entityIds();
    if (ids.size() < m_slots.size())
        return;
    bool going = true;
    m_tree.visit([&](const OdGeExtents3d& box) { return accept(FxPlaneGeometry::BoxOf(toPlane, box)); },
                 [&](uint32_t at) {
                     const Slot& slot = m_slots[at];
                     // A slot in the short list is looked at from there; an erased entity keeps
                     // its box until the tree is built again.
                     if (slot.loose || slot.state != kMeasured || ids[at].isErased() ||
                         !accept(FxPlaneGeometry::BoxOf(toPlane, BoxAt(at))))
                         return true;
                     going = visit(ids[at].stub(), at);
                     return going;
                 },
                 budget);
    size_t measured = 0;
    for (size_t i = 0; i < m_loose.size() && going && !budget.IsCut(); ++i) {
        const uint32_t at = m_loose[i];
        Slot& slot = m_slots[at];
        if (ids[at].isErased() || !Measured(slot, ids[at].stub(), measure, budget))
            continue;
        ++measured;
        if (accept(FxPlaneGeometry::BoxOf(toPlane, BoxAt(at))))
            going = visit(ids[at].stub(), at);
    }
    m_looseMeasured = std::max(m_looseMeasured, measured);
}

size_t CFxSpaceIndex::MemoryUse() const {
    return m_slots.capacity() * sizeof(Slot) + m_loose.capacity() * sizeof(uint32_t) + m_tree.memoryUse();
}
