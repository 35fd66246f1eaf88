#pragma once
// The drawing context of drawables that live in a drawing database: which database the drawing
// is for. The context keeps a reference to the database while it is set.

#include "OdDbDatabase.h"

class OdGiContextForDbDatabase : public OdRxObject {
public:
    void setDatabase(OdDbDatabase* database) { m_database = database; }
    OdDbDatabase* getDatabase() const { return m_database.get(); }

private:
    OdDbDatabasePtr m_database;
};

typedef OdSmartPtr<OdGiContextForDbDatabase> OdGiContextForDbDatabasePtr;
