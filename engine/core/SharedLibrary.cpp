#include "engine/core/SharedLibrary.h"

#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <dlfcn.h>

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
    // One thread loads the queue in order and ends when it is empty: loads hold the loader's
    // lock, so two threads would only take turns. Never freed: the thread is detached and may
    // still be loading while the process exits (exit waits for that lock).
    struct Queue {
        std::mutex mutex;
        std::deque<std::string> files;
        bool running = false;
    };
    static Queue* queue = new Queue;
    std::lock_guard lock(queue->mutex);
    queue->files.emplace_back(file);
    if (queue->running) return;
    try {
        std::thread([] {
            for (;;) {
                std::string next;
                {
                    std::lock_guard lock(queue->mutex);
                    if (queue->files.empty()) {
                        queue->running = false;
                        return;
                    }
                    next = std::move(queue->files.front());
                    queue->files.pop_front();
                }
                // The handle is never closed: LoadFunctions keeps the library for the process too.
                dlopen(next.c_str(), RTLD_NOW | RTLD_LOCAL);
            }
        }).detach();
        queue->running = true;
    } catch (const std::system_error&) {
        queue->files.clear();  // no thread to spare: each library loads at its first use
    }
}

}  // namespace engine
