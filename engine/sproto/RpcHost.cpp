/*
 * Builds and reads zero-packed packets, and keeps a table of sessions that ties a response to the
 * request it answers. Request encodes a packet and, when given a session, records the response
 * type under it; Dispatch looks that entry up when a packet carries no protocol tag, and removes
 * it. Response only encodes and leaves the table alone.
 */
#include "engine/sproto/RpcHost.h"

#include "engine/sproto/SprotoError.h"
#include "engine/sproto/WireCodec.h"
#include "engine/sproto/ZeroPack.h"

namespace engine::sproto {

// mPackage reads mProto, not the moved-from parameter, so mProto must stay declared before
// mPackage.
RpcHost::RpcHost(std::shared_ptr<const Sproto> proto, const std::string& packageName)
    : mProto(std::move(proto)), mPackage(&mProto->GetType(packageName)) {}

std::string RpcHost::Packet(const Value& header, const Sproto::Type* body, const Value& args) const {
    std::string bytes = WireCodec::Encode(*mPackage, header);
    // No body type means the header stands alone, whatever the args; nil args for a type that
    // exists become an empty struct.
    if (body) bytes += WireCodec::Encode(*body, args.IsNil() ? Value::Struct() : args);
    return ZeroPack::Pack(bytes);
}

RpcHost::Dispatched RpcHost::Dispatch(std::string_view packed) {
    const std::string bytes = ZeroPack::Unpack(packed);
    size_t used = 0;
    const Value header = WireCodec::Decode(*mPackage, bytes, &used);
    // The header's decoded length, left in `used`, is the one mark of where the body starts.
    const std::string_view content = std::string_view(bytes).substr(used);
    Dispatched out;
    if (const Value* ud = header.Find("ud")) out.ud = *ud;
    if (const Value* session = header.Find("session")) out.session = session->AsInteger();
    if (const Value* type = header.Find("type")) {
        out.request = true;
        out.protocol = mProto->FindProtocol(type->AsInteger());
        if (!out.protocol) throw SprotoError("no protocol with tag " + std::to_string(type->AsInteger()));
        out.type = out.protocol->request;
        if (out.type) out.message = WireCodec::Decode(*out.type, content);
        return out;
    }
    if (!out.session) throw SprotoError("a response without a session");
    auto pending = mSessions.find(*out.session);
    if (pending == mSessions.end()) throw SprotoError("unknown session " + std::to_string(*out.session));
    // Copied because erase destroys the entry; the copy's owner keeps the type alive while the
    // body is decoded. A body that fails to decode has still used up its session.
    const Pending expected = pending->second;
    mSessions.erase(pending);
    out.type = expected.response;
    if (out.type) out.message = WireCodec::Decode(*out.type, content);
    return out;
}

std::string RpcHost::Request(const std::shared_ptr<const Sproto>& sp, const std::string& name, const Value& args,
                             std::optional<int64_t> session, const Value& ud) {
    const Sproto::Protocol& protocol = sp->GetProtocol(name);
    Value header = Value::Struct({{"type", Value::Integer(protocol.tag)}});
    if (session) header.Set("session", Value::Integer(*session));
    if (!ud.IsNil()) header.Set("ud", ud);
    // Encoding comes before the session is recorded, so args that fail to encode leave nothing
    // pending.
    std::string packet = Packet(header, protocol.request, args);
    if (session) {
        if (mSessions.count(*session)) throw SprotoError("session " + std::to_string(*session) + " is already waiting");
        mSessions[*session] = {sp, protocol.response};
    }
    return packet;
}

std::string RpcHost::Response(const Sproto::Protocol& protocol, int64_t session, const Value& args, const Value& ud) const {
    Value header = Value::Struct({{"session", Value::Integer(session)}});
    if (!ud.IsNil()) header.Set("ud", ud);
    return Packet(header, protocol.response, args);
}

}  // namespace engine::sproto
