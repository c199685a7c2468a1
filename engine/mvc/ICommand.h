// mvc: a unit of work bound to a notification name; a fresh object runs for every notification.
#pragma once
#include "engine/mvc/INotification.h"

namespace engine::mvc {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute(const INotification& notification) = 0;
};

}  // namespace engine::mvc
