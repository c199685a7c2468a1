/*
 * Follows one proxy name through a facade: registration, a repeat with the same object,
 * replacement by another, lookup and removal. Each proxy logs its own hooks, so the log shows when
 * the facade called them and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mvc/Facade.h"
#include "engine/mvc/Proxy.h"

using namespace engine::mvc;

namespace {

class CountingProxy : public Proxy {
public:
    CountingProxy(std::string name, std::any data, std::vector<std::string>& log)
        : Proxy(std::move(name), std::move(data)), mLog(log) {}
    void OnRegister() override { mLog.push_back(ProxyName() + " registered"); }
    void OnRemove() override { mLog.push_back(ProxyName() + " removed"); }

private:
    std::vector<std::string>& mLog;
};

TEST(ProxyTest, RegisterReplaceRetrieveRemove) {
    Facade facade;
    facade.InitializeFacade();
    std::vector<std::string> log;
    auto first = std::make_shared<CountingProxy>("Settings", 1, log);
    auto second = std::make_shared<CountingProxy>("Settings", 2, log);

    facade.RegisterProxy(first);
    facade.RegisterProxy(first);  // same object again: no second OnRegister
    // A different object under a taken name replaces the old one, which gets its OnRemove before
    // the new one gets OnRegister.
    facade.RegisterProxy(second);
    EXPECT_EQ(log, (std::vector<std::string>{"Settings registered", "Settings removed", "Settings registered"}));
    ASSERT_TRUE(facade.HasProxy("Settings"));
    EXPECT_EQ(std::any_cast<int>(facade.RetrieveProxy("Settings")->Data()), 2);
    // Registration binds the proxy to this facade, so it does not need the process slot.
    EXPECT_EQ(&second->facade(), &facade);

    EXPECT_EQ(facade.RemoveProxy("Settings"), second);
    EXPECT_EQ(facade.RemoveProxy("Settings"), nullptr);
    EXPECT_FALSE(facade.HasProxy("Settings"));
    EXPECT_EQ(facade.RetrieveProxy("Settings"), nullptr);
    EXPECT_EQ(log.back(), "Settings removed");
}

}  // namespace
