/*
 * Pairs an odDbUndoWrite() with an odDbUndoRead() for each value type, so that code generic over
 * the type of a variable can record and restore it through one name. The type of the argument
 * picks the filer call, and no type tag is added here. Values must therefore be read back in the
 * order and with the types they were written with.
 */
#pragma once
// The value types of header variables through a binary filer (undo records) and equality as
// setters test it: exact for numbers and strings, within the global tolerance for points.

#include "OdCodePageId.h"
#include "OdDbDwgFiler.h"

// A bare text literal would land in this overload, since pointer to bool is a standard conversion
// and wins over building an OdString; pass an OdString.
inline void odDbUndoWrite(OdDbDwgFiler* f, bool v) {
    f->wrBool(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, OdInt8 v) {
    f->wrInt8(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, OdInt16 v) {
    f->wrInt16(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, OdInt32 v) {
    f->wrInt32(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, double v) {
    f->wrDouble(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, const OdString& v) {
    f->wrString(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, const OdGePoint2d& v) {
    f->wrPoint2d(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, const OdGePoint3d& v) {
    f->wrPoint3d(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, const OdGeVector3d& v) {
    f->wrVector3d(v);
}
// Goes out as a soft pointer, a reference that does not own its target; the reader must ask for
// the same kind.
inline void odDbUndoWrite(OdDbDwgFiler* f, const OdDbObjectId& v) {
    f->wrSoftPointerId(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, const OdDbDate& v) {
    f->wrTimeStamp(v);
}
inline void odDbUndoWrite(OdDbDwgFiler* f, OdCodePageId v) {
    f->wrInt32(static_cast<OdInt32>(v));
}

// The readers fill a reference, so the variable's declared type selects the read.
inline void odDbUndoRead(OdDbDwgFiler* f, bool& v) {
    v = f->rdBool();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdInt8& v) {
    v = f->rdInt8();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdInt16& v) {
    v = f->rdInt16();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdInt32& v) {
    v = f->rdInt32();
}
inline void odDbUndoRead(OdDbDwgFiler* f, double& v) {
    v = f->rdDouble();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdString& v) {
    v = f->rdString();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdGePoint2d& v) {
    v = f->rdPoint2d();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdGePoint3d& v) {
    v = f->rdPoint3d();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdGeVector3d& v) {
    v = f->rdVector3d();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdDbObjectId& v) {
    v = f->rdSoftPointerId();
}
inline void odDbUndoRead(OdDbDwgFiler* f, OdDbDate& v) {
    v = f->rdTimeStamp();
}
// Undoes the widening to 32 bits made on writing.
inline void odDbUndoRead(OdDbDwgFiler* f, OdCodePageId& v) {
    v = static_cast<OdCodePageId>(f->rdInt32());
}
