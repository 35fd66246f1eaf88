/*
 * Keeps an ordered list of entity ids and carries it through DXF. append and remove both ask has
 * first, so a call that would change nothing returns before write access is asserted, and append
 * adds no id twice. Erased members stay in the list; allEntityIds leaves them out of its answer
 * only, so one that is unerased shows up again in its old place.
 */
#include "OdDbGroup.h"
#include "OdDbFieldIo.h"

#include "OdDbDictionary.h"

#include <algorithm>

ODDB_DEFINE_MEMBERS(OdDbGroup, OdDbObject)

OdString OdDbGroup::name() const {
    assertReadEnabled();
    OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId().openObject());
    return owner ? owner->nameAt(objectId()) : OdString();
}

void OdDbGroup::append(const OdDbObjectId& id) {
    if (id.isNull())
        throw OdError(eNullObjectId);
    if (has(id))
        return;
    assertWriteEnabled();
    m_members.push_back(id);
}

void OdDbGroup::remove(const OdDbObjectId& id) {
    if (!has(id))
        return;
    assertWriteEnabled();
    m_members.erase(std::remove(m_members.begin(), m_members.end(), id), m_members.end());
}

bool OdDbGroup::has(const OdDbObjectId& id) const {
    assertReadEnabled();
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}

std::vector<OdDbObjectId> OdDbGroup::allEntityIds() const {
    assertReadEnabled();
    std::vector<OdDbObjectId> live;
    for (const OdDbObjectId& id : m_members)
        if (id.isValid() && !id.isErased())
            live.push_back(id);
    return live;
}

void OdDbGroup::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbGroup"));
    ODDB_GROUP_FIELDS(ODDB_FIELD_OUT)
    filer->wrInt32(90, static_cast<OdInt32>(m_members.size()));
    // Goes over m_members itself, not allEntityIds, so that the number of ids matches the count
    // just written, erased members included.
    for (const OdDbObjectId& id : m_members)
        filer->wrObjectId(340, id);
}

OdResult OdDbGroup::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbGroup"));
    // The groups read below replace the members; without this, reading into a filled group would
    // add to its old list.
    m_members.clear();
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
            ODDB_GROUP_FIELDS(ODDB_FIELD_IN)
        case 340:
            m_members.push_back(filer->rdObjectId());
            break;
        case 90:
            filer->rdInt32(); // the count is derived from the members
            break;
        default:
            break;
        }
    }
    return eOk;
}
