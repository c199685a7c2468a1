#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include <string>
#include <system_error>
#include <thread>

namespace engine {

bool LoadFunctions(const char* file, const char* const* names, void** slots, size_t count, std::string* why) {
    // RTLD_LOCAL keeps the library's symbols out of the global scope, where they could stand in
    // for another library's; the library's own dependencies still resolve as usual.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        if (why) *why = std::string("cannot load ") + file + ": " + (e ? e : "unknown error");
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        slots[i] = dlsym(handle, names[i]);
        if (!slots[i]) {
            if (why) *why = std::string(file) + " has no function " + names[i];
            return false;
        }
    }
    return true;
}

void PrefetchLibrary(const char* file) {
    try {
        // Detached: the load holds the loader's own lock, which the process's exit waits for.
        // The handle is never closed (LoadFunctions keeps the library for the process as well).
        std::thread([name = std::string(file)] { dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace engine
