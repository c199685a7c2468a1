#include "engine/core/Assert.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

bool LogAndStop(const char* condition, const char* file, int line) {
    Debug::LogError(std::string("Assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")");
    return true;
}

// Worker threads (the rasterizer's bands) check too, so the handler is read atomically.
std::atomic<AssertHandler> gHandler{&LogAndStop};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) { return gHandler.exchange(handler ? handler : &LogAndStop); }

void AssertFailed(const char* condition, const char* file, int line) {
    if (gHandler.load()(condition, file, line)) std::abort();
}

}  // namespace engine
