/*
 * Compares coordinate system records and drops links to erased stored systems.
 */
#include "CFxCCSInfo.h"

void CFxCCSInfo::Validate() {
    // A null id stays as it is; only a set one is tested for erasure.
    if (!m_namedCCS.isNull() && m_namedCCS.isErased())
        m_namedCCS = OdDbObjectId();
}

bool CFxCCSInfo::operator==(const CFxCCSInfo& other) const {
    return m_origin.isEqualTo(other.m_origin) && m_xAxis.isEqualTo(other.m_xAxis) &&
           m_yAxis.isEqualTo(other.m_yAxis) && m_namedCCS == other.m_namedCCS;
}
