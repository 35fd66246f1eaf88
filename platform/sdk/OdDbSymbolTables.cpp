/*
 * Adds what particular tables need beyond the common symbol table, chiefly for viewports and
 * dimension styles. The viewport table lets live records share one name, remembers one of them as
 * current, and checks that memory against the live records whenever it is asked. A dimension style
 * collects arrow names while its DXF fields are read and turns them into block ids only
 * afterwards. It also keeps the resulting ids, so that writing can tell whether a name still fits
 * its arrow.
 */
#include "OdDbSymbolTables.h"

#include "OdDbDatabase.h"
#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbBlockTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbLayerTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbTextStyleTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbLinetypeTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbViewTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbUCSTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbRegAppTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbDimStyleTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbViewportTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord)

bool OdDbViewportTable::allowsSharedName(const OdString& name) const {
    // Exempts this one name, in any letter case, from the duplicate checks of add, setName and
    // subErase.
    return name.iCompare(OdString("*ACTIVE")) == 0;
}

OdDbObjectIdArray OdDbViewportTable::getActiveViewportIds() const {
    OdDbObjectIdArray tiles;
    for (OdDbSymbolTableIteratorPtr it = newIterator(true, true); !it->done(); it->step()) {
        OdDbSymbolTableRecordPtr record = it->getRecord();
        // The sharing rule doubles as the test for an active viewport, so changing it changes this
        // list as well.
        if (!record.isNull() && allowsSharedName(record->getName()))
            tiles.push_back(it->getRecordId());
    }
    return tiles;
}

OdDbObjectId OdDbViewportTable::getActiveViewportId() const {
    const OdDbObjectIdArray tiles = getActiveViewportIds();
    // The remembered id counts only while its record is live and still bears the shared name.
    // After that the first active viewport in table order stands in, or a null id if there is
    // none.
    for (const OdDbObjectId& id : tiles)
        if (id == m_currentTile)
            return id;
    return tiles.empty() ? OdDbObjectId() : tiles[0];
}

// Accepts only a viewport that is active now; for any other id it returns false and keeps the
// earlier choice.
bool OdDbViewportTable::setActiveViewportId(const OdDbObjectId& id) {
    for (const OdDbObjectId& tile : getActiveViewportIds()) {
        if (tile == id) {
            m_currentTile = id;
            return true;
        }
    }
    return false;
}

void OdDbViewportTable::SetActiveViewport(const OdDbObjectId& id) {
    assertWriteEnabled(false, false);
    if (!setActiveViewportId(id))
        throw OdError(eInvalidInput);
}

namespace {
void writeMarkerOnly(const OdDbSymbolTableRecord* rec, OdDbDxfFiler* filer, const char* marker) {
    // The qualified call bypasses virtual dispatch. A plain call would land in the derived
    // override, which calls this function again without end.
    rec->OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(marker));
}

OdResult readMarkerOnly(OdDbSymbolTableRecord* rec, OdDbDxfFiler* filer, const char* marker) {
    OdResult res = rec->OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString(marker));
    // Nothing after the marker is kept; the loop only moves the filer past it.
    while (!filer->atEndOfObject())
        filer->nextItem();
    return eOk;
}
} // namespace

void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    writeMarkerOnly(this, filer, "AcDbRegAppTableRecord");
}

OdResult OdDbRegAppTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    return readMarkerOnly(this, filer, "AcDbRegAppTableRecord");
}

// Colours of dimension styles are filed as their index.
static void odDbDxfWrite(OdDbDxfFiler* filer, int code, const OdCmColor& color) {
    filer->wrInt16(code, static_cast<OdInt16>(color.colorIndex()));
}
static void odDbDxfRead(OdDbDxfFiler* filer, OdCmColor& color) {
    color.setColorIndex(filer->rdInt16());
}

namespace {
// The groups that name the arrow blocks in files of release 12: DIMBLK, DIMBLK1 and DIMBLK2.
const int kArrowNameCodes[] = {5, 6, 7};

bool isFileFiler(const OdDbDxfFiler* filer) {
    return filer->filerType() == OdDbDwgFiler::kFileFiler;
}
} // namespace

void OdDbDimStyleTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbDimStyleTableRecord"));
    ODDB_DIMSTYLE_FIELDS(ODDB_FIELD_OUT)
    if (isFileFiler(filer))
        writeArrowNames(filer);
}

OdResult OdDbDimStyleTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbDimStyleTableRecord"));
    const bool file = isFileFiler(filer);
    // Names from an earlier read must not survive when the new data has none. Other filers leave
    // them alone.
    if (file)
        for (OdString& name : m_arrowNames)
            name.empty();
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        switch (code) {
            // Expands to case labels in this switch, so a style field cannot use code 5, 6 or 7: a
            // repeated label does not compile.
            ODDB_DIMSTYLE_FIELDS(ODDB_FIELD_IN)
        case 5:
        case 6:
        case 7:
            if (file)
                readArrowNames(filer, code);
            break;
        default:
            break;
        }
    }
    // Waits for the end of the loop because an arrow may also be given by id, and that id takes
    // precedence over the name wherever it stands in the data.
    if (file)
        resolveArrowNames();
    return eOk;
}

// Index 0, 1 or 2 matches the order of kArrowNameCodes, m_arrowNames and m_arrowNamedIds; the
// reference lets resolveArrowNames assign the id.
OdDbObjectId& OdDbDimStyleTableRecord::arrow(int i) {
    return i == 0 ? m_dimblk : i == 1 ? m_dimblk1 : m_dimblk2;
}

const OdDbObjectId& OdDbDimStyleTableRecord::arrow(int i) const {
    return i == 0 ? m_dimblk : i == 1 ? m_dimblk1 : m_dimblk2;
}

void OdDbDimStyleTableRecord::readArrowNames(OdDbDxfFiler* filer, int code) {
    for (int i = 0; i < kArrows; ++i)
        if (kArrowNameCodes[i] == code)
            m_arrowNames[i] = filer->rdString();
}

// An arrow given by name alone points at the block of that name, or else at the block of the
// standard arrow of that name ("ARCHTICK" is drawn by "_ARCHTICK").
void OdDbDimStyleTableRecord::resolveArrowNames() {
    OdDbDatabase* db = database();
    OdDbSymbolTablePtr blocks =
        db ? OdDbSymbolTable::cast(db->getBlockTableId().openObject()) : OdDbSymbolTablePtr();
    for (int i = 0; i < kArrows; ++i) {
        const OdString& name = m_arrowNames[i];
        if (arrow(i).isNull() && !name.isEmpty() && blocks) {
            arrow(i) = blocks->getAt(name);
            // A name that already begins with an underscore gets no second try, as the prefix
            // would only double it.
            if (arrow(i).isNull() && name[0] != u'_')
                arrow(i) = blocks->getAt(OdString("_") + name);
        }
        // Recorded for every arrow, found or not, as the state that writeArrowNames compares with.
        m_arrowNamedIds[i] = arrow(i);
    }
}

void OdDbDimStyleTableRecord::writeArrowNames(OdDbDxfFiler* filer) const {
    // A name is written only while its arrow is unchanged since reading. If "FOO" matched no
    // block, both ids are null and "FOO" is still written; once the arrow is set to a block, the
    // ids differ and the old name is dropped.
    for (int i = 0; i < kArrows; ++i)
        if (!m_arrowNames[i].isEmpty() && arrow(i) == m_arrowNamedIds[i])
            filer->wrString(kArrowNameCodes[i], m_arrowNames[i]);
}

void OdDbDimStyleTable::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTable::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbDimStyleTable"));
    // Repeats under group 71 the live count that the base class has written under 70.
    OdInt16 live = 0;
    for (OdDbSymbolTableIteratorPtr it = newIterator(); !it->done(); it->step())
        ++live;
    filer->wrInt16(71, live);
}

OdResult OdDbDimStyleTable::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTable::dxfInFields(filer);
    if (res != eOk)
        return res;
    // The count and the list of the records' handles are derived from the records.
    if (filer->atSubclassData(ODDB_MARKER("AcDbDimStyleTable")))
        while (!filer->atEndOfObject()) {
            // Both values are read only to be discarded.
            int code = filer->nextItem();
            if (code == 71)
                filer->rdInt16();
            else if (code == 340)
                filer->rdObjectId();
        }
    return eOk;
}
