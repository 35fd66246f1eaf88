// The guard every automation member of the application and the documents runs its body under.
#pragma once

#include "FxAtlCom.h"
#include "OdError.h"

// Runs a member body; an error of the kernel or the drawing SDK raised on the way becomes E_FAIL,
// so that no exception leaves through the automation interface.
template <class Body> HRESULT FxAcadGuarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
}
