/*
 * Moves the given name and data into the proxy.
 */
#include "engine/mvc/Proxy.h"

namespace engine::mvc {

Proxy::Proxy(std::string name, std::any data) : mProxyName(std::move(name)), mData(std::move(data)) {}

}  // namespace engine::mvc
