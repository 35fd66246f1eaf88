/*
 * Keeps named objects in a map of smart pointers: storing null removes the name, and an unknown
 * name reads as null.
 */
#include "CFxCommandContext.h"

void CFxCommandContext::setArbitraryData(const OdString& name, OdRxObject* data) {
    if (data)
        m_arbitraryData[name] = OdRxObjectPtr(data);
    else
        m_arbitraryData.erase(name);
}

OdRxObjectPtr CFxCommandContext::arbitraryData(const OdString& name) const {
    const auto it = m_arbitraryData.find(name);
    return it == m_arbitraryData.end() ? OdRxObjectPtr() : it->second;
}
