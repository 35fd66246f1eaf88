/*
 * Converts a result buffer in place between a dictionary entry's id and its name, setting the
 * buffer's type code together with its value.
 */
#include "OdDbSysVarMaps.h"

#include "OdDbDictionary.h"

namespace {
void setName(OdResBuf* value, const OdString& name) {
    value->setRestype(OdResBuf::kRtString);
    value->setString(name);
}

void setId(OdResBuf* value, const OdDbObjectId& id) {
    value->setRestype(OdResBuf::kRtEntName);
    value->setObjectId(id);
}
} // namespace

void map_type_DICT_ITEM_ID(const OdDbObjectId& dictionaryId, OdResBuf* value, int direction,
                           const OdString* defaultName) {
    if (!value)
        return;
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject());
    if (!dictionary)
        return;
    if (direction == 0) {
        if (value->kind() != OdResBuf::kObjectId)
            return;
        // Every entry is taken to have a non-empty name, so an empty result means no entry holds
        // the id. The default is then written without checking that the dictionary has it.
        const OdString name = dictionary->nameAt(value->getObjectId());
        if (!name.isEmpty())
            setName(value, name);
        else if (defaultName)
            setName(value, *defaultName);
        return;
    }
    if (value->kind() != OdResBuf::kString)
        return;
    OdDbObjectId id = dictionary->getAt(value->getString());
    if (id.isNull() && defaultName)
        id = dictionary->getAt(*defaultName);
    if (!id.isNull())
        setId(value, id);
}
