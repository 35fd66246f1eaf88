#pragma once
// The filer between a drawing object and its object data chain: writing turns every DXF group
// the object writes into one wide result buffer (restype = group code), reading serves the
// buffers of a chain to the object's DXF input with one cursor. Buffers and text copies are
// made through the extension-API object of the active document; the filer owns none of them.
//
// For entity data the filer keeps what the object writes to itself instead, and then makes the
// whole chain at once: its records in one block, in either width.

#include "CFxBagFiler.h"
#include "kvt_resbufW.h"

#include <string>
#include <vector>

class CFxAPIImpl;

class CFxBagFilerImpl : public CFxBagFiler {
    ODRX_DECLARE_MEMBERS(CFxBagFilerImpl);

public:
    // The group code at the end of the chain.
    static constexpr int kEnd = -9999;

    ~CFxBagFilerImpl() override = default;

    void Init(OdDbDatabase* database, int version, kvt_resbufW* chain) override;
    void SetIncludesDefaultValues(bool include) override { m_includesDefaultValues = include; }
    kvt_resbufW* GetResBufChain() override { return m_head; }
    // The API object that makes the buffers when no document is active.
    void SetFallbackApi(CFxAPIImpl* api);

    // Starts writing entity data: the groups before the extended data, binary chunks left out,
    // kept by the filer until taken.
    void BeginEntityData(OdDbDatabase* database);
    // The chain of what was written since, the entity name first, every record in one block; null
    // when nothing was written or memory ran out. The filer is ready for the next object after.
    kvt_resbufW* TakeEntityDataW(const int64_t* name);
    kvt_resbufA* TakeEntityDataA(const int64_t* name);

    OdDbDwgFiler::FilerType filerType() const override { return OdDbDwgFiler::kBagFiler; }
    OdDbDatabase* database() const override { return m_database; }
    OdDb::DwgVersion dwgVersion(int* maintReleaseVer = nullptr) const override;
    void seek(OdInt64 offset, int whence) override;
    int precision() const override { return kDfltPrec; }
    bool includesDefaultValues() const override { return m_includesDefaultValues; }

    bool atEndOfObject() override;
    bool atEOF() override;
    bool atExtendedData() override;
    bool atSubclassData(const OdString& subClassName) override;
    int nextItem() override;
    void pushBackItem() override { m_pending = 1; }

    OdString rdString() override;
    bool rdBool() override { return Current().value.shortValue != 0; }
    OdInt8 rdInt8() override { return static_cast<OdInt8>(Current().value.shortValue & 0xff); }
    OdInt16 rdInt16() override { return Current().value.shortValue; }
    OdInt32 rdInt32() override { return Current().value.longValue; }
    OdInt64 rdInt64() override { return 0; }
    OdUInt8 rdUInt8() override { return static_cast<OdUInt8>(Current().value.shortValue & 0xff); }
    OdUInt16 rdUInt16() override { return static_cast<OdUInt16>(Current().value.shortValue); }
    OdUInt32 rdUInt32() override { return static_cast<OdUInt32>(Current().value.longValue); }
    OdUInt64 rdUInt64() override { return 0; }
    OdDbHandle rdHandle() override;
    OdDbObjectId rdObjectId() override;
    double rdAngle() override { return Current().value.real; }
    double rdDouble() override { return Current().value.real; }
    OdGePoint2d rdPoint2d() override;
    OdGePoint3d rdPoint3d() override;
    OdGeVector2d rdVector2d() override;
    OdGeVector3d rdVector3d() override;
    OdGeVector3d rdScale3d() override { return rdVector3d(); }
    OdBinaryData rdBinaryChunk() override;

    void wrName(int code, const OdString& value) override { wrString(code, value); }
    void wrString(int code, const OdString& value) override;
    void wrBool(int code, bool value) override { AppendShort(code, value ? 1 : 0); }
    void wrInt8(int code, OdInt8 value) override { AppendShort(code, value); }
    void wrUInt8(int code, OdUInt8 value) override { AppendShort(code, value); }
    void wrInt16(int code, OdInt16 value) override { AppendShort(code, value); }
    void wrUInt16(int code, OdUInt16 value) override { AppendShort(code, static_cast<OdInt16>(value)); }
    void wrInt32(int code, OdInt32 value) override { AppendLong(code, value); }
    void wrUInt32(int code, OdUInt32 value) override { AppendLong(code, static_cast<OdInt32>(value)); }
    void wrInt64(int code, OdInt64 value) override;
    void wrUInt64(int code, OdUInt64 value) override;
    void wrHandle(int code, const OdDbHandle& value) override;
    void wrObjectId(int code, const OdDbObjectId& value) override;
    void wrAngle(int code, double value, int prec = kDfltPrec) override;
    void wrDouble(int code, double value, int prec = kDfltPrec) override;
    void wrPoint2d(int code, const OdGePoint2d& value, int prec = kDfltPrec) override;
    void wrPoint3d(int code, const OdGePoint3d& value, int prec = kDfltPrec) override;
    void wrVector2d(int code, const OdGeVector2d& value, int prec = kDfltPrec) override;
    void wrVector3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) override;
    void wrScale3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) override;
    void wrBinaryChunk(int code, const OdBinaryData& value) override;
    void writeXDataStart() override;

protected:
    CFxBagFilerImpl() = default;

private:
    // The buffer the read operations read; raises eEndOfFile at the end of the chain.
    const kvt_resbufW& Current() const;
    // Makes the code of the buffer after the current one pending, unless one is pending.
    void PeekNext();
    void StepTo(kvt_resbufW* buffer);
    CFxAPIImpl* Api() const;
    // A new buffer of the group code, appended to the chain; null when it cannot be made.
    kvt_resbufW* Append(int code);
    void AppendShort(int code, int value);
    void AppendLong(int code, OdInt32 value);
    void AppendReal3(int code, double x, double y, double z);
    // A buffer kept for entity data; past the extended data start, one that is dropped.
    kvt_resbufW* Keep(int code);
    // The text of a buffer: a copy it owns, or for entity data a place in the kept texts.
    void SetText(kvt_resbufW* rb, const OdString& value);
    template <class Record> Record* TakeEntityData(const int64_t* name);

    kvt_resbufW* m_head = nullptr;
    kvt_resbufW* m_current = nullptr;
    OdDbDatabase* m_database = nullptr;
    CFxAPIImpl* m_api = nullptr;
    int m_version = 29;
    bool m_includesDefaultValues = false;
    int m_pending = 0;
    short m_code = kEnd;
    CFxAPIImpl* m_fallbackApi = nullptr;
    // Entity data as written: buffers whose texts are kept as (offset, length) in m_texts, each
    // ended by a zero, and whose chunks are kept the same way in m_bytes.
    struct Kept {
        kvt_resbufW rb{};
        enum { kValue, kText, kBytes } what = kValue;
    };
    bool m_keeping = false;
    bool m_pastEntityData = false;
    std::vector<Kept> m_kept;
    std::u16string m_texts;
    std::string m_bytes;
    kvt_resbufW m_dropped{};
};

typedef OdSmartPtr<CFxBagFilerImpl> CFxBagFilerImplPtr;
