#pragma once
// A database reactor that also hears of the database's own variables one by one: a will-change
// and a changed operation for each view-derived and per-drawing variable, told only the database.
// The generic headerSysVarWillChange and headerSysVarChanged come first, with the name.

#include "CFxDatabase.h"
#include "OdDbDatabaseReactor.h"

class CFxDatabaseReactor : public OdDbDatabaseReactor {
    ODRX_DECLARE_MEMBERS(CFxDatabaseReactor);

public:
#define FX_DATABASE_REACTOR_PAIR(Type, NAME)                                                                 \
    virtual void headerSysVar_##NAME##_WillChange(const OdDbDatabase*) {}                                    \
    virtual void headerSysVar_##NAME##_Changed(const OdDbDatabase*) {}
    FX_DATABASE_VIEW_VARIABLES(FX_DATABASE_REACTOR_PAIR)
    FX_DATABASE_DRAWING_VARIABLES(FX_DATABASE_REACTOR_PAIR)
#undef FX_DATABASE_REACTOR_PAIR
};

typedef OdSmartPtr<CFxDatabaseReactor> CFxDatabaseReactorPtr;
// The operation of one variable, as the set bodies pass it on.
typedef void (CFxDatabaseReactor::*CFxDatabaseReactorFn)(const OdDbDatabase*);
