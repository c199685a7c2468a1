// lua: how far a script may go before the host stops it. A script past a limit gets a script
// error (the host lives on); the host's own work on the state is never refused.
#pragma once
#include <cstddef>

namespace engine::lua {

struct LuaLimits {
    // Host-to-script calls nested inside one another (a script calling itself back through the
    // host); each level holds host frames on the C stack, so the nesting is bounded well below
    // what the stack holds.
    static constexpr int MAX_REENTRY_DEPTH = 200;

    // Seconds one call from the host into the script may run (nested calls count toward the
    // outermost one); 0 turns the limit off.
    double callSeconds = 10.0;
    // Bytes the script state may hold; 0 turns the cap off.
    size_t memoryBytes = size_t{1} << 30;
    // A call that runs this long past its limit without the script error taking hold is stuck
    // where it cannot be interrupted (compiled code, a host call): the watchdog ends the player.
    double watchdogGraceSeconds = 5.0;
};

}  // namespace engine::lua
