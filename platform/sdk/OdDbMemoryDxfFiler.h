#pragma once
// A group-code filer over a list of groups in memory. Objects write their state into it and read
// it back; the list can also be carried through a binary filer, which is how undo snapshots of
// whole objects are stored.

#include "OdDbDxfFiler.h"

#include <functional>
#include <vector>

// One group: the code and a value of one of a few kinds.
struct OdDbDxfGroup {
    enum Kind { kNone, kString, kInt, kDouble, kPoint, kHandle, kObjectId, kBinary };

    OdInt16 code = 0;
    Kind kind = kNone;
    OdString text;
    OdInt64 integer = 0;
    double real[3] = {0.0, 0.0, 0.0};
    OdDbObjectId id;
    OdBinaryData binary;

    bool operator==(const OdDbDxfGroup& other) const;
    // Trades values member by member, the storage of texts and data included: cheaper than the
    // three moves of std::swap, for readers that go through millions of groups.
    void swap(OdDbDxfGroup& other) noexcept;
};

class OdDbMemoryDxfFiler : public OdDbDxfFiler {
    ODRX_DECLARE_MEMBERS(OdDbMemoryDxfFiler);

public:
    // Group code that marks the start of the extended data.
    static constexpr int kXDataStart = -3;

    OdDbMemoryDxfFiler() = default;
    static OdSmartPtr<OdDbMemoryDxfFiler> createNew(OdDbDatabase* db = nullptr,
                                                    OdDbDwgFiler::FilerType type = OdDbDwgFiler::kCopyFiler);

    void setDatabase(OdDbDatabase* db) { m_db = db; }
    void setFilerType(OdDbDwgFiler::FilerType type) { m_type = type; }
    void setIncludesDefaultValues(bool include) { m_defaults = include; }
    // Called every few thousand groups that nextItem steps over, so that a reader can let the
    // window answer inside one object of millions of groups; may throw to end the reading.
    void setAnswer(std::function<void()> answer) { m_answer = std::move(answer); }

    const std::vector<OdDbDxfGroup>& groups() const { return m_groups; }
    void setGroups(const std::vector<OdDbDxfGroup>& groups);
    void clear();
    // Moves the read position back to the first group.
    void rewind();

    // Whether the group nextItem stepped to is a 2D point (written by wrPoint2d or wrVector2d).
    bool currentIsPoint2d() const;

    // Carries the groups through a binary filer; readFrom replaces the list and rewinds.
    void writeTo(OdDbDwgFiler* filer) const;
    void readFrom(OdDbDwgFiler* filer);

    OdDbDwgFiler::FilerType filerType() const override { return m_type; }
    OdDbDatabase* database() const override { return m_db; }
    bool includesDefaultValues() const override { return m_defaults; }

    int nextItem() override;
    void pushBackItem() override;
    bool atEOF() override;
    bool atEndOfObject() override;
    bool atExtendedData() override;
    bool atSubclassData(const OdString& subClassName) override;

    OdString rdString() override;
    bool rdBool() override { return currentInt() != 0; }
    OdInt8 rdInt8() override { return static_cast<OdInt8>(currentInt()); }
    // A 16-bit group holds -32768 to 65535 (unsigned values are kept as their bit pattern); a
    // value past that (a count of 100000 a file claims) is read as the nearest it holds and
    // counted as changed (OutOfRange).
    OdInt16 rdInt16() override;
    OdInt32 rdInt32() override { return static_cast<OdInt32>(currentInt()); }
    OdInt64 rdInt64() override { return currentInt(); }
    double rdDouble() override;
    OdDbHandle rdHandle() override;
    OdDbObjectId rdObjectId() override;
    OdGePoint2d rdPoint2d() override;
    OdGePoint3d rdPoint3d() override;
    OdGeVector2d rdVector2d() override;
    OdGeVector3d rdVector3d() override;
    OdBinaryData rdBinaryChunk() override;

    void wrString(int code, const OdString& value) override;
    void wrBool(int code, bool value) override { wrInt(code, value ? 1 : 0); }
    void wrInt8(int code, OdInt8 value) override { wrInt(code, value); }
    void wrInt16(int code, OdInt16 value) override { wrInt(code, value); }
    void wrInt32(int code, OdInt32 value) override { wrInt(code, value); }
    void wrInt64(int code, OdInt64 value) override { wrInt(code, value); }
    void wrHandle(int code, const OdDbHandle& value) override;
    void wrObjectId(int code, const OdDbObjectId& value) override;
    void wrDouble(int code, double value, int prec = kDfltPrec) override;
    void wrPoint2d(int code, const OdGePoint2d& value, int prec = kDfltPrec) override;
    void wrPoint3d(int code, const OdGePoint3d& value, int prec = kDfltPrec) override;
    void wrVector2d(int code, const OdGeVector2d& value, int prec = kDfltPrec) override;
    void wrVector3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) override;
    void wrBinaryChunk(int code, const OdBinaryData& value) override;
    void writeXDataStart() override;

    // A value a 16-bit group could not hold, and was read changed.
    struct OutOfRange {
        int code;
        OdInt64 value;
        OdInt16 read;
    };
    const std::vector<OutOfRange>& outOfRange() const { return m_outOfRange; }
    void clearOutOfRange() { m_outOfRange.clear(); }

protected:
    OdDbDxfGroup& append(int code, OdDbDxfGroup::Kind kind);
    void wrInt(int code, OdInt64 value);
    void wrReal3(int code, double x, double y, double z);
    // The group the last nextItem stepped to; raises eEndOfFile past the end.
    const OdDbDxfGroup& current() const;
    const OdDbDxfGroup* peek() const;
    OdInt64 currentInt() const;

    std::vector<OdDbDxfGroup> m_groups;
    // Set when a value of the current group is read.
    mutable bool m_currentRead = false;
    size_t m_next = 0;
    std::function<void()> m_answer;
    size_t m_current = 0;
    OdDbDatabase* m_db = nullptr;
    OdDbDwgFiler::FilerType m_type = OdDbDwgFiler::kCopyFiler;
    bool m_defaults = false;
    std::vector<OutOfRange> m_outOfRange;
};

typedef OdSmartPtr<OdDbMemoryDxfFiler> OdDbMemoryDxfFilerPtr;
