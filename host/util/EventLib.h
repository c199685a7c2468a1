// util: a named event that hands one data object to every connected handler.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumen {

class EventLib {
public:
    // A connectable handler. Copies share one identity, which is what Disconnect compares:
    // two handlers made from equal lambdas are still two handlers.
    class EventHandler {
    public:
        using Function = std::function<void(const std::any&)>;

        EventHandler() = default;
        explicit EventHandler(Function function);

        void operator()(const std::any& data) const { (*mFunction)(data); }
        explicit operator bool() const { return mFunction && *mFunction; }
        bool operator==(const EventHandler& other) const = default;

    private:
        std::shared_ptr<const Function> mFunction;
    };

    explicit EventLib(std::string name);
    EventLib(const EventLib&) = delete;
    EventLib& operator=(const EventLib&) = delete;

    // Adds a connection at the end; a handler connected twice runs twice. An empty handler is ignored.
    void Connect(const EventHandler& handler);
    // Removes the most recent connection of handler, if any.
    void Disconnect(const EventHandler& handler);
    void DisconnectAll();
    // Calls the handlers connected when the call starts, in connection order, on this thread.
    void Fire(const std::any& data) const;

private:
    using HandlerList = std::vector<EventHandler>;
    using ListPtr = std::shared_ptr<const HandlerList>;

    // Swaps in change(current) until no other thread got in between; a change that answers the
    // list it was given means there is nothing to do.
    template <typename Change>
    void Replace(Change change);

    std::string mName;
    // Never edited in place: each change publishes a new list, so Fire walks a stable snapshot
    // and connections from several threads are never lost. Null while nothing is connected.
    // Only touched through std::atomic_load and std::atomic_compare_exchange_weak: g++ 12's
    // std::atomic<std::shared_ptr> releases its load with relaxed order, which thread checkers
    // flag and weakly ordered CPUs need not honour.
    ListPtr mHandler;
};

}  // namespace lumen
