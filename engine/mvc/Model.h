// mvc: the registry of proxies by name.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/mvc/IProxy.h"

namespace engine::mvc {

class Model {
public:
    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // A proxy under a taken name replaces the old one, which hears OnRemove.
    void RegisterProxy(std::shared_ptr<IProxy> proxy);
    std::shared_ptr<IProxy> RetrieveProxy(const std::string& name) const;
    // Answers the removed proxy, or null when none had that name.
    std::shared_ptr<IProxy> RemoveProxy(const std::string& name);
    bool HasProxy(const std::string& name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<IProxy>> mProxies;
};

}  // namespace engine::mvc
