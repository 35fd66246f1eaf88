/*
 * Files values as raw bytes one after another in a stream, with no tags between them, so data
 * reads back only through the same sequence of calls that wrote it. Strings carry their length in
 * front, and points and vectors are broken down into doubles.
 */
#include "OdDbMemoryFiler.h"

#include "OdFlatMemStream.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

static_assert(sizeof(void*) <= sizeof(OdUInt64), "addresses are filed as 64-bit values");

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbMemoryFiler, OdDbDwgFiler,
                                 OdRxObjectImpl<OdDbMemoryFiler>::createObject())

OdDbMemoryFiler::OdDbMemoryFiler() : m_stream(OdFlatMemStream::createNew()) {}

OdDbMemoryFilerPtr OdDbMemoryFiler::createNew(FilerType type, OdDbDatabase* db) {
    OdDbMemoryFilerPtr filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
    filer->m_type = type;
    filer->m_db = db;
    return filer;
}

// The stream is used from its present position. Null is refused here because the other methods go
// through m_stream unchecked.
void OdDbMemoryFiler::setStream(OdStreamBuf* stream) {
    if (!stream)
        throw OdError(eNullObjectPointer);
    m_stream = stream;
}

// Takes a new memory stream even when setStream had put another in place; that one is let go with
// its data untouched.
void OdDbMemoryFiler::reset() {
    m_stream = OdFlatMemStream::createNew();
}

OdString OdDbMemoryFiler::rdString() {
    OdInt32 units = rdInt32();
    OdUInt64 left = m_stream->length() - m_stream->tell();
    // Checked before the text is allocated, so a damaged length cannot ask for more than the
    // stream holds: 5 units need 10 bytes, and with 8 left this throws.
    if (units < 0 || static_cast<OdUInt64>(units) * sizeof(OdChar) > left)
        throw OdError(eEndOfFile);
    std::u16string text(static_cast<size_t>(units), u'\0');
    if (units)
        m_stream->getBytes(&text[0], static_cast<OdUInt32>(units * sizeof(OdChar)));
    return OdString(std::move(text));
}

void OdDbMemoryFiler::wrString(const OdString& value) {
    // The length counts OdChar units, not bytes, and no terminator is written; an empty string is
    // the length 0 alone.
    wrInt32(value.getLength());
    if (!value.isEmpty())
        m_stream->putBytes(value.c_str(), static_cast<OdUInt32>(value.getLength() * sizeof(OdChar)));
}

OdGePoint2d OdDbMemoryFiler::rdPoint2d() {
    // Read into locals because the order in which constructor arguments are evaluated is
    // unspecified, and x must come off the stream first.
    double x = rdDouble();
    double y = rdDouble();
    return OdGePoint2d(x, y);
}

OdGePoint3d OdDbMemoryFiler::rdPoint3d() {
    double x = rdDouble();
    double y = rdDouble();
    double z = rdDouble();
    return OdGePoint3d(x, y, z);
}

OdGeVector2d OdDbMemoryFiler::rdVector2d() {
    double x = rdDouble();
    double y = rdDouble();
    return OdGeVector2d(x, y);
}

OdGeVector3d OdDbMemoryFiler::rdVector3d() {
    double x = rdDouble();
    double y = rdDouble();
    double z = rdDouble();
    return OdGeVector3d(x, y, z);
}

void OdDbMemoryFiler::wrPoint2d(const OdGePoint2d& value) {
    wrDouble(value.x);
    wrDouble(value.y);
}

void OdDbMemoryFiler::wrPoint3d(const OdGePoint3d& value) {
    wrDouble(value.x);
    wrDouble(value.y);
    wrDouble(value.z);
}

void OdDbMemoryFiler::wrVector2d(const OdGeVector2d& value) {
    wrDouble(value.x);
    wrDouble(value.y);
}

void OdDbMemoryFiler::wrVector3d(const OdGeVector3d& value) {
    wrDouble(value.x);
    wrDouble(value.y);
    wrDouble(value.z);
}
