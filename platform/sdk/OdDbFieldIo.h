#pragma once
// Typed DXF filing of one value, and the macros that let a class list its plain fields once
// (type, getter, setter, group code, default) and get members, accessors and DXF filing from
// that list.

#include "OdDbDxfFiler.h"
#include "OdDbEnums.h"
#include "OdResBuf.h"

// One result buffer as a group, with the value kind its group code calls for; and back.
void odDbWriteResBufGroup(OdDbDxfFiler* filer, const OdResBuf* rb);
OdResBufPtr odDbReadResBufGroup(OdDbDxfFiler* filer, int code);

inline void odDbDxfWrite(OdDbDxfFiler* f, int code, bool v) {
    f->wrBool(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, OdInt8 v) {
    f->wrInt8(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, OdInt16 v) {
    f->wrInt16(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, OdInt32 v) {
    f->wrInt32(code, v);
}
// Groups 50 to 58 are angles: radians in memory, degrees in drawing files.
inline bool odDbIsAngleCode(int code) {
    return code >= 50 && code <= 58;
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, double v) {
    if (odDbIsAngleCode(code))
        f->wrAngle(code, v);
    else
        f->wrDouble(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, const OdString& v) {
    f->wrString(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, const OdGePoint2d& v) {
    f->wrPoint2d(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, const OdGePoint3d& v) {
    f->wrPoint3d(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, const OdGeVector3d& v) {
    f->wrVector3d(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, const OdDbObjectId& v) {
    f->wrObjectId(code, v);
}
inline void odDbDxfWrite(OdDbDxfFiler* f, int code, OdDb::LineWeight v) {
    f->wrInt16(code, static_cast<OdInt16>(v));
}

inline void odDbDxfRead(OdDbDxfFiler* f, bool& v) {
    v = f->rdBool();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdInt8& v) {
    v = f->rdInt8();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdInt16& v) {
    v = f->rdInt16();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdInt32& v) {
    v = f->rdInt32();
}
inline void odDbDxfRead(OdDbDxfFiler* f, double& v) {
    v = f->rdDouble();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdString& v) {
    v = f->rdString();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdGePoint2d& v) {
    v = f->rdPoint2d();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdGePoint3d& v) {
    v = f->rdPoint3d();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdGeVector3d& v) {
    v = f->rdVector3d();
}
inline void odDbDxfRead(OdDbDxfFiler* f, OdDbObjectId& v) {
    v = f->rdObjectId();
}
// A number that is no line weight reads as "by layer".
inline void odDbDxfRead(OdDbDxfFiler* f, OdDb::LineWeight& v) {
    const int value = f->rdInt16();
    v = OdDb::isValidLineWeight(value) ? static_cast<OdDb::LineWeight>(value) : OdDb::kLnWtByLayer;
}

template <class T> inline void odDbDxfReadField(OdDbDxfFiler* f, int, T& v) {
    odDbDxfRead(f, v);
}
inline void odDbDxfReadField(OdDbDxfFiler* f, int code, double& v) {
    v = odDbIsAngleCode(code) ? f->rdAngle() : f->rdDouble();
}

// A subclass marker's text, made once where it is used: objects file their markers again and
// again.
#define ODDB_MARKER(text)                                                                                    \
    ([]() -> const OdString& {                                                                               \
        static const OdString value(text);                                                                   \
        return value;                                                                                        \
    }())

// Field list entries: X(Type, getter, setter, group code, default value). A default that contains
// commas goes in parentheses.
#define ODDB_FIELD_MEMBER(Type, get, set, code, dflt) Type m_##get = dflt;
#define ODDB_FIELD_ACCESSORS(Type, get, set, code, dflt)                                                     \
    Type get() const {                                                                                       \
        assertReadEnabled();                                                                                 \
        return m_##get;                                                                                      \
    }                                                                                                        \
    void set(const Type& value) {                                                                            \
        assertWriteEnabled();                                                                                \
        m_##get = value;                                                                                     \
    }
#define ODDB_FIELD_OUT(Type, get, set, code, dflt) odDbDxfWrite(filer, code, m_##get);
#define ODDB_FIELD_IN(Type, get, set, code, dflt)                                                            \
    case code:                                                                                               \
        odDbDxfReadField(filer, code, m_##get);                                                              \
        break;

// Reads the groups of one subclass section until the next section starts; groups whose code no
// field claims are skipped, so data from a newer writer still loads.
#define ODDB_READ_FIELDS(FIELDS)                                                                             \
    while (!filer->atEndOfObject()) {                                                                        \
        switch (filer->nextItem()) { FIELDS(ODDB_FIELD_IN) default : break; }                                \
    }

// Declares the accessors and members of a class's field list, with the class's DXF filing.
#define ODDB_DECLARE_FIELDS(FIELDS)                                                                          \
public:                                                                                                      \
    FIELDS(ODDB_FIELD_ACCESSORS)                                                                             \
    void dxfOutFields(OdDbDxfFiler* filer) const override;                                                   \
    OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                      \
                                                                                                             \
private:                                                                                                     \
    FIELDS(ODDB_FIELD_MEMBER)                                                                                \
public:

// Defines the DXF filing of a class whose state is its parent's plus its field list, written as
// one subclass section under the marker. The marker's text is made once: every object filed
// would make it again.
#define ODDB_DEFINE_FIELD_FILING(Class, Parent, Marker, FIELDS)                                              \
    void Class::dxfOutFields(OdDbDxfFiler* filer) const {                                                    \
        static const OdString marker(Marker);                                                                \
        Parent::dxfOutFields(filer);                                                                         \
        filer->wrSubclassMarker(marker);                                                                     \
        FIELDS(ODDB_FIELD_OUT)                                                                               \
    }                                                                                                        \
    OdResult Class::dxfInFields(OdDbDxfFiler* filer) {                                                       \
        static const OdString marker(Marker);                                                                \
        OdResult res = Parent::dxfInFields(filer);                                                           \
        if (res != eOk)                                                                                      \
            return res;                                                                                      \
        filer->atSubclassData(marker);                                                                       \
        ODDB_READ_FIELDS(FIELDS)                                                                             \
        return eOk;                                                                                          \
    }

// A database object class built from the SDK allocator, with its DXF name.
#define ODDB_DEFINE_MEMBERS(Class, Parent)                                                                   \
    ODRX_BUILTIN_CONS_DEFINE_MEMBERS(Class, Parent,                                                          \
                                     OdRxObjectPtr(static_cast<OdRxObject*>(new Class), kOdRxObjAttach))
