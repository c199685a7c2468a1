/*
 * Puts one model, one view and one controller behind a single object, and holds the slot of the
 * process facade. Registrations are forwarded to the part that keeps them, after a mediator or
 * proxy that is a Notifier has been pointed at this facade. Notifications go to the view, where
 * the controller's observers sit beside those of the mediators. Construction builds the parts;
 * InitializeFacade then runs the subclass hooks, once.
 */
#include "engine/mvc/Facade.h"

#include <atomic>
#include <stdexcept>

#include "engine/mvc/Notification.h"
#include "engine/mvc/Notifier.h"

namespace engine::mvc {
namespace {

// Atomic so that the unlocked first check of the double-checked creation is well defined.
std::atomic<Facade*> gInstance{nullptr};

}  // namespace

// Members are built in declaration order, so mView exists when the controller binds to it. The
// controller's constructor only stores *this, which is not fully built yet.
Facade::Facade()
    : mModel(std::make_unique<Model>()),
      mView(std::make_unique<View>()),
      mController(std::make_unique<Controller>(*mView, *this)) {}

// The controller refers to the view: destroy it first.
Facade::~Facade() {
    mController.reset();
    mView.reset();
    mModel.reset();
}

void Facade::InitializeFacade() {
    if (mInitialized) throw std::logic_error("mvc: InitializeFacade called twice on one facade");
    // Set before the hooks run, so after a hook throws, a second call throws too instead of
    // repeating half the setup.
    mInitialized = true;
    InitializeModel();
    InitializeController();
    InitializeView();
}

void Facade::RegisterCommand(const std::string& name, CommandFactory factory) {
    mController->RegisterCommand(name, std::move(factory));
}

void Facade::RemoveCommand(const std::string& name) { mController->RemoveCommand(name); }

bool Facade::HasCommand(const std::string& name) const { return mController->HasCommand(name); }

void Facade::RegisterMediator(std::shared_ptr<IMediator> mediator) {
    // Done first because the view calls OnRegister during registration, and that may already use
    // the facade. A null mediator skips this and is refused by the view.
    if (auto* notifier = dynamic_cast<Notifier*>(mediator.get())) notifier->InitializeNotifier(*this);
    mView->RegisterMediator(std::move(mediator));
}

std::shared_ptr<IMediator> Facade::RetrieveMediator(const std::string& name) const { return mView->RetrieveMediator(name); }

std::shared_ptr<IMediator> Facade::RemoveMediator(const std::string& name) { return mView->RemoveMediator(name); }

bool Facade::HasMediator(const std::string& name) const { return mView->HasMediator(name); }

void Facade::RegisterProxy(std::shared_ptr<IProxy> proxy) {
    if (auto* notifier = dynamic_cast<Notifier*>(proxy.get())) notifier->InitializeNotifier(*this);
    mModel->RegisterProxy(std::move(proxy));
}

std::shared_ptr<IProxy> Facade::RetrieveProxy(const std::string& name) const { return mModel->RetrieveProxy(name); }

std::shared_ptr<IProxy> Facade::RemoveProxy(const std::string& name) { return mModel->RemoveProxy(name); }

bool Facade::HasProxy(const std::string& name) const { return mModel->HasProxy(name); }

void Facade::SendNotification(const std::string& name, std::any body, const std::string& type) {
    // The notification is a temporary that dies after the dispatch, so handlers must not keep
    // references to it.
    NotifyObservers(Notification(name, std::move(body), type));
}

void Facade::NotifyObservers(const INotification& notification) { mView->NotifyObservers(notification); }

// Acquire pairs with the release in SetInstanceSlot: a thread that sees the pointer also sees the
// finished facade.
Facade* Facade::GetInstanceSlot() { return gInstance.load(std::memory_order_acquire); }

void Facade::SetInstanceSlot(Facade* facade) { gInstance.store(facade, std::memory_order_release); }

std::mutex& Facade::StaticLock() {
    static std::mutex lock;
    return lock;
}

void Facade::DestroyInstance() {
    Facade* instance;
    {
        std::lock_guard<std::mutex> lock(StaticLock());
        instance = gInstance.exchange(nullptr, std::memory_order_acq_rel);
    }
    // Outside the lock: a destructor that asks for the instance must not deadlock.
    delete instance;
}

}  // namespace engine::mvc
