/*
 * Holds an embedded OLE object's four corners and its compound document, and files both. The
 * document lives in an item handler made together with the frame, and the size and stream calls
 * pass through to it. Setting the upper-left or lower-right corner recomputes the other two
 * through alignToAxes, while setPosition takes all four as given and so can hold a turned frame.
 * Reading a file gathers the corners and the document chunks first and settles both after its
 * loop.
 */
#include "OdDbOle2Frame.h"
#include "OdDbFieldIo.h"

#include "OdGiWorldDraw.h"
#include "OdRxObjectImpl.h"

ODDB_DEFINE_MEMBERS(OdDbOle2Frame, OdDbEntity)

namespace {
// Groups of the corners. Files of other programs carry only the upper-left and lower-right
// corners; the other two keep a turned frame turned.
enum : int { kUpperLeft = 10, kLowerRight = 11, kUpperRight = 12, kLowerLeft = 13 };
} // namespace

// A new frame is the unit square from (0,0,0) to (1,1,0). Its handler exists from the start, so
// the other methods use it without a null test.
OdDbOle2Frame::OdDbOle2Frame() : m_itemHandler(OdRxObjectImpl<OdOleItemHandler>::createObject()) {
    m_corners.upLeft = OdGePoint3d(0.0, 1.0, 0.0);
    m_corners.lowRight = OdGePoint3d(1.0, 0.0, 0.0);
    alignToAxes();
}

OdUInt32 OdDbOle2Frame::getCompoundDocumentDataSize() const {
    assertReadEnabled();
    return m_itemHandler->getCompoundDocumentDataSize();
}

void OdDbOle2Frame::getCompoundDocument(OdStreamBuf* stream) const {
    assertReadEnabled();
    m_itemHandler->getCompoundDocument(stream);
}

void OdDbOle2Frame::setCompoundDocument(OdUInt32 size, OdStreamBuf* stream) {
    // Read first: a stream that ends early leaves the frame as it was.
    OdOleItemHandlerPtr incoming = OdRxObjectImpl<OdOleItemHandler>::createObject();
    incoming->setCompoundDocument(size, stream);
    assertWriteEnabled();
    // The content goes into the handler already kept, not into a new one, so pointers given out by
    // getItemHandler go on showing this frame's document.
    m_itemHandler->setCompoundDocument(incoming->compoundDocument());
}

OdOleItemHandlerPtr OdDbOle2Frame::getItemHandler() const {
    assertReadEnabled();
    return m_itemHandler;
}

void OdDbOle2Frame::position(OdRectangle3d& rectangle) const {
    assertReadEnabled();
    rectangle = m_corners;
}

void OdDbOle2Frame::setPosition(const OdRectangle3d& rectangle) {
    assertWriteEnabled();
    m_corners = rectangle;
}

OdGePoint3d OdDbOle2Frame::upperLeft() const {
    assertReadEnabled();
    return m_corners.upLeft;
}

OdGePoint3d OdDbOle2Frame::lowerRight() const {
    assertReadEnabled();
    return m_corners.lowRight;
}

void OdDbOle2Frame::setUpperLeft(const OdGePoint3d& point) {
    assertWriteEnabled();
    m_corners.upLeft = point;
    alignToAxes();
}

void OdDbOle2Frame::setLowerRight(const OdGePoint3d& point) {
    assertWriteEnabled();
    m_corners.lowRight = point;
    alignToAxes();
}

// Derives the other two corners from the upper-left and lower-right ones, each taking its z from
// the corner whose y it shares. With (0,1,0) and (1,0,0) the upper right becomes (1,1,0) and the
// lower left (0,0,0).
void OdDbOle2Frame::alignToAxes() {
    const OdGePoint3d& ul = m_corners.upLeft;
    const OdGePoint3d& lr = m_corners.lowRight;
    m_corners.upRight = OdGePoint3d(lr.x, ul.y, ul.z);
    m_corners.lowLeft = OdGePoint3d(ul.x, lr.y, lr.z);
}

bool OdDbOle2Frame::worldDraw(OdGiWorldDraw* worldDraw) const {
    assertReadEnabled();
    // The corners go round the outline in order, and the first is repeated as the fifth point to
    // close it.
    const OdGePoint3d outline[] = {m_corners.upLeft, m_corners.upRight, m_corners.lowRight, m_corners.lowLeft,
                                   m_corners.upLeft};
    worldDraw->geometry().polyline(5, outline);
    return true;
}

void OdDbOle2Frame::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbOle2Frame"));
    ODDB_OLE_FIELDS(ODDB_FIELD_OUT)
    filer->wrPoint3d(kUpperLeft, m_corners.upLeft);
    filer->wrPoint3d(kLowerRight, m_corners.lowRight);
    filer->wrPoint3d(kUpperRight, m_corners.upRight);
    filer->wrPoint3d(kLowerLeft, m_corners.lowLeft);
    const OdBinaryData& document = m_itemHandler->compoundDocument();
    filer->wrInt32(90, static_cast<OdInt32>(document.size()));
    // Binary groups carry at most 127 bytes each, as in drawing files.
    for (unsigned pos = 0; pos < document.size(); pos += 127) {
        // A document of 300 bytes goes out as chunks of 127, 127 and 46; an empty one writes a
        // size of 0 and no chunk.
        OdBinaryData chunk;
        for (unsigned i = pos; i < document.size() && i < pos + 127; ++i)
            chunk.push_back(document[i]);
        filer->wrBinaryChunk(310, chunk);
    }
}

OdResult OdDbOle2Frame::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbOle2Frame"));
    OdBinaryData document;
    bool turned = false;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
            ODDB_OLE_FIELDS(ODDB_FIELD_IN)
        case kUpperLeft:
            m_corners.upLeft = filer->rdPoint3d();
            break;
        case kLowerRight:
            m_corners.lowRight = filer->rdPoint3d();
            break;
        case kUpperRight:
            m_corners.upRight = filer->rdPoint3d();
            turned = true;
            break;
        case kLowerLeft:
            m_corners.lowLeft = filer->rdPoint3d();
            turned = true;
            break;
        case 310:
            document.append(filer->rdBinaryChunk());
            break;
        case 90:
            filer->rdInt32(); // the size is that of the chunks
            break;
        default:
            break;
        }
    }
    // This waits for the end of the loop because the corner groups may come in any order. A file
    // with just groups 10 and 11 gets its other corners computed here.
    if (!turned)
        alignToAxes();
    // A file without chunks leaves the frame with an empty document.
    m_itemHandler->setCompoundDocument(document);
    return eOk;
}
