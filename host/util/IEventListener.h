// util: a registry of listeners by event name, for classes that dispatch several named events.
#pragma once
#include <any>
#include <string>

#include "host/util/EventLib.h"

namespace lumen {

class IEventListener {
public:
    virtual ~IEventListener() = default;

    virtual void AddListener(const std::string& eventName, const EventLib::EventHandler& handler) = 0;
    virtual void RemoveListener(const std::string& eventName, const EventLib::EventHandler& handler) = 0;
    // Every listener of the event.
    virtual void RemoveListeners(const std::string& eventName) = 0;
    virtual void Brocast(const std::string& eventName, const std::any& data) = 0;
};

}  // namespace lumen
