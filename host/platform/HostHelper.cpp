/*
 * Turns a host text into the address and family that a connection is opened with. The one-argument
 * ConvertIPAddress fetches a lookup text from GetIPAddress and hands it to the two-argument
 * overload, which chooses IPv6 only when the part after "&&" is "ipv6" and otherwise keeps the
 * host over IPv4.
 */
#include "host/platform/HostHelper.h"

#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace lumen {
namespace {

// Gives at least one piece, the whole text when there is no separator. The separator must not be
// empty, or the search would never advance.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

std::string HostHelper::GetIPAddress(const std::string& host) { return host + "&&ipv4"; }

HostHelper::Address HostHelper::ConvertIPAddress(const std::string& host) {
    std::string lookup;
    try {
        lookup = GetIPAddress(host);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("Convert Address Error: {0}", e.what()));
        // An empty lookup makes the overload below keep the host over IPv4.
        lookup.clear();
    }
    return ConvertIPAddress(host, lookup);
}

HostHelper::Address HostHelper::ConvertIPAddress(const std::string& host, const std::string& lookup) {
    Address address{host, AddressFamily::InterNetwork};
    try {
        if (!lookup.empty()) {
            std::vector<std::string> pieces = SplitAt(lookup, "&&");
            if (pieces.size() >= 2 && pieces[1] == "ipv6") address = {pieces[0], AddressFamily::InterNetworkV6};
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("Convert Address Error: {0}", e.what()));
        address = {host, AddressFamily::InterNetwork};
    }
    engine::Debug::Log("Convert Address Host:" + address.host);
    return address;
}

}  // namespace lumen
