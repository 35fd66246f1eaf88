#pragma once
// Object data chains: a drawing object as the wide result-buffer chain of its DXF groups, and
// back. Reading a chain into an object goes through the object's DXF input; writing one goes
// through its DXF output into a bag filer and is kept in the object's cache until the object
// changes.

#include "OdDbObject.h"

struct kvt_resbufW;
class CFxAPIImpl;
class CFxBagFilerImpl;

// A new bag filer of the registered class; eNotInitializedYet when the class is not registered.
OdSmartPtr<CFxBagFilerImpl> FxNewBagFiler();

// The chain of an object open for read (without the -1 buffer, binary chunks left out), owned by
// the caller; null when the object wrote nothing.
kvt_resbufW* ObjectToResbufChain(const OdDbObject* object, CFxAPIImpl* api);
// The same with the groups that hold default values.
kvt_resbufW* ObjectToResbufChainWithDefaults(const OdDbObject* object, CFxAPIImpl* api);
// The chain of the object the id names; null when it does not open (erased objects open when
// openErased is set).
kvt_resbufW* ObjectIdToResbufChain(const OdDbObjectId& id, CFxAPIImpl* api, bool openErased);

// Applies a chain (without its -1 buffer) to an object open for write through its DXF input,
// after merging the object's extended data into it when asked. A chain with a subclass marker
// is read as the current version; one without is read as an old flat one (an extended record's
// at the version whose records start with their marker). The chain is given back as it came,
// apart from the merge. 0; the drawing library's errors pass to the caller as OdError.
int ResbufChainToObject(OdDbObject* object, kvt_resbufW*& chain, bool mergeXdata, CFxAPIImpl* api);

// Rewrites the extended data of the chain: the applications the chain names get its sections,
// the object's other applications keep theirs (after them, in stored order). A chain without
// extended data gets a -3 buffer and all the object's sections.
void MergeXdata(const OdDbObject* object, kvt_resbufW*& chain, CFxAPIImpl* api);
