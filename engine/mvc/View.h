// mvc: the observer lists by notification name and the registry of mediators.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mvc/IMediator.h"
#include "engine/mvc/Observer.h"

namespace engine::mvc {

class View {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Observers of a name are notified in the order they were registered.
    void RegisterObserver(const std::string& name, std::shared_ptr<Observer> observer);
    // Removes the observers of `name` that belong to `context`.
    void RemoveObserver(const std::string& name, const void* context);
    // Works on a copy of the list, so handlers may register or remove observers meanwhile;
    // ones added during the dispatch first hear the next notification. Failures of a handler
    // are not caught: they end the dispatch and reach the sender.
    void NotifyObservers(const INotification& notification);

    // A second mediator under a taken name is ignored (with a warning), the first stays.
    void RegisterMediator(std::shared_ptr<IMediator> mediator);
    std::shared_ptr<IMediator> RetrieveMediator(const std::string& name) const;
    // Answers the removed mediator, or null when none had that name.
    std::shared_ptr<IMediator> RemoveMediator(const std::string& name);
    bool HasMediator(const std::string& name) const;

private:
    struct MediatorEntry {
        std::shared_ptr<IMediator> mediator;
        std::vector<std::string> interests;  // as answered at registration, to undo exactly those
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>> mObservers;
    std::unordered_map<std::string, MediatorEntry> mMediators;
};

}  // namespace engine::mvc
