// lua: staged tasks written in Lua. A script starts one with coroutine.start(f, ...) and pauses
// it with coroutine.wait(seconds), coroutine.step() (the next frame; a plain coroutine.yield()
// does the same), coroutine.waitforfixedupdate() and coroutine.waitforendofframe();
// coroutine.stop(co) ends one. Each runs as an engine staged task of the owner component, so
// it follows the frame phases exactly like a C++ task and stops with its owner.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine::lua {

class LuaState;

class LuaTasks {
public:
    explicit LuaTasks(LuaState& state);
    ~LuaTasks();
    LuaTasks(const LuaTasks&) = delete;
    LuaTasks& operator=(const LuaTasks&) = delete;

    // Puts the helpers into the state's coroutine table.
    void Register();
    // The component the tasks run on; coroutine.start raises an error while there is none.
    void SetOwner(Behaviour* owner);
    Behaviour* owner() const;
    // Ends every task (the state is closing).
    void StopAll();
    size_t Count() const;

    struct Core;

private:
    std::shared_ptr<Core> mCore;
};

}  // namespace engine::lua
