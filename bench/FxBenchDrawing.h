// A drawing of the program's own database class for the benchmarks, with the SDK brought up and
// the drawing variables bound as start-up does.
#pragma once

#include "CFxDatabaseImpl.h"
#include "FxVariableBinding.h"
#include "OdDbHostAppServices.h"
#include "OdRxInit.h"

class FxBenchHostServices : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

struct FxBenchDrawing {
    FxBenchDrawing() {
        odInitialize(nullptr);
        CFxDatabaseImpl::rxInit();
        BindSystemVariables();
        OdDbDatabasePtr made = services.createDatabase();
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    OdStaticRxObject<FxBenchHostServices> services;
    CFxDatabaseImplPtr db;
};
