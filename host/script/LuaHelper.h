// script: how scripts reach the host's managers: each getter answers the manager registered on
// the facade under that name, typed as its own class, or nil when there is none. The bindings
// name one getter per manager (GetAssetManager, ...), each in the floor that owns the manager.
#pragma once
#include <string>

namespace lumen {

class Manager;

class LuaHelper {
public:
    LuaHelper() = delete;

    static Manager* GetManager(const std::string& name);
    // The manager registered under `name` when it is a T.
    template <class T>
    static T* Get(const std::string& name) {
        return dynamic_cast<T*>(GetManager(name));
    }
};

}  // namespace lumen
