#pragma once
// The class id of the automation class that serves a drawing object: what the program asks a
// drawing database for before it makes the database's automation object.

#include "OdResult.h"

class OdDbObject;

// Writes the class id, 16 bytes in the GUID layout, to pClsid. Drawing databases have the class
// {A8CD5E6F-2C9B-4E8A-9F61-3D1B7A0C5E42}; other objects have none (eNotApplicable).
OdResult oddbGetClassID(const OdDbObject* object, void* pClsid);
