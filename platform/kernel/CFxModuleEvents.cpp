/*
 * Keeps one process-wide list of listener pointers, which it does not own, and calls them in turn.
 */
#include "CFxModuleEvents.h"

#include <algorithm>

namespace {
std::vector<CFxModuleEvents::Listener*>& Listeners() {
    // Built on first use, so a listener may register during static initialization.
    static std::vector<CFxModuleEvents::Listener*> listeners;
    return listeners;
}
} // namespace

void CFxModuleEvents::AddListener(Listener* listener) {
    auto& list = Listeners();
    if (listener && std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

void CFxModuleEvents::RemoveListener(Listener* listener) {
    auto& list = Listeners();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void CFxModuleEvents::Fire_Event(int event, void* data) {
    // Iterating a copy lets listeners add or remove others while being called; one added meanwhile
    // first hears the next event.
    const std::vector<Listener*> snapshot = Listeners();
    for (Listener* listener : snapshot) {
        const auto& list = Listeners();
        if (std::find(list.begin(), list.end(), listener) != list.end())
            listener->OnModuleEvent(event, data);
    }
}
