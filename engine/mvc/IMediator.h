// mvc: what the view asks of a mediator: its name, its view component and the notifications it
// wants.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/mvc/INotification.h"

namespace engine::mvc {

class IMediator {
public:
    virtual ~IMediator() = default;
    virtual const std::string& MediatorName() const = 0;
    // Null once the component has been destroyed.
    virtual engine::Object* ViewComponent() const = 0;
    // Asked once, when the mediator is registered.
    virtual std::vector<std::string> ListNotificationInterests() = 0;
    virtual void HandleNotification(const INotification& notification) = 0;
    virtual void OnRegister() = 0;
    virtual void OnRemove() = 0;
};

}  // namespace engine::mvc
