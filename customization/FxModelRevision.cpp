#include "FxModelRevision.h"

namespace {

// The model lives on the GUI thread only.
quint64 g_revision = 0;
int g_quiet = 0;

} // namespace

void FxNoteModelChange() {
    if (g_quiet == 0)
        ++g_revision;
}

quint64 FxModelRevision() {
    return g_revision;
}

FxQuietModelScope::FxQuietModelScope() {
    ++g_quiet;
}

FxQuietModelScope::~FxQuietModelScope() {
    --g_quiet;
}
