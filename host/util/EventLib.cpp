/*
 * Keeps an event's handlers in a shared list that is replaced, not edited. Connect and Disconnect
 * copy the current list, change the copy and publish it through Replace, which starts again when
 * another thread published first. Fire takes no lock: it loads the list once and calls its
 * handlers in order.
 */
#include "host/util/EventLib.h"

#include <utility>

namespace lumen {

EventLib::EventHandler::EventHandler(Function function) : mFunction(std::make_shared<const Function>(std::move(function))) {}

EventLib::EventLib(std::string name) : mName(std::move(name)) {}

// The change can run several times, as the weak exchange may also fail spuriously, so it must only
// build a list and have no other effect.
template <typename Change>
void EventLib::Replace(Change change) {
    ListPtr current = std::atomic_load(&mHandler);
    for (;;) {
        ListPtr next = change(current);
        if (next == current) return;
        // On failure current is reloaded, and the change is made again on the newer list.
        if (std::atomic_compare_exchange_weak(&mHandler, &current, next)) return;
    }
}

void EventLib::Connect(const EventHandler& handler) {
    if (!handler) return;
    Replace([&](const ListPtr& current) {
        auto next = current ? std::make_shared<HandlerList>(*current) : std::make_shared<HandlerList>();
        next->push_back(handler);
        return ListPtr(std::move(next));
    });
}

void EventLib::Disconnect(const EventHandler& handler) {
    Replace([&](const ListPtr& current) -> ListPtr {
        if (!current) return current;
        // Searched from the back: with [A, B, A], disconnecting A leaves [A, B].
        for (size_t i = current->size(); i-- > 0;) {
            if (!((*current)[i] == handler)) continue;
            if (current->size() == 1) return nullptr;
            auto next = std::make_shared<HandlerList>(*current);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            return next;
        }
        return current;
    });
}

void EventLib::DisconnectAll() {
    // One connection at a time, like any other disconnect: a handler connected meanwhile by
    // another thread stays connected.
    const ListPtr snapshot = std::atomic_load(&mHandler);
    if (!snapshot) return;
    for (const EventHandler& handler : *snapshot) Disconnect(handler);
}

void EventLib::Fire(const std::any& data) const {
    // This pointer keeps the list alive, so a handler may disconnect itself while running; one
    // disconnected meanwhile is still called.
    const ListPtr handlers = std::atomic_load(&mHandler);
    if (!handlers) return;
    for (const EventHandler& handler : *handlers) handler(data);
}

}  // namespace lumen
