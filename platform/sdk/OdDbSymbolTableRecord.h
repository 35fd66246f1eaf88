#pragma once
// A named record of a symbol table (layer, block, text style ...). Names are unique in their
// table regardless of letter case, among the records that are not erased.

#include "OdDbObject.h"

class OdDbSymbolTableRecord : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

public:
    OdString getName() const;
    // Raises eDuplicateKey when another live record of the owning table has the name.
    void setName(const OdString& name);
    bool isDependent() const;
    bool isResolved() const { return false; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    // A record without a name is an error; it is not fixed.
    OdResult audit(OdDbAuditInfo* auditInfo) override;

protected:
    OdDbSymbolTableRecord() = default;
    // Unerasing a record whose name a live record of its table has taken meanwhile would leave
    // two records of one name: refused with eDuplicateRecordName.
    OdResult subErase(bool erasing) override;

private:
    friend class OdDbSymbolTable;
    friend class OdDbFileAccess;
    // Sets the name and keeps the owning table's index in step.
    void changeName(const OdString& name);

    OdString m_name;
};

typedef OdSmartPtr<OdDbSymbolTableRecord> OdDbSymbolTableRecordPtr;
