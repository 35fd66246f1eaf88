#pragma once
// Persistent 64-bit object handle; 0 is the null handle.

#include "OdString.h"
#include "OdaCommon.h"

class OdDbHandle {
public:
    OdDbHandle() = default;
    OdDbHandle(OdUInt64 value) : m_value(value) {}
    // Parses hexadecimal text; text that is not a hexadecimal number of at most 16 digits gives the
    // null handle.
    explicit OdDbHandle(const OdString& hex);

    bool isNull() const { return m_value == 0; }
    void setNull() { m_value = 0; }
    operator OdUInt64() const { return m_value; }
    // Upper-case hexadecimal without leading zeros; "0" for the null handle.
    OdString ascii() const;

    OdDbHandle& operator++() {
        ++m_value;
        return *this;
    }
    OdDbHandle operator++(int) { return OdDbHandle(m_value++); }
    OdDbHandle operator+(OdUInt64 n) const { return OdDbHandle(m_value + n); }

    bool operator==(const OdDbHandle& h) const { return m_value == h.m_value; }
    bool operator!=(const OdDbHandle& h) const { return m_value != h.m_value; }
    bool operator<(const OdDbHandle& h) const { return m_value < h.m_value; }
    bool operator>(const OdDbHandle& h) const { return m_value > h.m_value; }

private:
    OdUInt64 m_value = 0;
};
