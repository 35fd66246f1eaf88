#pragma once
// Result buffer: a type code, one typed value and a link to the next buffer. Chains of them carry
// extended data, command input and results, and system-variable values.
//
// A new buffer gets the value kind of its type code (OdDxfCode::_getType) with a zero value; a
// setter stores its own kind. Getters convert between the numeric kinds and between 2D and 3D
// points; any other mismatch raises eInvalidResBuf.

#include "OdArray.h"
#include "OdCmColor.h"
#include "OdDbHandle.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdResBuf;
class OdDbDatabase;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

class OdResBuf : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdResBuf);

public:
    // Type codes of values that are not DXF group codes.
    enum ValueType {
        kRtNone = 5000,
        kRtDouble = 5001,
        kRtPoint2d = 5002,
        kRtInt16 = 5003,
        kRtAngle = 5004,
        kRtString = 5005,
        kRtEntName = 5006,
        kRtPickSet = 5007,
        kRtOrient = 5008,
        kRtPoint3d = 5009,
        kRtInt32 = 5010,
        kRtColor = 5011,
        kRtVoid = 5014,
        kRtListBeg = 5016,
        kRtListEnd = 5017,
        kRtDote = 5018,
        kRtNil = 5019,
        kRtDxf0 = 5020,
        kRtT = 5021,
        kRtBinary = 5022,
        kRtResBuf = 5023,
        kRtNorm = 5100,
        kRtError = -5001,
        kRtCancel = -5002,
        kRtReject = -5003,
        kRtKeyword = -5005,
        kDxfXdAsciiString = 1000,
        kDxfRegAppName = 1001,
        kDxfXdControlString = 1002,
        kDxfXdLayerName = 1003,
        kDxfXdBinaryChunk = 1004,
        kDxfXdHandle = 1005,
        kDxfXdXCoord = 1010,
        kDxfXdReal = 1040,
        kDxfXdInteger16 = 1070,
        kDxfXdInteger32 = 1071
    };

    // What the buffer's value holds.
    enum Kind {
        kNone,
        kString,
        kDouble,
        kBool,
        kInt8,
        kInt16,
        kInt32,
        kInt64,
        kPoint,
        kHandle,
        kObjectId,
        kBinary,
        kObject
    };

    OdResBuf() = default;
    // Releases a long chain without deep recursion.
    ~OdResBuf() override;
    static OdResBufPtr newRb(int restype = kRtNone);
    static OdResBufPtr newRb(int restype, const OdString& value);
    static OdResBufPtr newRb(int restype, const OdChar* value);
    // Narrow text is UTF-8 (without this overload a literal would become a bool).
    static OdResBufPtr newRb(int restype, const char* value);
    static OdResBufPtr newRb(int restype, double value);
    static OdResBufPtr newRb(int restype, OdInt16 value);
    static OdResBufPtr newRb(int restype, OdInt32 value);
    static OdResBufPtr newRb(int restype, bool value);
    static OdResBufPtr newRb(int restype, const OdGePoint3d& value);
    static OdResBufPtr newRb(int restype, const OdGePoint2d& value);

    int restype() const { return m_restype; }
    void setRestype(int restype) { m_restype = restype; }
    Kind kind() const { return m_kind; }
    // The kind a new buffer of the group code holds; kNone where the code names no value kind.
    static Kind kindOfCode(int restype);

    OdResBufPtr next() const { return m_next; }
    // Links the buffer after this one and returns the one linked before.
    OdResBufPtr setNext(OdResBuf* next);
    // The last buffer of the chain that starts here.
    OdResBufPtr last() const;
    // Inserts the buffer (and its chain) directly after this one; returns the inserted buffer.
    OdResBufPtr insert(OdResBuf* rb);

    OdString getString() const;
    void setString(const OdString& value);
    double getDouble() const;
    void setDouble(double value);
    bool getBool() const;
    void setBool(bool value);
    OdInt8 getInt8() const;
    void setInt8(OdInt8 value);
    OdInt16 getInt16() const;
    void setInt16(OdInt16 value);
    OdInt32 getInt32() const;
    void setInt32(OdInt32 value);
    OdInt64 getInt64() const;
    void setInt64(OdInt64 value);
    // A colour is held in its packed form; a 16-bit value reads as a colour index.
    OdCmColor getColor() const;
    void setColor(const OdCmColor& value);
    OdGePoint2d getPoint2d() const;
    void setPoint2d(const OdGePoint2d& value);
    OdGePoint3d getPoint3d() const;
    void setPoint3d(const OdGePoint3d& value);
    OdGeVector3d getVector3d() const;
    void setVector3d(const OdGeVector3d& value);
    OdDbHandle getHandle() const;
    void setHandle(const OdDbHandle& value);
    // The database argument names where the id belongs; ids are session ids, so it is not needed
    // to read them back.
    OdDbObjectId getObjectId(OdDbDatabase* db = nullptr) const;
    void setObjectId(const OdDbObjectId& value);
    const OdBinaryData& getBinaryChunk() const;
    void setBinaryChunk(const OdBinaryData& value);
    // Any SDK object, such as a selection set.
    OdRxObjectPtr getObject() const;
    void setObject(OdRxObject* value);
    OdRxObjectPtr getPickSet() const { return getObject(); }
    void setPickSet(OdRxObject* value) { setObject(value); }

    // Copies type and value, not the link.
    void copyFrom(const OdRxObject* other) override;
    // Equal type codes and values; the links are not compared.
    bool isEqualTo(const OdRxObject* other) const override;

private:
    void presetKind();
    [[noreturn]] void wrongKind() const;
    // The value of a kind that is read as it is stored; any other kind held is an error.
    template <class T> const T& held(Kind kind, const T& value) const {
        if (m_kind != kind)
            wrongKind();
        return value;
    }

    int m_restype = kRtNone;
    Kind m_kind = kNone;
    OdString m_string;
    double m_real[3] = {0.0, 0.0, 0.0};
    OdInt64 m_int = 0;
    OdDbObjectId m_id;
    OdBinaryData m_binary;
    OdRxObjectPtr m_object;
    OdResBufPtr m_next;
};

// A copy of a chain, each item with its own value.
OdResBufPtr odDbCopyChain(const OdResBuf* chain);
