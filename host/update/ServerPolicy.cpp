/*
 * Splits a comma-separated configuration value into host names and hands them to WebRequest as its
 * redirect hosts.
 */
#include "host/update/ServerPolicy.h"

#include "engine/net/WebRequest.h"
#include "host/core/GameConfig.h"

namespace lumen {

std::vector<std::string> ServerPolicy::RedirectHosts(const std::string& value) {
    std::vector<std::string> hosts;
    size_t from = 0;
    // "a,,b" gives a and b: the empty part is dropped, and after b from is 5, past the size of 4.
    while (from <= value.size()) {
        size_t comma = value.find(',', from);
        if (comma == std::string::npos) comma = value.size();
        std::string host = value.substr(from, comma - from);
        if (!host.empty()) hosts.push_back(host);
        from = comma + 1;
    }
    return hosts;
}

void ServerPolicy::Apply() { engine::net::WebRequest::SetRedirectHosts(RedirectHosts(GameConfig::Get(REDIRECT_HOSTS_KEY))); }

}  // namespace lumen
