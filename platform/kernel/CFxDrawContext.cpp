/*
 * Counts the refreshes asked for and, separately, those that also regenerate.
 */
#include "CFxDrawContext.h"

void CFxDrawContext::Refresh(bool /*immediate*/, bool regenerate) {
    ++m_refreshes;
    if (regenerate)
        ++m_regenerations;
}
