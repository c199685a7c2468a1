// mvc: the base through which commands, mediators and proxies reach their facade.
#pragma once
#include <any>
#include <string>

namespace engine::mvc {

class Facade;

class Notifier {
public:
    virtual ~Notifier() = default;

    // The facade that registered (or dispatched) this object; before that, the process facade.
    // Throws std::logic_error when neither exists.
    Facade& facade() const;
    void SendNotification(const std::string& name, std::any body = {}, const std::string& type = "");

    // Called by the facade when it takes this object in, so that objects of a facade that is
    // not the process singleton (tests, tools) still talk to the right one.
    void InitializeNotifier(Facade& facade) { mFacade = &facade; }

private:
    Facade* mFacade = nullptr;
};

}  // namespace engine::mvc
