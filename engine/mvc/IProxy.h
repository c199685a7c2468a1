// mvc: a named holder of application data that the model keeps.
#pragma once
#include <any>
#include <string>

namespace engine::mvc {

class IProxy {
public:
    virtual ~IProxy() = default;
    virtual const std::string& ProxyName() const = 0;
    virtual const std::any& Data() const = 0;
    virtual void SetData(std::any data) = 0;
    virtual void OnRegister() = 0;
    virtual void OnRemove() = 0;
};

}  // namespace engine::mvc
