// update: what the server configuration says about where files may come from: the key
// "REDIRECT_HOSTS" lists, comma-separated, the hosts (CDNs) a resource request may be redirected
// to besides its own. Any other host, and https to http, is refused (engine::net::WebRequest).
#pragma once
#include <string>
#include <vector>

namespace lumen {

class ServerPolicy {
public:
    static inline const std::string REDIRECT_HOSTS_KEY = "REDIRECT_HOSTS";

    // Applies the settings store's value to every request sent from now on.
    static void Apply();
    static std::vector<std::string> RedirectHosts(const std::string& value);
};

}  // namespace lumen
