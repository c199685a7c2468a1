/*
 * Keeps one proxy per name and tells proxies when they enter or leave. The map is updated before
 * the hooks run, so a lookup made inside a hook sees the new state.
 */
#include "engine/mvc/Model.h"

#include <stdexcept>
#include <utility>

namespace engine::mvc {

void Model::RegisterProxy(std::shared_ptr<IProxy> proxy) {
    if (!proxy) throw std::invalid_argument("mvc: cannot register a null proxy");
    auto& slot = mProxies[proxy->ProxyName()];
    // Registering the same object again runs neither hook.
    if (slot == proxy) return;
    std::shared_ptr<IProxy> old = std::exchange(slot, proxy);
    if (old) old->OnRemove();
    proxy->OnRegister();
}

std::shared_ptr<IProxy> Model::RetrieveProxy(const std::string& name) const {
    auto it = mProxies.find(name);
    return it == mProxies.end() ? nullptr : it->second;
}

std::shared_ptr<IProxy> Model::RemoveProxy(const std::string& name) {
    auto it = mProxies.find(name);
    if (it == mProxies.end()) return nullptr;
    // Moved out first, so the proxy outlives its map entry and can be returned.
    std::shared_ptr<IProxy> proxy = std::move(it->second);
    mProxies.erase(it);
    proxy->OnRemove();
    return proxy;
}

bool Model::HasProxy(const std::string& name) const { return mProxies.count(name) != 0; }

}  // namespace engine::mvc
