// The user-activity monitor: records which kinds of user input the GUI thread
// received since the last reset, so that long operations can notice the user
// without any event being delivered to them. It watches the input events of the
// application's GUI thread through an application-wide event filter; it never
// consumes an event.
#pragma once

#include "CFxUIImplEventHandler.h"

#include <QMutex>

#include <atomic>
#include <cstdint>
#include <memory>

class QEvent;
class QObject;

// The kinds of input seen since the last reset.
constexpr uint32_t kActivityMouseMove = 0x1;
constexpr uint32_t kActivityWheel = 0x2;
constexpr uint32_t kActivityMouse = 0x4; // any client-area mouse input, moves and wheel included
constexpr uint32_t kActivityKeyboard = 0x8;

// The flags of the process; written only under ActivityMutex, read without it.
extern std::atomic<uint32_t> UserActivityFlags;
extern QMutex ActivityMutex;

class CFxUIImplEventHandlerImpl : public CFxUIImplEventHandler {
public:
    // Starts watching the input of the calling (GUI) thread; the flags are kept.
    CFxUIImplEventHandlerImpl();
    ~CFxUIImplEventHandlerImpl() override;

    bool HasUserActivity(bool mouse, bool wheel, bool move, bool key) override;
    void ResetUserActivity() override;

    // The activity bits that an event stands for; 0 for events that are not
    // user input in the client area.
    static uint32_t ActivityOf(const QEvent* event);

private:
    std::unique_ptr<QObject> m_watcher;
};

// Creates the monitor; null when it cannot be allocated.
CFxUIImplEventHandlerImpl* CreateUIImplEventHandler();
