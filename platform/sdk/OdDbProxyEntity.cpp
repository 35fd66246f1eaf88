#include "OdDbProxyEntity.h"

#include "OdDbProxyObject.h"

ODDB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity)

OdResBufPtr OdDbProxyEntity::data() const {
    assertReadEnabled();
    return odDbCopyChain(m_data);
}

void OdDbProxyEntity::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    // The entity's own properties (layer, line type, colour, line type scale, line weight) stand
    // where the kept groups had them.
    size_t index = 0;
    for (OdResBufPtr rb = m_data; rb; rb = rb->next(), ++index) {
        switch (rb->restype()) {
        case 8:
            filer->wrObjectId(8, layerId());
            break;
        case 6:
            filer->wrObjectId(6, linetypeId());
            break;
        case 62:
            filer->wrInt16(62, colorIndex());
            break;
        case 48:
            filer->wrDouble(48, linetypeScale());
            break;
        case 370:
            filer->wrInt16(370, static_cast<OdInt16>(lineWeight()));
            break;
        default:
            odDbWriteKeptGroup(filer, rb, index < m_is2d.size() && m_is2d[index]);
            break;
        }
    }
}

OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    OdResBufPtr head, tail;
    m_is2d.clear();
    while (!filer->atEOF() && !filer->atExtendedData()) {
        int code = filer->nextItem();
        OdResBufPtr rb = OdResBuf::newRb(code);
        bool is2d = false;
        switch (code) {
        case 8:
        case 6: {
            OdString name = filer->rdString();
            OdDbObjectId id = filer->rdObjectId();
            if (code == 8)
                setLayer(id);
            else
                setLinetype(id);
            rb->setString(name);
            break;
        }
        case 62:
            setColorIndex(filer->rdInt16());
            rb->setInt16(colorIndex());
            break;
        case 48:
            setLinetypeScale(filer->rdDouble());
            rb->setDouble(linetypeScale());
            break;
        case 370:
            setLineWeight(static_cast<OdDb::LineWeight>(filer->rdInt16()));
            rb->setInt16(static_cast<OdInt16>(lineWeight()));
            break;
        default:
            rb = odDbReadResBufGroup(filer, code);
            is2d = odDbIsPoint2dGroup(filer);
            break;
        }
        m_is2d.push_back(is2d);
        if (tail)
            tail->setNext(rb);
        else
            head = rb;
        tail = rb;
    }
    m_data = head;
    return eOk;
}
