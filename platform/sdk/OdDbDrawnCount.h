#pragma once
// A count a drawing sets that drives work as the drawing is drawn, measured, picked or snapped: the
// items of a hatch's dash list, its pattern lines, the vertices of a polyline, the characters of a
// text. Each is one row, defined beside the code that takes it from a drawing, and that code says
// every value it takes (take). A file may set any of them as large as it likes, so each is bounded
// by the work it causes; the costly samples of the tests and benchmarks make every row large, and a
// test fails for a row that no sample makes large, so that a count taken later is measured too.

#include <unordered_map>
#include <vector>

class OdDbDrawnCount {
public:
    // The kind whose count it is, as a file names it, and what it counts. A row lives as long as
    // the program (a constant at namespace scope).
    OdDbDrawnCount(const char* kind, const char* what);
    OdDbDrawnCount(const OdDbDrawnCount&) = delete;
    OdDbDrawnCount& operator=(const OdDbDrawnCount&) = delete;

    // Says that a drawing set the count to that value; returns the value.
    template <class T> T take(T value) const {
        if (s_recording)
            note(double(value));
        return value;
    }
    const char* kind() const { return m_kind; }
    const char* what() const { return m_what; }

    // Every row the program defines.
    static const std::vector<const OdDbDrawnCount*>& rows();

    // While a record lives, the largest value each row takes is kept in it (the innermost one).
    class Record {
    public:
        Record();
        ~Record();
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;
        // The largest value the row took; 0 when it took none.
        double largest(const OdDbDrawnCount& row) const;

    private:
        friend class OdDbDrawnCount;
        std::unordered_map<const OdDbDrawnCount*, double> m_largest;
        Record* m_outer;
    };

private:
    void note(double value) const;

    const char* m_kind;
    const char* m_what;
    static thread_local Record* s_recording;
};
