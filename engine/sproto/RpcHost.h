// sproto: request/response dispatch by protocol name. Every packet is a header of the package
// type (type = protocol tag for a request, absent for a response; session; optional ud), the
// request or response body, all zero-packed. The host remembers the response type of each
// session it sent a request with, so a response can be decoded by its session alone.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sproto/Sproto.h"
#include "engine/sproto/Value.h"

namespace engine::sproto {

class RpcHost {
public:
    struct Dispatched {
        bool request = false;
        // A request: its protocol (of the host's schema); a response: none.
        const Sproto::Protocol* protocol = nullptr;
        std::optional<int64_t> session;
        // The decoded body and its type (nil and none when the protocol has no such type).
        Value message;
        const Sproto::Type* type = nullptr;
        Value ud;
    };

    // Throws SprotoError when `proto` has no type `packageName`.
    RpcHost(std::shared_ptr<const Sproto> proto, const std::string& packageName = "package");

    // Unpacks and decodes one packet. Throws SprotoError for a request of an unknown protocol,
    // a response without a session, or one to a session this host never sent.
    Dispatched Dispatch(std::string_view packed);
    // The packed request of `sp`'s protocol `name`; with a session, the response is expected.
    std::string Request(const std::shared_ptr<const Sproto>& sp, const std::string& name, const Value& args,
                        std::optional<int64_t> session = std::nullopt, const Value& ud = Value());
    // The packed response to a request of `protocol` (one of the host's) that came with `session`.
    std::string Response(const Sproto::Protocol& protocol, int64_t session, const Value& args,
                         const Value& ud = Value()) const;

    const Sproto& proto() const { return *mProto; }
    const Sproto::Type& package() const { return *mPackage; }
    size_t PendingSessions() const { return mSessions.size(); }

private:
    struct Pending {
        std::shared_ptr<const Sproto> owner;  // keeps the response type alive
        const Sproto::Type* response = nullptr;
    };

    std::string Packet(const Value& header, const Sproto::Type* body, const Value& args) const;

    std::shared_ptr<const Sproto> mProto;
    const Sproto::Type* mPackage;
    std::map<int64_t, Pending> mSessions;
};

}  // namespace engine::sproto
