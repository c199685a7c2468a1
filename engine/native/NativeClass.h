// native: a class of the native side, by its qualified name, for its static fields. On the
// desktop the player class answers "currentActivity" with the desktop activity, unless the
// responder file says "activity": false (a platform without the app's activity); every other
// class and field answers nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/native/NativeObject.h"

namespace engine::native {

class NativeClass {
public:
    // The engine's player class, which holds the app's current activity.
    static constexpr const char* PLAYER_CLASS = "lumen.engine.LumenPlayer";
    static constexpr const char* CURRENT_ACTIVITY = "currentActivity";

    explicit NativeClass(std::string name) : mName(std::move(name)) {}
    const std::string& name() const { return mName; }

    // The object in the static field, or null when there is none.
    std::shared_ptr<NativeObject> GetStatic(const std::string& field) const;

    // Forgets the activity made so far, so the next lookup reads the responder file again
    // (tests, a new run).
    static void Reset();

private:
    std::string mName;
};

}  // namespace engine::native
