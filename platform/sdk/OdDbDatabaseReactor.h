#pragma once
// Receives the events of one database: objects appended, modified, erased and header variables
// changed. A database holds its reactors without a reference; remove a reactor before it dies.

#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;
class OdDbObject;

class OdDbDatabaseReactor : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbDatabaseReactor);

public:
    virtual void objectAppended(const OdDbDatabase*, const OdDbObject*) {}
    // An append was undone, and redone.
    virtual void objectUnAppended(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectReAppended(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) {}
    // The object was closed after it had been opened for write.
    virtual void objectModified(const OdDbDatabase*, const OdDbObject*) {}
    // erased is false when the object was unerased.
    virtual void objectErased(const OdDbDatabase*, const OdDbObject*, bool /*erased*/ = true) {}
    virtual void headerSysVarWillChange(const OdDbDatabase*, const OdString& /*name*/) {}
    virtual void headerSysVarChanged(const OdDbDatabase*, const OdString& /*name*/) {}
    // The database is being destroyed.
    virtual void goodbye(const OdDbDatabase*) {}
};

typedef OdSmartPtr<OdDbDatabaseReactor> OdDbDatabaseReactorPtr;
