#pragma once
// A binary filer over a stream, by default a growing memory stream of its own. Values are stored
// little-endian in the order written; object ids and addresses are stored as in-process pointers,
// so the data is valid only in the process that wrote it (copies and undo data never leave it).
// Reading past the end raises eEndOfFile.
//
// 64-bit build: addresses and ids take 8 bytes each, where the 32-bit design filed 4.

#include "OdDbDwgFiler.h"
#include "OdStreamBuf.h"

class OdDbMemoryFiler : public OdDbDwgFiler {
    ODRX_DECLARE_MEMBERS(OdDbMemoryFiler);

public:
    OdDbMemoryFiler();

    // A filer over a stream of its own, at position 0.
    static OdSmartPtr<OdDbMemoryFiler> createNew(FilerType type = kCopyFiler, OdDbDatabase* db = nullptr);

    void setFilerType(FilerType type) { m_type = type; }
    void setDatabase(OdDbDatabase* db) { m_db = db; }
    void setStream(OdStreamBuf* stream);
    OdStreamBuf* stream() const { return m_stream.get(); }
    OdUInt64 length() const { return m_stream->length(); }
    // Empties the data and returns to the start.
    void reset();

    FilerType filerType() const override { return m_type; }
    OdDbDatabase* database() const override { return m_db; }
    OdUInt64 tell() const override { return m_stream->tell(); }
    void seek(OdInt64 offset, OdDb::FilerSeekType whence) override { m_stream->seek(offset, whence); }

    bool rdBool() override { return rdUInt8() != 0; }
    OdInt8 rdInt8() override { return static_cast<OdInt8>(rdUInt8()); }
    OdUInt8 rdUInt8() override { return read<OdUInt8>(); }
    OdInt16 rdInt16() override { return read<OdInt16>(); }
    OdInt32 rdInt32() override { return read<OdInt32>(); }
    OdInt64 rdInt64() override { return read<OdInt64>(); }
    double rdDouble() override { return read<double>(); }
    OdString rdString() override;
    void rdBytes(void* buffer, OdUInt32 count) override { m_stream->getBytes(buffer, count); }
    const void* rdAddress() override { return reinterpret_cast<const void*>(read<OdUInt64>()); }
    OdDbHandle rdDbHandle() override { return OdDbHandle(read<OdUInt64>()); }
    OdDbObjectId rdSoftOwnershipId() override { return rdId(); }
    OdDbObjectId rdHardOwnershipId() override { return rdId(); }
    OdDbObjectId rdHardPointerId() override { return rdId(); }
    OdDbObjectId rdSoftPointerId() override { return rdId(); }
    OdGePoint2d rdPoint2d() override;
    OdGePoint3d rdPoint3d() override;
    OdGeVector2d rdVector2d() override;
    OdGeVector3d rdVector3d() override;

    void wrBool(bool value) override { wrUInt8(value ? 1 : 0); }
    void wrInt8(OdInt8 value) override { write(value); }
    void wrUInt8(OdUInt8 value) override { write(value); }
    void wrInt16(OdInt16 value) override { write(value); }
    void wrInt32(OdInt32 value) override { write(value); }
    void wrInt64(OdInt64 value) override { write(value); }
    void wrDouble(double value) override { write(value); }
    void wrString(const OdString& value) override;
    void wrBytes(const void* buffer, OdUInt32 count) override { m_stream->putBytes(buffer, count); }
    void wrAddress(const void* value) override {
        write(static_cast<OdUInt64>(reinterpret_cast<std::uintptr_t>(value)));
    }
    void wrDbHandle(const OdDbHandle& value) override { write(static_cast<OdUInt64>(value)); }
    void wrSoftOwnershipId(const OdDbObjectId& value) override { wrId(value); }
    void wrHardOwnershipId(const OdDbObjectId& value) override { wrId(value); }
    void wrHardPointerId(const OdDbObjectId& value) override { wrId(value); }
    void wrSoftPointerId(const OdDbObjectId& value) override { wrId(value); }
    void wrPoint2d(const OdGePoint2d& value) override;
    void wrPoint3d(const OdGePoint3d& value) override;
    void wrVector2d(const OdGeVector2d& value) override;
    void wrVector3d(const OdGeVector3d& value) override;

private:
    template <class T> T read() {
        T value;
        m_stream->getBytes(&value, sizeof value);
        return value;
    }
    template <class T> void write(T value) { m_stream->putBytes(&value, sizeof value); }
    OdDbObjectId rdId() { return OdDbObjectId(reinterpret_cast<OdDbStub*>(read<OdUInt64>())); }
    void wrId(const OdDbObjectId& id) {
        write(static_cast<OdUInt64>(reinterpret_cast<std::uintptr_t>(id.stub())));
    }

    OdStreamBufPtr m_stream;
    FilerType m_type = kCopyFiler;
    OdDbDatabase* m_db = nullptr;
};

typedef OdSmartPtr<OdDbMemoryFiler> OdDbMemoryFilerPtr;
