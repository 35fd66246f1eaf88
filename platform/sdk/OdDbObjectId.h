#pragma once
// Identifier of a database object during a session: a pointer to the database's internal record
// of the object (OdDbStub, defined by the database). Null when it names no object.

#include "OdArray.h"

#include <functional>

class OdDbStub;

class OdDbObjectId {
public:
    OdDbObjectId() = default;
    OdDbObjectId(OdDbStub* stub) : m_stub(stub) {}

    static const OdDbObjectId kNull;

    bool isNull() const { return m_stub == nullptr; }
    void setNull() { m_stub = nullptr; }
    OdDbStub* stub() const { return m_stub; }
    operator OdDbStub*() const { return m_stub; }

    bool operator==(const OdDbObjectId& id) const { return m_stub == id.m_stub; }
    bool operator!=(const OdDbObjectId& id) const { return m_stub != id.m_stub; }
    bool operator<(const OdDbObjectId& id) const { return std::less<OdDbStub*>()(m_stub, id.m_stub); }
    bool operator>(const OdDbObjectId& id) const { return id < *this; }
    bool operator!() const { return isNull(); }

private:
    OdDbStub* m_stub = nullptr;
};

inline const OdDbObjectId OdDbObjectId::kNull;

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;
