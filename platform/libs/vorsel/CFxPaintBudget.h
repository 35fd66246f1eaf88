#pragma once
// One budget for all the work of a picture of the drawing's views, in units of about a point
// drawn. Everything a paint does counts against it, whichever kind of entity asks for it: the
// points of entities drawn from the drawing, of the paint cache's recordings and of what block
// references replay, and the work entities report beyond their points (a curve's evaluation, a
// fill's loops) as the cache records them. A picture is painted in parts: a part ends at its
// deadline once it has done a little work, inside a block's replay or one large entity as well
// as between entities, and the next part goes on from there. Past the budget, what is left of the
// picture is drawn as the outlines of its entities, and the picture says so.
//
// The budget counts work, not time, so that the same view draws the same picture on any machine;
// only where the parts end depends on the clock.

#include "CFxPaintDeadline.h"

#include <cstdint>

class CFxPaintBudget {
public:
    // About a second of painting on an ordinary machine: ten million lines drawn, or a few
    // seconds of evaluating curves that the cache then keeps.
    static constexpr std::uint64_t kPictureWork = std::uint64_t(1) << 24;
    // Recording what entities draw may take this much of it; the rest is kept for drawing.
    static constexpr std::uint64_t kRecordingWork = kPictureWork / 2;
    // A part goes on past its deadline until it has done this much, and drawn for this long since
    // its first piece, so that every part gets on also where going back to where the last one
    // ended takes long (a mesh of a million faces); the deadline is looked at after every so many
    // units.
    static constexpr std::uint64_t kLeastPartWork = 2048;
    static constexpr std::int64_t kLeastPartNs = 15000000;
    static constexpr std::uint64_t kLookEvery = 256;

    // Starts a picture: nothing spent.
    void BeginPicture() { *this = CFxPaintBudget(); }
    // Starts a part of the picture that ends at the deadline.
    void BeginPart(const CFxPaintDeadline& deadline) {
        m_deadline = deadline;
        m_partStart = m_spent;
        m_partOver = false;
        m_lookedAt = m_spent;
        m_firstSpendNs = 0;
    }
    void Spend(std::uint64_t work) {
        if (m_firstSpendNs == 0 && work > 0)
            m_firstSpendNs = CFxPaintDeadline::NowNs();
        m_spent += work;
    }
    std::uint64_t Spent() const { return m_spent; }
    bool Exhausted() const { return m_spent >= kPictureWork; }
    bool RecordingExhausted() const { return m_spent >= kRecordingWork; }
    // Whether the part has done its least and its deadline has passed: the picture goes on at the
    // next part. Once over, a part stays over.
    bool PartOver() {
        if (m_partOver || m_spent - m_partStart < kLeastPartWork || m_spent - m_lookedAt < kLookEvery)
            return m_partOver;
        m_lookedAt = m_spent;
        m_partOver = m_deadline.Passed() && CFxPaintDeadline::NowNs() - m_firstSpendNs >= kLeastPartNs;
        return m_partOver;
    }
    // The same between entities, where looking at the clock costs little beside the entity.
    bool PartOverBetween() {
        if (!m_partOver && m_spent > m_partStart)
            m_partOver = m_deadline.Passed();
        return m_partOver;
    }

private:
    CFxPaintDeadline m_deadline;
    std::uint64_t m_spent = 0;
    std::uint64_t m_partStart = 0;
    std::uint64_t m_lookedAt = 0;
    std::int64_t m_firstSpendNs = 0;
    bool m_partOver = false;
};
