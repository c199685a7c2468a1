// script: gives the scripts their ticks: the global functions Update(deltaTime,
// unscaledDeltaTime), LateUpdate() and FixedUpdate(fixedDeltaTime), each called when the script
// defines it, every frame, every late frame and every fixed step.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/lua/LuaRef.h"

namespace engine::lua {
class LuaState;
}

namespace lumen {

class LuaLooper : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Calls the scripts' global Update, LateUpdate and FixedUpdate every frame, late frame and fixed step.")
            .Base(engine::As<engine::Behaviour>);
    }

    void SetState(engine::lua::LuaState* state);
    bool HasState() const { return mHandle && mHandle->L; }

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    // Calls the global when it is a function; errors are logged by the state.
    void Beat(const char* function, int nargs, float a = 0, float b = 0);

    std::shared_ptr<engine::lua::LuaStateHandle> mHandle;
};

}  // namespace lumen
