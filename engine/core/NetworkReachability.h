// core: how the device can reach the network right now (none, carrier data, local-area network).
#pragma once
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    // A desktop has no carrier data link, so it answers local-area network as soon as any
    // non-loopback interface is up and running, and not reachable otherwise.
    static NetworkReachability reachability();
    // Tests pin the answer; std::nullopt goes back to asking the system.
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
};

}  // namespace engine
