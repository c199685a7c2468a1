/*
 * Answers whether the network can be reached, from a pinned value if one is set and otherwise from
 * the system's list of interfaces, read anew on each call.
 */
#include "engine/core/NetworkReachability.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {
namespace {

// Lies outside the enum, whose values start at 0.
constexpr int NO_OVERRIDE = -1;

// Read from any thread (a worker may check the network before a download), hence atomic.
std::atomic<int>& Override() {
    static std::atomic<int> value{NO_OVERRIDE};
    return value;
}

NetworkReachability AskSystem() {
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable, and there is no list to free.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* it = list; it != nullptr && !reachable; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        // One matching interface is enough and ends the loop.
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

NetworkReachability Network::reachability() {
    const int pinned = Override().load();
    if (pinned != NO_OVERRIDE) return static_cast<NetworkReachability>(pinned);
    return AskSystem();
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    Override().store(value ? static_cast<int>(*value) : NO_OVERRIDE);
}

}  // namespace engine
