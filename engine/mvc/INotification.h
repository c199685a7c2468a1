// mvc: what every notification offers its handlers: a name, an optional body and a type text.
#pragma once
#include <any>
#include <string>

namespace engine::mvc {

class INotification {
public:
    virtual ~INotification() = default;
    virtual const std::string& Name() const = 0;
    // Empty when the notification carries no body.
    virtual const std::any& Body() const = 0;
    virtual const std::string& Type() const = 0;
};

}  // namespace engine::mvc
