// platform: the bridge's log lines without the secrets a purchase carries: the values of members
// such as "purchaseToken" or "signature" inside any JSON in a text become "***", and the user
// part of a URL ("user:password@") is hidden.
#pragma once
#include <string>

namespace lumen {

class SDKLogText {
public:
    static std::string Redact(const std::string& text);
    static std::string Url(const std::string& url);
    // True for a key whose value is a secret: it names a token, signature, secret, password or receipt.
    static bool IsSecretKey(const std::string& key);
};

}  // namespace lumen
