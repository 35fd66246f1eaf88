// Process-wide entry points of the automation layer that the system services call
// at start-up and shutdown. Each is a plain function pointer, null until the
// automation layer sets it; the services pass over a null hook.
#pragma once

class CFxVSTA;
class IDispatch;

struct FxAutomationHooks {
    // Enters the automation application object into the running-object table.
    void (*registerApplication)() = nullptr;
    // Removes that entry and releases the object.
    void (*revokeApplication)() = nullptr;
    // The application object's dispatch interface with a new reference, or null.
    IDispatch* (*applicationDispatch)() = nullptr;
    // Registers the OLE server's class object; stores the server with SetOleServer.
    void (*registerOleServer)() = nullptr;
    // Revokes it and stores null with SetOleServer.
    void (*revokeOleServer)() = nullptr;
    // The macro-integration singleton, created on first use.
    CFxVSTA* (*getVSTA)() = nullptr;
    // Unloads and deletes the macro-integration singleton.
    void (*releaseVSTA)() = nullptr;
};

FxAutomationHooks& GetFxAutomationHooks();
