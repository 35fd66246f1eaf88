#pragma once
// Receiver of the LISP engine's evaluation events; a mix-in like OdEdCommandStackReactor, heard
// through the editor's reactor list.

#include "OdEdCommand.h"

class OdEdLispEngineReactor {
public:
    virtual ~OdEdLispEngineReactor() = default;

    virtual void lispWillStart(OdEdCommandContext*, const OdString& /*expression*/) {}
    virtual void lispEnded(OdEdCommandContext*) {}
    virtual void lispCancelled(OdEdCommandContext*) {}
};
