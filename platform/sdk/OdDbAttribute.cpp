/*
 * Reads, writes, draws and transforms attributes and attribute definitions, and manages the
 * attribute list of block references. Both attribute classes share one section reader and one
 * transform helper, and hand groups they don't know, along with any multi-line paragraph, to their
 * extras. A block reference holds the ids of its attributes plus one end marker; attributes
 * appended before the reference is in a database wait in a pending list until it closes. File
 * writing, file reading, undo and erasing all work from that list and marker.
 */
#include "OdDbAttribute.h"
#include "OdDbFieldIo.h"

#include "OdDbBlockReference.h"
#include "OdDbDatabase.h"
#include "OdDbObjectIterator.h"
#include "OdDbVertex.h"
#include "OdRxObjectImpl.h"

#include <functional>

ODDB_DEFINE_MEMBERS(OdDbAttribute, OdDbText)
ODDB_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText)

namespace {

// The attribute section after the text section; its vertical justification is group 74. The
// groups the class does not read go into the extras, and so does every group of the paragraph of
// a multi-line attribute, whatever its code.
OdResult readAttributeSection(OdDbDxfFiler* filer, const char* marker, OdString* prompt, OdString& tag,
                              OdInt16& flags, OdInt16& fieldLength, OdInt16& vertical,
                              OdDbAttributeExtras& extras) {
    // Reading may run on an object that already has extras, and keep() appends, so the old ones
    // must go first.
    extras.clear();
    filer->atSubclassData(OdString(marker));
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        // Group 101 opens the paragraph, whose groups reuse codes of this section. Without this
        // test a 73 inside the paragraph would overwrite the field length.
        if (extras.inParagraph() || code == 101) {
            extras.keep(filer, code);
            continue;
        }
        switch (code) {
        case 3:
            // Attributes have no prompt and pass null, in which case group 3 is kept with the
            // extras instead of being lost.
            if (prompt)
                *prompt = filer->rdString();
            else
                extras.keep(filer, code);
            break;
        case 2:
            tag = filer->rdString();
            break;
        case 70:
            flags = filer->rdInt16();
            break;
        case 73:
            fieldLength = filer->rdInt16();
            break;
        case 74:
            // Group 73 is the field length in this section, which is why the justification uses
            // 74.
            vertical = filer->rdInt16();
            break;
        default:
            extras.keep(filer, code);
            break;
        }
    }
    return eOk;
}

// Transforms an attribute's text, and its paragraph with it where the text takes the transform:
// the paragraph is moved from where the text was before.
OdResult transformWithParagraph(OdDbAttributeExtras& extras, const OdDbText& text, const OdGeMatrix3d& xform,
                                const std::function<OdResult()>& transformText) {
    // Works on a copy, because the text may refuse the transform; the copy is then dropped, and
    // text and paragraph stay in step.
    OdDbAttributeExtras moved = extras;
    moved.transformBy(xform, text);
    const OdResult result = transformText();
    if (result == eOk)
        extras = std::move(moved);
    return result;
}

// Tells the end marker by its file name, ignoring case, and not by its class.
bool isEndMarker(const OdDbObject* object) {
    return object->dxfName().iCompare(OdString("SEQEND")) == 0;
}

} // namespace

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* filer) const {
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbAttribute"));
    ODDB_ATTRIBUTE_FIELDS(ODDB_FIELD_OUT)
    filer->wrInt16(74, m_verticalMode);
    // The extras go last: once a reader meets group 101, it takes all that follows as paragraph.
    m_extras.write(filer);
}

OdResult OdDbAttribute::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = dxfInTextFields(filer);
    if (res != eOk)
        return res;
    return readAttributeSection(filer, "AcDbAttribute", nullptr, m_tag, m_attributeFlags, m_fieldLength,
                                m_verticalMode, m_extras);
}

bool OdDbAttribute::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    // Plain text is drawn just when there is no paragraph, so the contents don't appear twice.
    return m_extras.drawParagraph(wd, *this) || OdDbText::worldDraw(wd);
}

OdResult OdDbAttribute::transformBy(const OdGeMatrix3d& xform) {
    return transformWithParagraph(m_extras, *this, xform, [&] { return OdDbText::transformBy(xform); });
}

void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* filer) const {
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbAttributeDefinition"));
    filer->wrString(3, m_prompt);
    ODDB_ATTRIBUTE_FIELDS(ODDB_FIELD_OUT)
    filer->wrInt16(74, m_verticalMode);
    m_extras.write(filer);
}

OdResult OdDbAttributeDefinition::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = dxfInTextFields(filer);
    if (res != eOk)
        return res;
    return readAttributeSection(filer, "AcDbAttributeDefinition", &m_prompt, m_tag, m_attributeFlags,
                                m_fieldLength, m_verticalMode, m_extras);
}

bool OdDbAttributeDefinition::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    // The tag replaces the paragraph's contents, while the paragraph still gives place, direction
    // and size.
    const OdString& shown = shownString();
    return m_extras.drawParagraph(wd, *this, &shown) || OdDbText::worldDraw(wd);
}

OdResult OdDbAttributeDefinition::transformBy(const OdGeMatrix3d& xform) {
    return transformWithParagraph(m_extras, *this, xform, [&] { return OdDbText::transformBy(xform); });
}

// ---- the attributes of a block reference ----------------------------------------------------

OdDbObjectIteratorPtr OdDbBlockReference::attributeIterator() const {
    assertReadEnabled();
    OdDbObjectIteratorPtr it = OdRxObjectImpl<OdDbObjectIterator>::createObject();
    // Pending attributes have no id yet, so the iterator does not reach them.
    it->setIds(m_attributes);
    it->start(true, true);
    return it;
}

OdDbObjectPtr OdDbBlockReference::openSequenceEnd(OdDb::OpenMode mode) const {
    assertReadEnabled();
    return m_seqend.openObject(mode, true);
}

// Adds the attribute to the reference's database with the reference as owner and returns its id.
// Throws for null and for an attribute that is already in a database.
OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* attribute) {
    assertWriteEnabled();
    if (!attribute)
        throw OdError(eNullObjectPointer);
    if (attribute->isDBRO())
        throw OdError(eAlreadyInDb);
    OdDbDatabase* db = isDBRO() ? database() : nullptr;
    if (!db) {
        // The reference has no database yet. The smart pointer holds the attribute until subClose
        // adds it, and the caller gets a null id.
        m_pendingAttributes.push_back(OdRxObjectPtr(attribute));
        return OdDbObjectId();
    }
    OdDbObjectId id = db->addOdDbObject(attribute, objectId());
    m_attributes.push_back(id);
    // One marker closes the whole list, so it is made with the first attribute and reused for
    // later ones.
    if (m_seqend.isNull())
        addSequenceEnd(db);
    return id;
}

void OdDbBlockReference::addSequenceEnd(OdDbDatabase* db) {
    // The end marker that closes the attributes in drawing files.
    OdDbSequenceEndPtr marker = OdDbSequenceEnd::createObject();
    marker->setPropertiesFrom(this);
    m_seqend = db->addOdDbObject(marker, objectId());
}

// Moves pending attributes into the database once the reference is in one. Until then they stay
// queued through any number of closes.
void OdDbBlockReference::subClose() {
    OdDbDatabase* db = isDBRO() ? database() : nullptr;
    if (!db || m_pendingAttributes.empty())
        return;
    std::vector<OdRxObjectPtr> pending;
    // The member is emptied before anything is added, so a later close finds nothing to add again.
    pending.swap(m_pendingAttributes);
    for (const OdRxObjectPtr& attribute : pending)
        m_attributes.push_back(db->addOdDbObject(OdDbObject::cast(attribute), objectId()));
    if (m_seqend.isNull())
        addSequenceEnd(db);
}

bool odDbRecordSequenceEnd(OdDbBlockReference* reference, const OdDbObjectId& seqend) {
    // The checks come before the write assertion, so a refused call changes nothing and needs no
    // write access.
    if (!reference || !reference->m_seqend.isNull() || seqend.isNull())
        return false;
    reference->assertWriteEnabled();
    reference->m_seqend = seqend;
    return true;
}

namespace {
// Groups of the attribute list in undo snapshots; drawing files carry the attributes as
// entities of their own instead.
constexpr int kAttributeGroup = 360;
constexpr int kEndMarkerGroup = 361;
} // namespace

void OdDbBlockReference::dxfOutAttributeList(OdDbDxfFiler* filer) const {
    // Other filers get nothing here and return without an error.
    if (filer->filerType() != OdDbDwgFiler::kUndoFiler)
        return;
    for (const OdDbObjectId& id : m_attributes)
        filer->wrObjectId(kAttributeGroup, id);
    // Written even when null, so that undoing the first append also takes the marker away.
    filer->wrObjectId(kEndMarkerGroup, m_seqend);
}

// Takes one group of the undo snapshot and returns false, with the value unread, for codes that
// belong to someone else. Ids are appended in the order written and the list is not cleared here,
// so it has to be empty when a snapshot is read.
bool OdDbBlockReference::dxfInAttributeListItem(OdDbDxfFiler* filer, int code) {
    if (code == kAttributeGroup)
        m_attributes.push_back(filer->rdObjectId());
    else if (code == kEndMarkerGroup)
        m_seqend = filer->rdObjectId();
    else
        return false;
    return true;
}

OdResult OdDbBlockReference::subErase(bool erasing) {
    // The flag is passed on as it is, so bringing the reference back also brings back its
    // attributes and end marker.
    std::vector<OdDbObjectId> owned = m_attributes;
    owned.push_back(m_seqend);
    eraseOwnedEntities(owned, erasing);
    return OdDbEntity::subErase(erasing);
}

// Null and erased ids don't count, so a list with entries can still have no live attribute.
bool OdDbBlockReference::hasLiveAttributes() const {
    for (const OdDbObjectId& id : m_attributes)
        if (!id.isNull() && !id.isErased())
            return true;
    return false;
}

std::vector<OdDbObjectId> odDbAttributeFileIds(const OdDbObject* entity) {
    const OdDbBlockReference* ref = OdDbBlockReference::cast(entity).get();
    // A reference whose attributes are all erased writes as one without attributes: readers
    // take an end marker with nothing before it as damage.
    if (!ref || !ref->hasLiveAttributes())
        return {};
    // With three attributes of which the second is erased, the result is the first, the third and
    // the end marker.
    std::vector<OdDbObjectId> ids;
    for (const OdDbObjectId& id : ref->m_attributes)
        if (!id.isErased())
            ids.push_back(id);
    if (!ref->m_seqend.isNull())
        ids.push_back(ref->m_seqend);
    return ids;
}

bool odDbAdoptAttribute(OdDbObject* owner, OdDbObject* sub) {
    OdDbBlockReference* ref = OdDbBlockReference::cast(owner).get();
    // A reference that has its end marker is closed and takes no more entities.
    if (!ref || !sub || !ref->m_seqend.isNull())
        return false;
    // Entities must arrive in file order: two attributes and then a marker fill the list and close
    // it, while a marker before any attribute is refused.
    if (sub->isKindOf(OdDbAttribute::desc())) {
        ref->m_attributes.push_back(sub->objectId());
    } else if (!ref->m_attributes.empty() && isEndMarker(sub)) {
        ref->m_seqend = sub->objectId();
    } else {
        return false;
    }
    // Reached just for adopted entities; refused ones keep their owner.
    sub->setOwnerId(ref->objectId());
    return true;
}
