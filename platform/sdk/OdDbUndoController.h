#pragma once
// Storage of a database's undo data. The database hands it one block per undo step (the step's
// records) with a type code, and takes the blocks back newest first. Host applications supply
// their own storage through their host services' newUndoController.

#include "OdRxIterator.h"
#include "OdStreamBuf.h"

class OdDbUndoController : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbUndoController);

public:
    // Stores size bytes of source, from its position, as one block.
    virtual void pushData(OdStreamBuf* source, OdUInt32 size, OdUInt8 type) = 0;
    virtual bool hasData() const = 0;
    // Writes the newest block into target at its position, forgets it and returns its type;
    // raises eEndOfFile when nothing is stored.
    virtual OdUInt8 popData(OdStreamBuf* target) = 0;
    // The type codes of the stored blocks, newest first, as OdDbUndoControllerRecord objects.
    virtual OdRxIteratorPtr newRecordIterator() = 0;
    virtual void clearData() = 0;
};

typedef OdSmartPtr<OdDbUndoController> OdDbUndoControllerPtr;

// One stored block as the record iterator shows it.
class OdDbUndoControllerRecord : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbUndoControllerRecord);

public:
    virtual int type() const = 0;
};

typedef OdSmartPtr<OdDbUndoControllerRecord> OdDbUndoControllerRecordPtr;
