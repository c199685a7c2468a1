/*
 * Delivers notifications to observer lists kept by name, and turns each mediator into observers,
 * one per listed interest. Controller and mediators share these lists, and the context pointer
 * tells whose entry is whose. Removal both erases and cancels an observer, since a running
 * dispatch walks its own copy of the list.
 */
#include "engine/mvc/View.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"

namespace engine::mvc {

void View::RegisterObserver(const std::string& name, std::shared_ptr<Observer> observer) {
    if (!observer) throw std::invalid_argument("mvc: null observer for \"" + name + "\"");
    mObservers[name].push_back(std::move(observer));
}

void View::RemoveObserver(const std::string& name, const void* context) {
    auto it = mObservers.find(name);
    if (it == mObservers.end()) return;
    auto& list = it->second;
    std::erase_if(list, [context](const std::shared_ptr<Observer>& o) {
        if (!o->CompareNotifyContext(context)) return false;
        // If A's handler removes B during a dispatch, the copy still holds B; the cancelled flag
        // makes B's turn do nothing.
        o->Cancel();
        return true;
    });
    if (list.empty()) mObservers.erase(it);
}

void View::NotifyObservers(const INotification& notification) {
    auto it = mObservers.find(notification.Name());
    if (it == mObservers.end()) return;
    // Copying the shared pointers also keeps an observer alive while its own handler removes it.
    const std::vector<std::shared_ptr<Observer>> snapshot = it->second;
    for (const auto& observer : snapshot) observer->NotifyObserver(notification);
}

void View::RegisterMediator(std::shared_ptr<IMediator> mediator) {
    if (!mediator) throw std::invalid_argument("mvc: cannot register a null mediator");
    const std::string name = mediator->MediatorName();
    if (mMediators.count(name)) {
        engine::Debug::LogWarning("mvc: a mediator named \"" + name + "\" is already registered; the new one is ignored");
        return;
    }
    MediatorEntry entry{mediator, mediator->ListNotificationInterests()};
    mMediators.emplace(name, entry);
    // The observer owns the mediator too, so one that removes itself while handling a
    // notification lives until its handler has returned.
    for (const auto& interest : entry.interests) {
        RegisterObserver(interest,
                         std::make_shared<Observer>([mediator](const INotification& n) { mediator->HandleNotification(n); },
                                                    mediator.get()));
    }
    // Comes last, so the mediator can already be retrieved and hears notifications it sends from
    // here.
    mediator->OnRegister();
}

std::shared_ptr<IMediator> View::RetrieveMediator(const std::string& name) const {
    auto it = mMediators.find(name);
    return it == mMediators.end() ? nullptr : it->second.mediator;
}

std::shared_ptr<IMediator> View::RemoveMediator(const std::string& name) {
    auto it = mMediators.find(name);
    if (it == mMediators.end()) return nullptr;
    // Moved out before the erase destroys the map's entry; the interests and the mediator are
    // still needed below.
    MediatorEntry entry = std::move(it->second);
    mMediators.erase(it);
    // An interest listed twice made two observers; the first pass removes both and the second
    // finds none.
    for (const auto& interest : entry.interests) RemoveObserver(interest, entry.mediator.get());
    entry.mediator->OnRemove();
    return entry.mediator;
}

bool View::HasMediator(const std::string& name) const { return mMediators.count(name) != 0; }

}  // namespace engine::mvc
