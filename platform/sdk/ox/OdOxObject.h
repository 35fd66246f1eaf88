// The drawing SDK's automation layer: the automation object of a drawing object. Each object
// answers IUnknown, IDispatch, IAcadObject (Handle, ObjectName, ObjectID), the identity interface
// that gives back its object id, and the typed interface of its class (IAcadEntity for entities,
// IAcadLayer, IAcadLineType, ... for table records, with Name for named records). Members that
// the layer does not serve answer E_NOTIMPL.
#pragma once

#include "FxComTypes.h"
#include "OdDbObjectId.h"

class IDispatch;

// The identity interface of the layer's objects: the second method after those of IUnknown writes
// the object id of the object. The first gives the drawing the object belongs to.
class IOdOxObjectIdentity : public IUnknown {
public:
    static constexpr IID kIid = {
        0xC9E0781D, 0xBA3D, 0x4224, {0x9F, 0xA4, 0x58, 0xEC, 0xEA, 0x2B, 0xC5, 0x59}};
    virtual HRESULT GetDatabase(OdDbDatabase** database) = 0;
    virtual HRESULT GetObjectId(OdDbObjectId* id) = 0;

protected:
    ~IOdOxObjectIdentity() = default;
};

// A new automation object of the drawing object, with one reference for the caller; null for a
// null, erased or unopenable id. application is the application object the drawing objects
// report; the layer keeps no reference to it.
IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application);

// The object id that the layer's ObjectID property gave for an object, or a null id when the
// value is not one the layer handed out (a client may pass any number).
OdDbObjectId OdOxObjectIdFromLong(LONG_PTR value);
