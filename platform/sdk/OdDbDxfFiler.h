#pragma once
// Group-code filer: an object writes its state as a sequence of DXF groups (group code and value)
// and reads it back from one. Files, data chains and undo snapshots all go through this interface.

#include "OdArray.h"
#include "OdDbDwgFiler.h"
#include "OdDbEnums.h"
#include "OdDbHandle.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector2d.h"
#include "OdGeVector3d.h"
#include "OdResBuf.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;

class OdDbDxfFiler : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbDxfFiler);

public:
    // Group code that nextItem answers at the end of the data.
    static constexpr int kEndOfData = -9999;
    // Precision value meaning "the filer's default".
    static constexpr int kDfltPrec = -1;

    virtual OdDbDwgFiler::FilerType filerType() const = 0;
    virtual OdDbDatabase* database() const = 0;
    virtual bool includesDefaultValues() const { return false; }
    virtual int precision() const { return kDfltPrec; }
    // The drawing version the groups stand for. Objects read a version up to vAC09 as one flat
    // set of groups in any order, without subclass markers, points split into their coordinates
    // (x under the code, y under code + 10, z under code + 20) and references given by name.
    virtual OdDb::DwgVersion dwgVersion(int* maintReleaseVer = nullptr) const {
        (void)maintReleaseVer;
        return OdDb::kDHL_CURRENT;
    }
    // Moves the read position: whence 0 to the first group, 2 to the last one; the offset is
    // not used. tell gives the position as a group index.
    virtual void seek(OdInt64 offset, int whence) {
        (void)offset;
        (void)whence;
    }
    virtual OdUInt64 tell() const { return 0; }

    // Reading: nextItem steps to the next group and answers its code; the rd* calls read the value
    // of the group nextItem stepped to. pushBackItem makes the next nextItem answer the same group.
    virtual int nextItem() = 0;
    virtual void pushBackItem() = 0;
    virtual bool atEOF() = 0;
    // True at the end, or when the next group starts another object (0), subclass (100) or the
    // extended data (1001).
    virtual bool atEndOfObject() = 0;
    virtual bool atExtendedData() = 0;
    // True, with the marker consumed, when the next group is the subclass marker of that name.
    virtual bool atSubclassData(const OdString& subClassName) = 0;

    // The next group as a result buffer with the value type of its code; null at the end.
    virtual OdResBufPtr nextRb();
    // Writes the buffer as one group of its restype.
    virtual void writeRb(const OdResBuf* rb);

    virtual OdString rdString() = 0;
    virtual bool rdBool() = 0;
    virtual OdInt8 rdInt8() = 0;
    virtual OdInt16 rdInt16() = 0;
    virtual OdInt32 rdInt32() = 0;
    virtual OdInt64 rdInt64() = 0;
    virtual OdUInt8 rdUInt8() { return static_cast<OdUInt8>(rdInt8()); }
    virtual OdUInt16 rdUInt16() { return static_cast<OdUInt16>(rdInt16()); }
    virtual OdUInt32 rdUInt32() { return static_cast<OdUInt32>(rdInt32()); }
    virtual OdUInt64 rdUInt64() { return static_cast<OdUInt64>(rdInt64()); }
    virtual double rdDouble() = 0;
    virtual double rdAngle() { return rdDouble(); }
    virtual OdDbHandle rdHandle() = 0;
    virtual OdDbObjectId rdObjectId() = 0;
    virtual OdGePoint2d rdPoint2d() = 0;
    virtual OdGePoint3d rdPoint3d() = 0;
    virtual OdGeVector2d rdVector2d() = 0;
    virtual OdGeVector3d rdVector3d() = 0;
    virtual OdGeVector3d rdScale3d() { return rdVector3d(); }
    virtual OdBinaryData rdBinaryChunk() = 0;

    // Writing: each call appends one group.
    virtual void wrString(int code, const OdString& value) = 0;
    virtual void wrName(int code, const OdString& value) { wrString(code, value); }
    virtual void wrSubclassMarker(const OdString& name) { wrString(100, name); }
    virtual void wrBool(int code, bool value) = 0;
    virtual void wrInt8(int code, OdInt8 value) = 0;
    virtual void wrUInt8(int code, OdUInt8 value) { wrInt16(code, value); }
    virtual void wrInt16(int code, OdInt16 value) = 0;
    virtual void wrUInt16(int code, OdUInt16 value) { wrInt32(code, value); }
    virtual void wrInt32(int code, OdInt32 value) = 0;
    virtual void wrUInt32(int code, OdUInt32 value) { wrInt64(code, value); }
    virtual void wrInt64(int code, OdInt64 value) = 0;
    virtual void wrUInt64(int code, OdUInt64 value) { wrInt64(code, static_cast<OdInt64>(value)); }
    virtual void wrHandle(int code, const OdDbHandle& value) = 0;
    // A null id writes nothing.
    virtual void wrObjectId(int code, const OdDbObjectId& value) = 0;
    virtual void wrDouble(int code, double value, int prec = kDfltPrec) = 0;
    virtual void wrAngle(int code, double value, int prec = kDfltPrec) { wrDouble(code, value, prec); }
    virtual void wrPoint2d(int code, const OdGePoint2d& value, int prec = kDfltPrec) = 0;
    virtual void wrPoint3d(int code, const OdGePoint3d& value, int prec = kDfltPrec) = 0;
    virtual void wrVector2d(int code, const OdGeVector2d& value, int prec = kDfltPrec) = 0;
    virtual void wrVector3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) = 0;
    virtual void wrScale3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) {
        wrVector3d(code, value, prec);
    }
    virtual void wrBinaryChunk(int code, const OdBinaryData& value) = 0;
    // Starts the extended data section (the group -3 of DXF files).
    virtual void writeXDataStart() = 0;
};

typedef OdSmartPtr<OdDbDxfFiler> OdDbDxfFilerPtr;
