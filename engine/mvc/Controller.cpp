/*
 * Runs a freshly made command for each notification whose name has a factory. Each registered name
 * has one observer in the view, with this controller as its context, and that observer calls
 * ExecuteCommand. The factory is looked up at dispatch, so replacing it needs no change in the
 * view.
 */
#include "engine/mvc/Controller.h"

#include <stdexcept>

#include "engine/mvc/Notifier.h"
#include "engine/mvc/View.h"

namespace engine::mvc {

Controller::Controller(View& view, Facade& facade) : mView(view), mFacade(facade) {}

void Controller::RegisterCommand(const std::string& name, CommandFactory factory) {
    if (!factory) throw std::invalid_argument("mvc: null command factory for \"" + name + "\"");
    if (!mCommands.count(name)) {
        // Only for a new name: a second observer would run the command twice per notification.
        mView.RegisterObserver(name,
                               std::make_shared<Observer>([this](const INotification& n) { ExecuteCommand(n); }, this));
    }
    mCommands[name] = std::move(factory);
}

void Controller::ExecuteCommand(const INotification& notification) {
    auto it = mCommands.find(notification.Name());
    if (it == mCommands.end()) return;
    std::unique_ptr<ICommand> command = it->second();
    if (!command) throw std::logic_error("mvc: the command factory of \"" + notification.Name() + "\" made nothing");
    // Must precede Execute, which may already send notifications through its facade.
    if (auto* notifier = dynamic_cast<Notifier*>(command.get())) notifier->InitializeNotifier(mFacade);
    // The map may change under a running command (one that removes itself, say): nothing here
    // touches it after this point.
    command->Execute(notification);
}

void Controller::RemoveCommand(const std::string& name) {
    if (mCommands.erase(name)) mView.RemoveObserver(name, this);
}

bool Controller::HasCommand(const std::string& name) const { return mCommands.count(name) != 0; }

}  // namespace engine::mvc
