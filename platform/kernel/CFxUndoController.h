#pragma once
// The kernel's undo storage: the SDK hands a drawing's undo data to it one block per step. The
// program's storage class registers under this class, so code that holds an SDK undo controller
// can tell the program's storage from the SDK's own.

#include "OdDbUndoController.h"

class CFxUndoController : public OdDbUndoController {
    ODRX_DECLARE_MEMBERS(CFxUndoController);

protected:
    CFxUndoController() = default;
};

typedef OdSmartPtr<CFxUndoController> CFxUndoControllerPtr;
