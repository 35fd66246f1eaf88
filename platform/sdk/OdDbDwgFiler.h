/*
 * Sets the contract a concrete binary filer fulfils: a read call and a matching write call for
 * each value type, with queries for kind, position and database beside them. The calls take no
 * group code or tag, so a reader that leaves out one value takes the next one in its place. The
 * time stamp pair is built on the 32-bit integer calls, and the status calls have defaults that
 * report success.
 */
#pragma once
// Binary filer: writes and reads typed values in order. Object filing, copying and undo records
// go through it; a reader must read exactly the sequence of types the writer wrote.

#include "OdDbDate.h"
#include "OdDbEnums.h"
#include "OdDbHandle.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;

class OdDbDwgFiler : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbDwgFiler);

public:
    // Tells an object what the filing is for; the DXF filer answers with the same enumeration, so
    // a change here reaches both.
    enum FilerType {
        kFileFiler = 0,
        kCopyFiler = 1,
        kUndoFiler = 2,
        kBagFiler = 3,
        kIdXlateFiler = 4,
        kPageFiler = 5,
        kDeepCloneFiler = 6,
        kIdFiler = 7,
        kPurgeFiler = 8,
        kWblockCloneFiler = 9
    };

    virtual FilerType filerType() const = 0;
    // The database whose objects the filer carries; null when there is none.
    virtual OdDbDatabase* database() const { return nullptr; }
    // The default status stays eOk and the reset below does nothing, so a filer that can fail has
    // to override both.
    virtual OdResult filerStatus() const { return eOk; }
    virtual void resetFilerStatus() {}

    virtual OdUInt64 tell() const = 0;
    virtual void seek(OdInt64 offset, OdDb::FilerSeekType whence) = 0;

    virtual bool rdBool() = 0;
    virtual OdInt8 rdInt8() = 0;
    virtual OdUInt8 rdUInt8() = 0;
    virtual OdInt16 rdInt16() = 0;
    virtual OdInt32 rdInt32() = 0;
    virtual OdInt64 rdInt64() = 0;
    virtual double rdDouble() = 0;
    virtual OdString rdString() = 0;
    // Nothing is returned about the length, so the reader must know the count beforehand and
    // supply a buffer of at least that many bytes.
    virtual void rdBytes(void* buffer, OdUInt32 count) = 0;
    virtual const void* rdAddress() = 0;
    virtual OdDbHandle rdDbHandle() = 0;
    virtual OdDbObjectId rdSoftOwnershipId() = 0;
    virtual OdDbObjectId rdHardOwnershipId() = 0;
    virtual OdDbObjectId rdHardPointerId() = 0;
    virtual OdDbObjectId rdSoftPointerId() = 0;
    virtual OdGePoint2d rdPoint2d() = 0;
    virtual OdGePoint3d rdPoint3d() = 0;
    virtual OdGeVector2d rdVector2d() = 0;
    virtual OdGeVector3d rdVector3d() = 0;

    virtual void wrBool(bool value) = 0;
    virtual void wrInt8(OdInt8 value) = 0;
    virtual void wrUInt8(OdUInt8 value) = 0;
    virtual void wrInt16(OdInt16 value) = 0;
    virtual void wrInt32(OdInt32 value) = 0;
    virtual void wrInt64(OdInt64 value) = 0;
    virtual void wrDouble(double value) = 0;
    virtual void wrString(const OdString& value) = 0;
    virtual void wrBytes(const void* buffer, OdUInt32 count) = 0;
    virtual void wrAddress(const void* value) = 0;
    virtual void wrDbHandle(const OdDbHandle& value) = 0;
    virtual void wrSoftOwnershipId(const OdDbObjectId& value) = 0;
    virtual void wrHardOwnershipId(const OdDbObjectId& value) = 0;
    virtual void wrHardPointerId(const OdDbObjectId& value) = 0;
    virtual void wrSoftPointerId(const OdDbObjectId& value) = 0;
    virtual void wrPoint2d(const OdGePoint2d& value) = 0;
    virtual void wrPoint3d(const OdGePoint3d& value) = 0;
    virtual void wrVector2d(const OdGeVector2d& value) = 0;
    virtual void wrVector3d(const OdGeVector3d& value) = 0;

    // Time stamps as their day and milliseconds.
    OdTimeStamp rdTimeStamp();
    // Neither call is virtual: a derived filer gets both through its own rdInt32 and wrInt32.
    void wrTimeStamp(const OdTimeStamp& value);
};

typedef OdSmartPtr<OdDbDwgFiler> OdDbDwgFilerPtr;
