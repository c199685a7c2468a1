/*
 * Limits what a script's host call may build by asking a callback kept per thread; each Scope
 * installs its own and restores the previous one when it ends, so scopes nest and must close in
 * reverse order on their own thread.
 */
#include "engine/core/CallBudget.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

thread_local size_t (*tRoom)(void*) = nullptr;
thread_local void* tContext = nullptr;

std::string Size(size_t bytes) {
    constexpr size_t MIB = size_t{1} << 20;
    // Whole MiB, rounded down: 10.9 MiB prints as "10 MiB".
    if (bytes >= 10 * MIB) return std::to_string(bytes / MIB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

size_t CallBudget::Room() { return tRoom ? tRoom(tContext) : SIZE_MAX; }

void CallBudget::Check(const char* call, size_t bytes) {
    const size_t room = Room();
    if (bytes <= room) return;
    throw std::length_error(std::string(call) + ": a result of " + Size(bytes) +
                            " is more than the script memory limit leaves room for (" + Size(room) + ")");
}

CallBudget::Scope::Scope(size_t (*room)(void*), void* context) : mOuterRoom(tRoom), mOuterContext(tContext) {
    tRoom = room;
    tContext = context;
}

CallBudget::Scope::~Scope() {
    tRoom = mOuterRoom;
    tContext = mOuterContext;
}

}  // namespace engine
