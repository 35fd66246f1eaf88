// While the program waits for another process to answer a call (an automation
// event sink, a remote object), it keeps serving incoming calls but holds the
// user's input back until the answer is in: a key typed meanwhile must not start
// or feed a command inside the notification that made the call.
#pragma once

// Number of calls to other processes now waiting; input is held while it is not 0.
int FxHeldInputDepth();

// Holds the input for its lifetime.
class FxHeldInputScope {
public:
    FxHeldInputScope();
    ~FxHeldInputScope();
    FxHeldInputScope(const FxHeldInputScope&) = delete;
    FxHeldInputScope& operator=(const FxHeldInputScope&) = delete;
};
