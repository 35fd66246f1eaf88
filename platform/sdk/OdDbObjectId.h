#pragma once
// Identifier of a database object during a session: a pointer to the database's internal record
// of the object (OdDbStub, defined by the database). Null when it names no object.

#include "OdArray.h"
#include "OdDbEnums.h"
#include "OdResult.h"

#include <functional>

class OdDbStub;
class OdDbDatabase;
class OdDbHandle;
class OdDbObject;
template <class T> class OdSmartPtr;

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

    // The object behind the id; defined with the database objects (OdDbObject.cpp).
    // The database of the object; null for a null id or one whose database is gone.
    OdDbDatabase* database() const;
    OdDbHandle getHandle() const;
    // True when the id names an object of a database that still exists.
    bool isValid() const;
    bool isErased() const;
    // Opens the object: eNullObjectId for a null id, ePermanentlyErased when its database is
    // gone, eWasErased for an erased object unless openErased, eLockViolation for a write open
    // on a read-only database.
    OdResult openObject(OdSmartPtr<OdDbObject>& object, OdDb::OpenMode mode = OdDb::kForRead,
                        bool openErased = false) const;
    // As above; null when the object does not open.
    OdSmartPtr<OdDbObject> openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // As above; raises the open's error instead of returning null.
    OdSmartPtr<OdDbObject> safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

private:
    OdDbStub* m_stub = nullptr;
};

inline const OdDbObjectId OdDbObjectId::kNull;

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;
