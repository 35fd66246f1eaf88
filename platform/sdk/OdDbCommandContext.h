#pragma once
// The command context of a command that works on a drawing: its database besides the user input.

#include "OdDbDatabase.h"
#include "OdEdCommand.h"

class OdDbCommandContext : public OdEdCommandContext {
    ODRX_DECLARE_MEMBERS(OdDbCommandContext);

public:
    // The drawing the command works on: the base database as a drawing database, or null.
    virtual OdDbDatabase* database() { return dynamic_cast<OdDbDatabase*>(baseDatabase()); }
};

typedef OdSmartPtr<OdDbCommandContext> OdDbCommandContextPtr;
