#pragma once
// Events for loaded modules: the kernel passes each one to every listener that a module has
// registered, in registration order. Event 3 says that a drawing was attached to a document and
// event 4 that it was detached; their data is a CFxModuleEventData.

#include <vector>

class CFxDatabase;

struct CFxModuleEventData {
    CFxDatabase* database = nullptr;
    int value = -1;
};

class CFxModuleEvents {
public:
    enum Event { kDatabaseAttached = 3, kDatabaseDetached = 4 };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnModuleEvent(int event, void* data) = 0;
    };

    // A listener is added once; it removes itself before it is destroyed.
    static void AddListener(Listener* listener);
    static void RemoveListener(Listener* listener);
    // A listener removed during the pass is not called afterwards.
    static void Fire_Event(int event, void* data);
};
