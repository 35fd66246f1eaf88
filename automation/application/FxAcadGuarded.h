// The guard every automation member of the application and the documents runs its body under.
#pragma once

#include "FxAtlCom.h"
#include "FxCommandLineOwner.h"
#include "FxErrorDescription.h"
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

// Whether the member may use the command line (ask for input, send text to it or write to it):
// S_OK, or RPC_E_SERVERCALL_RETRYLATER with words when another party's request waits for input.
// Asked before the member shows anything, so that the waiting prompt stays as it is.
inline HRESULT FxAcadClaimCommandLine() {
    if (FxCommandLineOwner::Claim())
        return S_OK;
    return FxReportError(RPC_E_SERVERCALL_RETRYLATER, FxCommandLineOwner::Refusal().toStdU16String());
}
