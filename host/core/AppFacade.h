// core: the application's facade: remembers the main object and keeps the registry of managers
// (components on the main object, one per type, looked up by simple type name). It names no
// command: the shell hands it the start-up chain to register, so a manager can be tested alone.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "host/core/Manager.h"

namespace lumen {

// Two manager types with one simple name, or a lookup with the wrong type.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppFacade : public engine::mvc::Facade {
public:
    // The one facade, created on first use.
    static AppFacade* Instance();

    // What the facade's construction registers after the framework's own step: the shell sets
    // the start-up chain here when it registers its types. Without it no command is registered.
    using CommandSetup = std::function<void(AppFacade*)>;
    static void SetCommandSetup(CommandSetup setup);

    void Startup(engine::GameObject* main);
    engine::GameObject* MainObject() const { return mMainObject.Get(); }

    template <class T>
    T* AddManager() {
        std::string key = engine::SimpleTypeName(typeid(T));
        Manager* existing = Lookup(key);
        if (!existing) {
            engine::GameObject* main = MainObject();
            if (!main) throw std::logic_error("AddManager<" + key + ">: the facade has no main object yet");
            existing = main->AddComponent<T>();
            mManagers[key] = existing;
        }
        return As<T>(existing, key);
    }

    template <class T>
    T* GetManager() {
        std::string key = engine::SimpleTypeName(typeid(T));
        Manager* existing = Lookup(key);
        return existing ? As<T>(existing, key) : nullptr;
    }

    template <class T>
    void RemoveManager() {
        RemoveManagerNamed(engine::SimpleTypeName(typeid(T)));
    }

    // By simple type name, for callers that only have the name.
    Manager* GetManagerNamed(const std::string& name) { return Lookup(name); }
    void RemoveManagerNamed(const std::string& name);

protected:
    void InitializeController() override;

private:
    friend class engine::mvc::Facade;
    AppFacade() = default;

    Manager* Lookup(const std::string& key);
    template <class T>
    static T* As(Manager* m, const std::string& key) {
        auto* t = dynamic_cast<T*>(m);
        if (!t) throw InvalidCastError("Invalid cast: the manager registered as '" + key + "' is not of the asked type");
        return t;
    }

    engine::Ref<engine::GameObject> mMainObject;
    std::map<std::string, engine::Ref<Manager>> mManagers;
};

}  // namespace lumen
