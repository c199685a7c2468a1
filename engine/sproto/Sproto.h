// sproto: the message codec the scripts open as require "sproto": schema text, messages
// encoded and decoded by type name, the zero-packing of the wire, and request/response
// dispatch by protocol name (RpcHost).
//
// Sproto is one parsed schema: its types (fields by tag) and protocols (tag, request and
// response types). It is immutable once parsed, so one instance may be shared freely.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sproto/Value.h"

namespace engine::sproto {

class Sproto {
public:
    enum class FieldType { Integer, Boolean, String, Binary, Double, Struct };
    // The largest field or protocol tag: a compiled schema keeps tags in 16-bit words as
    // (tag + 1) * 2, and peers neither write nor read a larger one.
    static constexpr int MAX_TAG = 0x7FFE;

    struct Type;
    struct Field {
        std::string name;
        int tag = 0;
        FieldType type = FieldType::Integer;
        bool array = false;
        // Struct fields and arrays of structs.
        const Type* subtype = nullptr;
        // integer(n): the value times 10^n travels as an integer.
        int decimals = 0;
        int64_t scale = 1;
        // *T(key): an array of T that the scripts see as a table keyed by T's field `key`
        // (index into subtype->fields); *T(): a table of key/value pairs of T's two fields.
        int key = -1;
        bool pairs = false;
    };
    struct Type {
        std::string name;
        std::vector<Field> fields;  // by ascending tag
        const Field* FieldByTag(int tag) const;
        const Field* FieldByName(std::string_view name) const;
    };
    struct Protocol {
        std::string name;
        int64_t tag = 0;
        const Type* request = nullptr;
        const Type* response = nullptr;
        // "response nil": a response without content is still expected.
        bool confirm = false;
    };

    // Throws SprotoError with the line of the fault.
    static std::shared_ptr<const Sproto> Parse(std::string_view schema);
    // The compiled form (the schema as a message of its own, see SchemaBinary), both ways.
    static std::shared_ptr<const Sproto> FromBinary(std::string_view binary);
    std::string ToBinary() const;

    const Type* FindType(const std::string& name) const;
    // Throws SprotoError when there is no such type.
    const Type& GetType(const std::string& name) const;
    const Protocol* FindProtocol(const std::string& name) const;
    const Protocol* FindProtocol(int64_t tag) const;
    const Protocol& GetProtocol(const std::string& name) const;
    const std::vector<std::unique_ptr<Protocol>>& Protocols() const { return mProtocols; }
    const std::vector<std::unique_ptr<Type>>& Types() const { return mTypes; }

    std::string Encode(const std::string& typeName, const Value& message) const;
    // `used` receives the bytes the message took (trailing bytes are left alone).
    Value Decode(const std::string& typeName, std::string_view bytes, size_t* used = nullptr) const;
    // Encode then zero-pack; unpack then decode.
    std::string PEncode(const std::string& typeName, const Value& message) const;
    Value PDecode(const std::string& typeName, std::string_view packed) const;

    // A protocol's request or response body alone (empty text for a protocol without that type).
    std::string RequestEncode(const std::string& protocolName, const Value& message) const;
    Value RequestDecode(const std::string& protocolName, std::string_view bytes) const;
    std::string ResponseEncode(const std::string& protocolName, const Value& message) const;
    Value ResponseDecode(const std::string& protocolName, std::string_view bytes) const;

private:
    friend class SchemaParser;
    friend class SchemaBinary;
    Sproto() = default;

    std::vector<std::unique_ptr<Type>> mTypes;
    std::map<std::string, const Type*, std::less<>> mTypeByName;
    std::vector<std::unique_ptr<Protocol>> mProtocols;
};

}  // namespace engine::sproto
