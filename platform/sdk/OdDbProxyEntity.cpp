#include "OdDbProxyEntity.h"

ODDB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity)

void OdDbProxyEntity::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    // The entity's own properties (layer, line type, colour, line type scale, line weight) stand
    // where the kept groups had them.
    odDbWriteGroupChain(filer, m_data, m_is2d, [this](OdDbDxfFiler* out, int code) {
        switch (code) {
        case 8:
            out->wrObjectId(8, layerId());
            return true;
        case 6:
            out->wrObjectId(6, linetypeId());
            return true;
        case 62:
            out->wrInt16(62, colorIndex());
            return true;
        case 48:
            out->wrDouble(48, linetypeScale());
            return true;
        case 370:
            out->wrInt16(370, static_cast<OdInt16>(lineWeight()));
            return true;
        default:
            return false;
        }
    });
}

OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    m_data = odDbReadGroupChain(filer, m_is2d, [this](OdDbDxfFiler* in, int code) {
        OdResBufPtr rb;
        switch (code) {
        case 8:
        case 6: {
            OdString name = in->rdString();
            OdDbObjectId id = in->rdObjectId();
            if (code == 8)
                setLayer(id);
            else
                setLinetype(id);
            rb = OdResBuf::newRb(code, name);
            break;
        }
        case 62:
            setColorIndex(in->rdInt16());
            rb = OdResBuf::newRb(code, colorIndex());
            break;
        case 48:
            setLinetypeScale(in->rdDouble());
            rb = OdResBuf::newRb(code, linetypeScale());
            break;
        case 370:
            setLineWeight(static_cast<OdDb::LineWeight>(in->rdInt16()));
            rb = OdResBuf::newRb(code, static_cast<OdInt16>(lineWeight()));
            break;
        }
        return rb;
    });
    return eOk;
}
