// mvc: commands by notification name; each notification gets a new command object.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/mvc/ICommand.h"

namespace engine::mvc {

class Facade;
class View;

class Controller {
public:
    using CommandFactory = std::function<std::unique_ptr<ICommand>()>;

    Controller(View& view, Facade& facade);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Registering a name again replaces its factory; the command still runs once per notification.
    void RegisterCommand(const std::string& name, CommandFactory factory);
    // Makes the command of the notification's name and runs it; nothing when none is registered.
    void ExecuteCommand(const INotification& notification);
    void RemoveCommand(const std::string& name);
    bool HasCommand(const std::string& name) const;

private:
    View& mView;
    Facade& mFacade;
    std::unordered_map<std::string, CommandFactory> mCommands;
};

}  // namespace engine::mvc
