/*
 * Registers each count as it is constructed and keeps, per thread, the largest values noted while
 * a record lives.
 */
#include "OdDbDrawnCount.h"

#include <algorithm>

thread_local OdDbDrawnCount::Record* OdDbDrawnCount::s_recording = nullptr;

namespace {
std::vector<const OdDbDrawnCount*>& Rows() {
    // Built on first use, so counts constructed during the static initialisation of other source
    // files can register in any order.
    static std::vector<const OdDbDrawnCount*> rows;
    return rows;
}
} // namespace

OdDbDrawnCount::OdDbDrawnCount(const char* kind, const char* what) : m_kind(kind), m_what(what) {
    Rows().push_back(this);
}

const std::vector<const OdDbDrawnCount*>& OdDbDrawnCount::rows() {
    return Rows();
}

void OdDbDrawnCount::note(double value) const {
    // A row's first value starts from 0.0. The caller, take, has already checked that a record
    // exists.
    double& largest = s_recording->m_largest[this];
    largest = std::max(largest, value);
}

OdDbDrawnCount::Record::Record() : m_outer(s_recording) {
    s_recording = this;
}

OdDbDrawnCount::Record::~Record() {
    // Puts the enclosing record back, so nested records must end in reverse order.
    s_recording = m_outer;
}

double OdDbDrawnCount::Record::largest(const OdDbDrawnCount& row) const {
    const auto found = m_largest.find(&row);
    return found == m_largest.end() ? 0.0 : found->second;
}
