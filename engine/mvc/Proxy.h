// mvc: the base of a proxy: a name and any data, reaching the facade through the notifier.
#pragma once
#include "engine/mvc/IProxy.h"
#include "engine/mvc/Notifier.h"

namespace engine::mvc {

class Proxy : public IProxy, public Notifier {
public:
    explicit Proxy(std::string name, std::any data = {});

    const std::string& ProxyName() const override { return mProxyName; }
    const std::any& Data() const override { return mData; }
    void SetData(std::any data) override { mData = std::move(data); }
    void OnRegister() override {}
    void OnRemove() override {}

private:
    std::string mProxyName;
    std::any mData;
};

}  // namespace engine::mvc
