#pragma once
// Map functions of the system-variable dictionary's entries: they turn a by-name value between the
// form a variable stores and the form by-name callers read and write.

#include "OdDbObjectId.h"
#include "OdResBuf.h"
#include "OdString.h"

// Maps a value between the id of an entry of a dictionary and that entry's name, in place.
// direction 0: an object id becomes the name of the entry that holds it (a string buffer);
// any other direction: a name becomes the id of its entry (an entity-name buffer). A value that is
// already in the wanted form is left alone. A value the dictionary does not know becomes the
// default name (direction 0) or the default name's entry id (other directions) when a default is
// given, and is otherwise left as it was, so that the variable's setter refuses it. Without a
// dictionary nothing changes.
void map_type_DICT_ITEM_ID(const OdDbObjectId& dictionaryId, OdResBuf* value, int direction,
                           const OdString* defaultName = nullptr);
