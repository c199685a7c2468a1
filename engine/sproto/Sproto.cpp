/*
 * Looks up types and protocols in a parsed schema and hands the work on: schema text to
 * SchemaParser, the compiled form to SchemaBinary, messages to WireCodec and packing to ZeroPack.
 * Calls that encode or decode by name go through GetType or GetProtocol first, so an unknown name
 * throws before the codec is reached. Returned pointers and references lead into the schema and
 * are valid only while it lives.
 */
#include "engine/sproto/Sproto.h"

#include "engine/sproto/SchemaBinary.h"
#include "engine/sproto/SchemaParser.h"
#include "engine/sproto/SprotoError.h"
#include "engine/sproto/WireCodec.h"
#include "engine/sproto/ZeroPack.h"

namespace engine::sproto {

// Finds the first field whose tag is not below the wanted one, then checks for an exact match.
// With tags 0, 2, 5 and a search for 3, lo ends on the field with tag 5 and the result is null. It
// depends on the fields being sorted by tag.
const Sproto::Field* Sproto::Type::FieldByTag(int tag) const {
    // Fields are few and sorted: a binary search pays off only for wide structs.
    size_t lo = 0, hi = fields.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (fields[mid].tag < tag)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < fields.size() && fields[lo].tag == tag ? &fields[lo] : nullptr;
}

// Needs no sorted fields, so the schema parser can call it before its sort.
const Sproto::Field* Sproto::Type::FieldByName(std::string_view name) const {
    for (const Field& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::shared_ptr<const Sproto> Sproto::Parse(std::string_view schema) { return SchemaParser::Parse(schema); }

std::shared_ptr<const Sproto> Sproto::FromBinary(std::string_view binary) { return SchemaBinary::Read(binary); }

std::string Sproto::ToBinary() const { return SchemaBinary::Write(*this); }

// Takes the full name, such as "Person.Phone"; enclosing scopes are not searched as they are in
// schema text.
const Sproto::Type* Sproto::FindType(const std::string& name) const {
    auto it = mTypeByName.find(name);
    return it == mTypeByName.end() ? nullptr : it->second;
}

const Sproto::Type& Sproto::GetType(const std::string& name) const {
    const Type* type = FindType(name);
    if (!type) throw SprotoError("no type " + name);
    return *type;
}

const Sproto::Protocol* Sproto::FindProtocol(const std::string& name) const {
    for (const auto& p : mProtocols)
        if (p->name == name) return p.get();
    return nullptr;
}

const Sproto::Protocol* Sproto::FindProtocol(int64_t tag) const {
    for (const auto& p : mProtocols)
        if (p->tag == tag) return p.get();
    return nullptr;
}

const Sproto::Protocol& Sproto::GetProtocol(const std::string& name) const {
    const Protocol* p = FindProtocol(name);
    if (!p) throw SprotoError("no protocol " + name);
    return *p;
}

std::string Sproto::Encode(const std::string& typeName, const Value& message) const {
    return WireCodec::Encode(GetType(typeName), message);
}

Value Sproto::Decode(const std::string& typeName, std::string_view bytes, size_t* used) const {
    return WireCodec::Decode(GetType(typeName), bytes, used);
}

std::string Sproto::PEncode(const std::string& typeName, const Value& message) const {
    return ZeroPack::Pack(Encode(typeName, message));
}

// No byte count is asked for, so a caller is not told how much of the unpacked data the message
// took.
Value Sproto::PDecode(const std::string& typeName, std::string_view packed) const {
    return Decode(typeName, ZeroPack::Unpack(packed));
}

// Without a request type the message is not looked at and the result is empty text.
std::string Sproto::RequestEncode(const std::string& protocolName, const Value& message) const {
    const Protocol& p = GetProtocol(protocolName);
    return p.request ? WireCodec::Encode(*p.request, message) : std::string();
}

Value Sproto::RequestDecode(const std::string& protocolName, std::string_view bytes) const {
    const Protocol& p = GetProtocol(protocolName);
    return p.request ? WireCodec::Decode(*p.request, bytes) : Value();
}

std::string Sproto::ResponseEncode(const std::string& protocolName, const Value& message) const {
    const Protocol& p = GetProtocol(protocolName);
    return p.response ? WireCodec::Encode(*p.response, message) : std::string();
}

// Without a response type the bytes are ignored and the result is nil. That covers "response nil"
// as well, so a caller who must tell the two apart has to look at confirm.
Value Sproto::ResponseDecode(const std::string& protocolName, std::string_view bytes) const {
    const Protocol& p = GetProtocol(protocolName);
    return p.response ? WireCodec::Decode(*p.response, bytes) : Value();
}

}  // namespace engine::sproto
