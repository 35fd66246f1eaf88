// Words that say why a call failed, kept for its caller the way an error object is: the member
// that fails sets them, and whoever hands the call's answer on (the session-bus server, a proxy)
// takes them with it. The work runs on one thread, so one slot serves.
#pragma once

#include "FxComTypes.h"

#include <string>

// Sets the words of the failure being made; later words replace earlier ones.
void FxSetErrorDescription(std::u16string description);
// The words set since the last take, and none afterwards.
std::u16string FxTakeErrorDescription();
// Sets the words and answers hr, so that a member can `return FxReportError(E_FAIL, ...)`.
HRESULT FxReportError(HRESULT hr, std::u16string description);
