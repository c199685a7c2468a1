// core: how many bytes a host call that a script made may build for it. Results such as a
// padded text or a file's contents go straight into the script state, so a call asked for more
// than the state may still grow by is refused before the host allocates it. The script runtime
// opens a scope around every call from a script; outside one the host's own work is never
// refused.
#pragma once
#include <cstddef>

namespace engine {

class CallBudget {
public:
    // Throws std::length_error that names `call` when `bytes` is more than the calling script
    // may still hold.
    static void Check(const char* call, size_t bytes);
    // What the calling script may still hold; SIZE_MAX outside a call from a script.
    static size_t Room();

    // Marks a call from a script: `room(context)` answers what its state may still grow by.
    class Scope {
    public:
        Scope(size_t (*room)(void*), void* context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        size_t (*mOuterRoom)(void*);
        void* mOuterContext;
    };
};

}  // namespace engine
