// mvc: the facade/controller/view framework: commands by notification name, mediators, one process facade.
#pragma once
#include <any>
#include <memory>
#include <mutex>
#include <string>

#include "engine/mvc/Controller.h"
#include "engine/mvc/IMediator.h"
#include "engine/mvc/IProxy.h"
#include "engine/mvc/Model.h"
#include "engine/mvc/View.h"

namespace engine::mvc {

class Facade {
public:
    using CommandFactory = Controller::CommandFactory;

    Facade();
    virtual ~Facade();
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // Second construction phase, run by the creator right after `new`: a constructor cannot
    // reach the subclass's overrides. Runs InitializeModel, InitializeController, InitializeView.
    void InitializeFacade();

    void RegisterCommand(const std::string& name, CommandFactory factory);
    template <class T>
    void RegisterCommand(const std::string& name) {
        RegisterCommand(name, [] { return std::unique_ptr<ICommand>(std::make_unique<T>()); });
    }
    void RemoveCommand(const std::string& name);
    bool HasCommand(const std::string& name) const;

    void RegisterMediator(std::shared_ptr<IMediator> mediator);
    std::shared_ptr<IMediator> RetrieveMediator(const std::string& name) const;
    std::shared_ptr<IMediator> RemoveMediator(const std::string& name);
    bool HasMediator(const std::string& name) const;

    void RegisterProxy(std::shared_ptr<IProxy> proxy);
    std::shared_ptr<IProxy> RetrieveProxy(const std::string& name) const;
    std::shared_ptr<IProxy> RemoveProxy(const std::string& name);
    bool HasProxy(const std::string& name) const;

    // Dispatches at once, inside the call: commands and mediators run before this returns, and
    // what they throw comes out of it.
    virtual void SendNotification(const std::string& name, std::any body = {}, const std::string& type = "");
    virtual void NotifyObservers(const INotification& notification);

    // The process facade. A subclass builds its own `Instance` on these three: check the slot,
    // take the lock, check again, construct + InitializeFacade, store, release the lock.
    static Facade* GetInstanceSlot();
    static void SetInstanceSlot(Facade* facade);
    static std::mutex& StaticLock();
    // Deletes the process facade (tests, exit). Not to be called while it is dispatching.
    static void DestroyInstance();

    // That algorithm written once: the process facade as a T, created on first use. Answers null
    // when the stored facade is of another type. A T with a private constructor befriends Facade.
    template <class T>
    static T* GetOrCreateInstance() {
        if (Facade* existing = GetInstanceSlot()) return dynamic_cast<T*>(existing);
        std::lock_guard<std::mutex> lock(StaticLock());
        if (!GetInstanceSlot()) {
            std::unique_ptr<T> created(new T());
            created->InitializeFacade();
            SetInstanceSlot(created.release());
        }
        return dynamic_cast<T*>(GetInstanceSlot());
    }

protected:
    // Hooks for subclasses; the framework's own parts already exist when they run.
    virtual void InitializeModel() {}
    virtual void InitializeController() {}
    virtual void InitializeView() {}

    Model& model() { return *mModel; }
    View& view() { return *mView; }
    Controller& controller() { return *mController; }

private:
    std::unique_ptr<Model> mModel;
    std::unique_ptr<View> mView;
    std::unique_ptr<Controller> mController;
    bool mInitialized = false;
};

}  // namespace engine::mvc
