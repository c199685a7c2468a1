// platform: which address family and host text the game-server connection uses. An address text
// "host&&ipv6" selects IPv6; GetIPAddress always answers the IPv4 form, so connections are made
// over IPv4 with the host unchanged.
#pragma once
#include <string>

namespace lumen {

class HostHelper {
public:
    HostHelper() = delete;

    // The platform's socket address family numbers.
    enum class AddressFamily : int { InterNetwork = 2, InterNetworkV6 = 23 };

    struct Address {
        std::string host;
        AddressFamily family = AddressFamily::InterNetwork;
    };

    // host + "&&ipv4".
    static std::string GetIPAddress(const std::string& host);
    // The answer of GetIPAddress turned into an address; logs "Convert Address Host:" + host.
    static Address ConvertIPAddress(const std::string& host);
    // The same decision for a given lookup answer.
    static Address ConvertIPAddress(const std::string& host, const std::string& lookup);
};

}  // namespace lumen
