#pragma once
// A forward walk over a sequence of objects.

#include "OdRxObject.h"

class OdRxIterator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxIterator);

public:
    virtual bool done() const = 0;
    // Steps on; false when that ends the walk (or it had ended).
    virtual bool next() = 0;
    // The object under the position; raises eIteratorDone past the end.
    virtual OdRxObjectPtr object() const = 0;
};

typedef OdSmartPtr<OdRxIterator> OdRxIteratorPtr;
