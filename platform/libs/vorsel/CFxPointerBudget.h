#pragma once
// What one look near the pointer may cost: a snap, a pick or a selection spends work (a box, a
// piece or an entity looked at is one unit) and stops, cut, once its budget is spent. A look
// while the pointer moves has a few hundredths of a second and no Escape poll, since events must
// not come in while a move is handled; a look a click or a command asked for runs as long as it
// needs and stops when Escape is pressed. A look that was cut answers with what it found.

#include <cstddef>
#include <cstdint>

class CFxPointerBudget {
public:
    // Work between looks at the clock and the Escape poll.
    static constexpr size_t kCheckEvery = 256;
    // How long a look while the pointer moves may take, in milliseconds.
    static constexpr double kMoveMilliseconds = 40.0;
    // How long a click's look runs before it polls for Escape, in milliseconds: a short look lets
    // no event in, so that input that follows a click waits for the click's answer.
    static constexpr double kPollAfterMilliseconds = 250.0;

    // A look while the pointer moves.
    static CFxPointerBudget ForMove();
    // A look a click or a command asked for.
    static CFxPointerBudget ForPick();
    // That much work at most, without a clock or a poll: the same answer on any machine.
    explicit CFxPointerBudget(size_t work) : m_left(work) {}

    // Spends the work; false once the budget is spent (and from then on).
    bool Spend(size_t units = 1) {
        if (m_cut)
            return false;
        if (units > m_left) {
            m_left = 0;
            m_cut = true;
            return false;
        }
        m_left -= units;
        m_sinceCheck += units;
        if (m_sinceCheck >= kCheckEvery)
            Check();
        return !m_cut;
    }
    bool IsCut() const { return m_cut; }
    // Whether Escape ended the look: polls as the work's checks do, never for a look without a
    // poll (a move's). Work that must not stop for the clock, only for the person, asks this.
    bool Escaped();
    // Whether Escape ended the look, without polling again.
    bool WasEscaped() const { return m_escaped; }

    // The budget as a box tree's queries spend it.
    bool operator()(size_t units) { return Spend(units); }

private:
    CFxPointerBudget(size_t work, std::int64_t untilNs, std::int64_t pollFromNs)
        : m_left(work), m_untilNs(untilNs), m_pollFromNs(pollFromNs) {}
    // Looks at the clock and for Escape.
    void Check();

    size_t m_left;
    size_t m_sinceCheck = 0;
    std::int64_t m_untilNs = 0;    // none when 0
    std::int64_t m_pollFromNs = 0; // no poll when 0
    bool m_cut = false;
    bool m_escaped = false;
};
