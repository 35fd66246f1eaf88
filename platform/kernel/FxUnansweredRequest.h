#pragma once
// A request for input (a point, a value, a keyword, a file name typed) that is about to wait for a
// person asks first whether anybody is there to answer it. Behind a batch script nobody is: the
// hook that the script run sets stops the script, saying what was left asking, and the request is
// cancelled instead of waiting for ever. Process-wide; GUI thread only.

#include <functional>

class QString;

// Answers true when nobody will answer the request with that prompt (plain text or the command
// line's HTML) and the hook has ended what asked for it.
using FxUnansweredRequestHook = std::function<bool(const QString& prompt)>;

// Sets the hook (empty: a person answers every request); returns the one it replaces.
FxUnansweredRequestHook FxSetUnansweredRequestHook(FxUnansweredRequestHook hook);

// Whether the request must not wait: the hook says nobody answers it.
bool FxRequestGoesUnanswered(const QString& prompt);
