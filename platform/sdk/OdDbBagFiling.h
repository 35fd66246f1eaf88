#pragma once
// How objects file themselves through a bag filer (filer type kBagFiler): the filer of the
// extension API, which holds one object's groups as a chain of values. Unlike the file and
// memory filers, a bag carries references under text codes (layer 8, line type 6, text style
// 7, block 2, dimension style 3) as the names of their records, leaves out the entity
// properties that hold their defaults unless it asks for them, and may be read at an old
// drawing version: one flat set of groups with split coordinates. A chain that does not fit the
// object is refused before the object changes.

class OdDbDxfFiler;
class OdDbObject;

class OdDbBagFiling {
public:
    static void dxfOut(const OdDbObject* object, OdDbDxfFiler* bag);
    // Raises eBadDxfSequence for subclass markers other than the class's (at a version above
    // vAC09) and eInvalidRegApp for extended data of an application the database has not
    // registered; the object is unchanged then.
    static void dxfIn(OdDbObject* object, OdDbDxfFiler* bag);
};
