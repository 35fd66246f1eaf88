/*
 * Files a layer as DXF groups, reads it back, audits its line type and tells whether an id is that
 * of layer "0". Writing and reading mirror each other by hand, so a group changed in one has to
 * change in the other. The codes are not those of ODDB_LAYER_FIELDS: 290 here is the plottable
 * flag, while that list gives 290 to isFrozen.
 */
#include "OdDbLayerTableRecord.h"
#include "OdDbFieldIo.h"

#include "OdCmColor.h"
#include "OdDbAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdDbLinetypeTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord)

namespace {
enum LayerFlags { kFrozen = 1, kLocked = 4 };
}

void OdDbLayerTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbLayerTableRecord"));
    filer->wrInt16(70, static_cast<OdInt16>((m_isFrozen ? kFrozen : 0) | (m_isLocked ? kLocked : 0)));
    // An off layer of colour 7 is written as -7, which dxfInFields splits back into off and index
    // 7.
    filer->wrInt16(62, static_cast<OdInt16>(m_isOff ? -m_colorIndex : m_colorIndex));
    // Group 420 takes only the low 24 bits; reading passes them through odCmTrueColor to get the
    // packed form back.
    if (m_trueColor != 0)
        filer->wrInt32(420, OdInt32(m_trueColor & 0xFFFFFF));
    filer->wrObjectId(6, m_linetypeObjectId);
    filer->wrBool(290, m_isPlottable);
    if (!m_description.isEmpty() || filer->includesDefaultValues())
        filer->wrString(1, m_description);
}

OdResult OdDbLayerTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbLayerTableRecord"));
    // Group 420 is left out for a layer without a true colour, so an earlier one has to be cleared
    // here or it would outlive the read.
    m_trueColor = 0;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 70: {
            OdInt16 flags = filer->rdInt16();
            m_isFrozen = (flags & kFrozen) != 0;
            m_isLocked = (flags & kLocked) != 0;
            break;
        }
        case 62: {
            OdInt16 color = filer->rdInt16();
            m_isOff = color < 0;
            m_colorIndex = static_cast<OdInt16>(color < 0 ? -color : color);
            break;
        }
        case 420:
            m_trueColor = odCmTrueColor(filer->rdInt32());
            break;
        case 6:
            m_linetypeObjectId = filer->rdObjectId();
            break;
        case 290:
            m_isPlottable = filer->rdBool();
            break;
        case 1:
            m_description = filer->rdString();
            break;
        default:
            break;
        }
    }
    return eOk;
}

bool odDbIsLayerZero(OdDbStub* layerId) {
    if (!layerId)
        return false;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(OdDbObjectId(layerId).openObject());
    return !layer.isNull() && layer->getName() == OdString("0");
}

OdResult OdDbLayerTableRecord::audit(OdDbAuditInfo* auditInfo) {
    OdResult res = OdDbSymbolTableRecord::audit(auditInfo);
    if (res != eOk || !auditInfo)
        return res;
    // A layer without a line type draws its objects continuous.
    if (m_linetypeObjectId.isNull() || OdDbLinetypeTableRecord::cast(m_linetypeObjectId.openObject()))
        return eOk;
    // The finding goes to auditInfo alone: the result stays eOk, fixed or not.
    auditInfo->errorsFound(1);
    auditInfo->printError(this, OdString(), OdString("Invalid line type"), OdString("Continuous"));
    // A record outside a database has no Continuous line type to point to, so it is reported but
    // not fixed.
    if (auditInfo->fixErrors() && database()) {
        assertWriteEnabled();
        m_linetypeObjectId = database()->getLinetypeContinuousId();
        auditInfo->errorsFixed(1);
    }
    return eOk;
}
