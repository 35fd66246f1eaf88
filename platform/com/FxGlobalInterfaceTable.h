// The process's global interface table: interfaces kept under cookies so that
// any thread of the process can get them back.
#pragma once

#include "FxComTypes.h"

class IGlobalInterfaceTable : public IUnknown {
public:
    virtual HRESULT RegisterInterfaceInGlobal(IUnknown* object, REFIID iid, DWORD* cookie) = 0;
    virtual HRESULT RevokeInterfaceFromGlobal(DWORD cookie) = 0;
    virtual HRESULT GetInterfaceFromGlobal(DWORD cookie, REFIID iid, void** object) = 0;

protected:
    ~IGlobalInterfaceTable() = default;
};

// Creates a table with one reference for the caller.
HRESULT FxCreateGlobalInterfaceTable(IGlobalInterfaceTable** table);
