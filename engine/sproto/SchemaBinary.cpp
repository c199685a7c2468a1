/*
 * Turns a schema into its compiled binary form and back, using a small schema that describes
 * schemas. Write numbers the types in name order, encodes them through WireCodec and lays out the
 * protocols word by word. Read decodes the whole group at once, then links it in passes: type
 * names first, then fields, then keys, then protocols, because a reference may point to something
 * listed later. References between types travel as positions in the type list, and malformed input
 * ends in a SprotoError.
 */
#include "engine/sproto/SchemaBinary.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/sproto/SprotoError.h"
#include "engine/sproto/WireCodec.h"

namespace engine::sproto {
namespace {

// Ten to the 18th is the largest power of ten a signed 64-bit integer holds.
constexpr int MAX_DECIMALS = 18;

// The numbers stored under "buildin". Binary has none of its own: it is STRING with "type" set to
// 1.
enum Builtin : int64_t { INTEGER = 0, BOOLEAN = 1, STRING = 2, DOUBLE = 3 };

// The numbers here are wire tags, and the names are the ones Set and Find use below, so both must
// change together. A field's "type" has three readings: with an integer it counts decimals, with a
// string 1 marks binary, and without "buildin" it is a position in the type list.
const char* META_SCHEMA = R"(
.type {
    .field {
        name 0 : string
        buildin 1 : integer
        type 2 : integer
        tag 3 : integer
        array 4 : boolean
        key 5 : integer
        map 6 : boolean
    }
    name 0 : string
    fields 1 : *field
}
.protocol {
    name 0 : string
    tag 1 : integer
    request 2 : integer
    response 3 : integer
    confirm 4 : boolean
}
.group {
    type 0 : *type
    protocol 1 : *protocol
}
)";

// Parsed at the first call and held by the static pointer, so the returned reference stays valid
// between calls.
const Sproto::Type& Group() {
    static const std::shared_ptr<const Sproto> meta = Sproto::Parse(META_SCHEMA);
    return meta->GetType("group");
}

[[noreturn]] void Bad(const std::string& what) { throw SprotoError("compiled schema: " + what); }

// The reference points into `v`, which must outlive it. An empty name is refused like a missing
// one.
const std::string& NameOf(const Value& v, const std::string& what) {
    const Value* name = v.Find("name");
    if (!name || name->AsString().empty()) Bad(what + " without a name");
    return name->AsString();
}

// Absent and 0 must stay apart, as 0 is a valid tag, type position and builtin code.
std::optional<int64_t> IntegerField(const Value& v, const char* name) {
    const Value* f = v.Find(name);
    if (!f) return std::nullopt;
    return f->AsInteger();
}

bool BooleanField(const Value& v, const char* name) {
    const Value* f = v.Find(name);
    return f && f->AsBoolean();
}

// A missing list reads as an empty one; the static vector gives the returned reference something
// lasting to point to.
const std::vector<Value>& ListField(const Value& v, const char* name) {
    static const std::vector<Value> NONE;
    const Value* f = v.Find(name);
    return f ? f->Items() : NONE;
}

// Lowest byte first, so 258 in two bytes becomes 2, 1. Bits above the requested bytes are dropped.
void AppendLE(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}

void AppendBlock(std::string& out, std::string_view block) {
    AppendLE(out, block.size(), 4);
    out.append(block);
}

// The word of a small number kept in the field part: (value + 1) * 2.
uint16_t InlineWord(int64_t value) {
    if (value < 0 || value > Sproto::MAX_TAG)
        throw SprotoError("compiled schema: " + std::to_string(value) + " does not fit in a field word");
    // Adding 1 keeps word 0 free to mean that the value is in the data part, and doubling leaves
    // odd words for skips: 0 becomes 2 and 5 becomes 12.
    return uint16_t((value + 1) * 2);
}

// A protocol laid out as every peer lays it: one word for each of request and response up to
// the last one present, a skip word standing in for a missing one. Peers read these words by
// position, so a skip over both would put "response nil" where the response type goes.
std::string ProtocolBytes(const Sproto::Protocol& p, const std::map<const Sproto::Type*, int64_t>& index) {
    constexpr uint16_t SKIP = 1, DATA = 0, TRUE_WORD = 4;
    // With tag 1, no request and a response at type 2 the words are 0, 4, 1, 6. With "response
    // nil" instead they are 0, 4, 1, 1, 4, where the last is an inline true.
    std::vector<uint16_t> words{DATA, InlineWord(p.tag)};
    // A response type wins over the confirm flag, the same choice Read makes.
    const bool confirm = p.confirm && !p.response;
    if (p.request || p.response || confirm) words.push_back(p.request ? InlineWord(index.at(p.request)) : SKIP);
    if (p.response)
        words.push_back(InlineWord(index.at(p.response)));
    else if (confirm)
        words.insert(words.end(), {SKIP, TRUE_WORD});
    std::string out;
    AppendLE(out, words.size(), 2);
    for (uint16_t w : words) AppendLE(out, w, 2);
    // The name is the sole value in the data part, matching the single DATA word.
    AppendBlock(out, p.name);
    return out;
}

}  // namespace

std::string SchemaBinary::Write(const Sproto& sp) {
    std::vector<const Sproto::Type*> types;
    for (const auto& t : sp.mTypes) types.push_back(t.get());
    // Sorting makes the numbering depend on the names, not on the order in which the schema
    // declared its types.
    std::sort(types.begin(), types.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    // Filled before any field is written, since a field may refer to its own type or to a later
    // one.
    std::map<const Sproto::Type*, int64_t> index;
    for (size_t i = 0; i < types.size(); ++i) index[types[i]] = int64_t(i);

    Value typeList = Value::Array();
    for (const Sproto::Type* type : types) {
        Value t = Value::Struct({{"name", Value::String(type->name)}});
        Value fields = Value::Array();
        for (const Sproto::Field& f : type->fields) {
            Value field = Value::Struct({{"name", Value::String(f.name)}, {"tag", Value::Integer(f.tag)}});
            // An integer with 2 decimals gets buildin 0 and type 2, while a plain one leaves
            // "type" out. A struct field has no "buildin", which is how Read tells its "type" is a
            // position.
            switch (f.type) {
                case Sproto::FieldType::Integer:
                    field.Set("buildin", Value::Integer(INTEGER));
                    if (f.decimals > 0) field.Set("type", Value::Integer(f.decimals));
                    break;
                case Sproto::FieldType::Boolean: field.Set("buildin", Value::Integer(BOOLEAN)); break;
                case Sproto::FieldType::String: field.Set("buildin", Value::Integer(STRING)); break;
                case Sproto::FieldType::Binary:
                    field.Set("buildin", Value::Integer(STRING));
                    field.Set("type", Value::Integer(1));
                    break;
                case Sproto::FieldType::Double: field.Set("buildin", Value::Integer(DOUBLE)); break;
                case Sproto::FieldType::Struct: field.Set("type", Value::Integer(index.at(f.subtype))); break;
            }
            if (f.array) field.Set("array", Value::Boolean(true));
            // In memory a key is a position in the subtype's fields, but on the wire it is that
            // field's tag. A map is written with the tag of its subtype's first field.
            if (f.pairs) {
                field.Set("key", Value::Integer(f.subtype->fields[0].tag));
                field.Set("map", Value::Boolean(true));
            } else if (f.key >= 0) {
                field.Set("key", Value::Integer(f.subtype->fields[size_t(f.key)].tag));
            }
            fields.Items().push_back(std::move(field));
        }
        // A type without fields leaves the list out, and ListField reads that back as empty.
        if (!fields.Items().empty()) t.Set("fields", std::move(fields));
        typeList.Items().push_back(std::move(t));
    }

    std::vector<const Sproto::Protocol*> protocols;
    for (const auto& p : sp.mProtocols) protocols.push_back(p.get());
    std::sort(protocols.begin(), protocols.end(), [](const auto* a, const auto* b) { return a->tag < b->tag; });
    std::string protocolList;
    // Each protocol carries its own length here; the list as a whole gets another one when it is
    // added to the data.
    for (const Sproto::Protocol* p : protocols) AppendBlock(protocolList, ProtocolBytes(*p, index));

    // The group by hand, since its protocols are: a schema without types or protocols is a
    // struct of no fields, and protocols come after the types or a skip of them.
    const Sproto::Type& typeType = *Group().FieldByName("type")->subtype;
    std::string typeBlocks;
    for (const Value& t : typeList.Items()) AppendBlock(typeBlocks, WireCodec::Encode(typeType, t));
    // Types and protocols give words 0, 0; types alone give 0; protocols alone give 1, 0; an empty
    // schema has a count of zero and nothing after it.
    std::vector<uint16_t> words;
    std::string data;
    if (!types.empty()) {
        words.push_back(0);
        AppendBlock(data, typeBlocks);
    } else if (!protocols.empty()) {
        words.push_back(1);
    }
    if (!protocols.empty()) {
        words.push_back(0);
        AppendBlock(data, protocolList);
    }
    std::string out;
    AppendLE(out, words.size(), 2);
    for (uint16_t w : words) AppendLE(out, w, 2);
    // The data blocks must follow in the order of their zero words, since a reader pairs them by
    // order.
    return out + data;
}

std::shared_ptr<const Sproto> SchemaBinary::Read(std::string_view binary) {
    // Trailing bytes are allowed: an unpacked schema keeps the zero padding of its last word.
    const Value group = WireCodec::Decode(Group(), binary);
    std::unique_ptr<Sproto> sp(new Sproto());

    const std::vector<Value>& typeList = ListField(group, "type");
    // All types are created by name before any field is read, so a field can point to a later
    // type. They are held by pointer, so growing the list does not move them.
    for (const Value& t : typeList) {
        const std::string& name = NameOf(t, "a type");
        if (sp->mTypeByName.count(name)) Bad("type " + name + " is defined twice");
        sp->mTypes.push_back(std::make_unique<Sproto::Type>());
        sp->mTypes.back()->name = name;
        sp->mTypeByName[name] = sp->mTypes.back().get();
    }
    // Positions come from the input, so they are checked against the number of types before use.
    auto typeAt = [&](int64_t i, const std::string& user) -> Sproto::Type* {
        if (i < 0 || i >= int64_t(sp->mTypes.size()))
            Bad(user + " refers to type " + std::to_string(i) + " of " + std::to_string(sp->mTypes.size()));
        return sp->mTypes[size_t(i)].get();
    };

    // A key waiting for the subtype's fields to be read. `keyTag` may be empty when `map` is set,
    // since a map does not use it.
    struct PendingKey {
        Sproto::Type* owner;
        size_t field;  // index before the sort, resolved by name after it
        std::string name;
        std::optional<int64_t> keyTag;
        bool map;
    };
    std::vector<PendingKey> keys;
    for (size_t ti = 0; ti < typeList.size(); ++ti) {
        Sproto::Type& type = *sp->mTypes[ti];
        // Unique names also let the key pass find a field by name after sorting has moved it.
        std::set<std::string> names;
        for (const Value& fv : ListField(typeList[ti], "fields")) {
            Sproto::Field f;
            f.name = NameOf(fv, "a field of " + type.name);
            const std::string where = type.name + "." + f.name;
            if (!names.insert(f.name).second) Bad("field " + where + " is defined twice");
            const std::optional<int64_t> tag = IntegerField(fv, "tag");
            // The range is checked on the 64-bit value, before the conversion to int could cut it
            // down.
            if (!tag || *tag < 0 || *tag > Sproto::MAX_TAG)
                Bad("field " + where + " has no tag from 0 to " + std::to_string(Sproto::MAX_TAG));
            f.tag = int(*tag);
            f.array = BooleanField(fv, "array");
            const std::optional<int64_t> buildin = IntegerField(fv, "buildin");
            const std::optional<int64_t> extra = IntegerField(fv, "type");
            if (buildin) {
                switch (*buildin) {
                    case INTEGER:
                        f.type = Sproto::FieldType::Integer;
                        if (extra) {
                            if (*extra < 0 || *extra > MAX_DECIMALS)
                                Bad("field " + where + ": " + std::to_string(*extra) + " decimals, not from 0 to " +
                                    std::to_string(MAX_DECIMALS));
                            f.decimals = int(*extra);
                            // Each decimal multiplies the scale by ten, so 3 decimals multiply it
                            // by 1000.
                            for (int i = 0; i < f.decimals; ++i) f.scale *= 10;
                        }
                        break;
                    case BOOLEAN: f.type = Sproto::FieldType::Boolean; break;
                    // An absent "type" compares unequal to 1, so it gives a plain string, as does
                    // a value other than 1.
                    case STRING: f.type = extra == 1 ? Sproto::FieldType::Binary : Sproto::FieldType::String; break;
                    case DOUBLE: f.type = Sproto::FieldType::Double; break;
                    default: Bad("field " + where + " has unknown builtin type " + std::to_string(*buildin));
                }
            } else {
                if (!extra) Bad("field " + where + " has no type");
                f.type = Sproto::FieldType::Struct;
                f.subtype = typeAt(*extra, "field " + where);
            }
            const std::optional<int64_t> key = IntegerField(fv, "key");
            const bool map = BooleanField(fv, "map");
            // Either mark queues the field, and both need an array of structs: the key pass goes
            // through `subtype`, which other fields leave unset.
            if (key || map) {
                if (!f.array || f.type != Sproto::FieldType::Struct)
                    Bad("field " + where + ": only an array of a type can have a key");
                keys.push_back({&type, type.fields.size(), f.name, key, map});
            }
            type.fields.push_back(std::move(f));
        }
        // Sorting puts equal tags side by side, so comparing neighbours finds them: 3, 1, 3
        // becomes 1, 3, 3. Key positions are counted in this order too.
        std::sort(type.fields.begin(), type.fields.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
        for (size_t i = 1; i < type.fields.size(); ++i)
            if (type.fields[i].tag == type.fields[i - 1].tag)
                Bad("tag " + std::to_string(type.fields[i].tag) + " is used twice in " + type.name);
    }
    // Keys name fields of other types, so they are checked once every type has its fields.
    for (const PendingKey& k : keys) {
        // The search cannot miss: the name was queued together with a field of this owner, and
        // names are unique within a type.
        Sproto::Field& field =
            *std::find_if(k.owner->fields.begin(), k.owner->fields.end(), [&](const auto& f) { return f.name == k.name; });
        const auto& sub = field.subtype->fields;
        const std::string where = k.owner->name + "." + k.name;
        // A map is judged by its field count alone; a stored key tag is ignored.
        if (k.map) {
            if (sub.size() != 2) Bad("field " + where + ": a map needs a type of exactly two fields");
            field.pairs = true;
            continue;
        }
        // `keyTag` holds a value here, because an entry without one is a map and has already been
        // passed over.
        auto key = std::find_if(sub.begin(), sub.end(), [&](const auto& f) { return f.tag == *k.keyTag; });
        if (key == sub.end())
            Bad("field " + where + ": no key field with tag " + std::to_string(*k.keyTag) + " in " + field.subtype->name);
        if (key->array || key->type == Sproto::FieldType::Struct || key->type == Sproto::FieldType::Double)
            Bad("field " + where + ": key " + key->name + " must be an integer, a string or a boolean");
        // The tag becomes a position: with subtype tags 0, 2, 5, a key tag of 5 is stored as 2,
        // and Write turns it back into 5.
        field.key = int(key - sub.begin());
    }

    // Names and tags are checked apart, as two protocols may share neither.
    std::set<std::string> protocolNames;
    std::set<int64_t> protocolTags;
    for (const Value& pv : ListField(group, "protocol")) {
        auto p = std::make_unique<Sproto::Protocol>();
        p->name = NameOf(pv, "a protocol");
        const std::optional<int64_t> tag = IntegerField(pv, "tag");
        if (!tag || *tag < 0 || *tag > Sproto::MAX_TAG)
            Bad("protocol " + p->name + " has no tag from 0 to " + std::to_string(Sproto::MAX_TAG));
        p->tag = *tag;
        if (!protocolNames.insert(p->name).second) Bad("protocol " + p->name + " is defined twice");
        if (!protocolTags.insert(p->tag).second) Bad("protocol tag " + std::to_string(p->tag) + " is used twice");
        // An absent request or response leaves its pointer null; a number that is present must
        // name an existing type.
        if (auto request = IntegerField(pv, "request")) p->request = typeAt(*request, "protocol " + p->name);
        if (auto response = IntegerField(pv, "response")) p->response = typeAt(*response, "protocol " + p->name);
        // The flag counts only without a response type, so a protocol holding both reads as an
        // ordinary one with a response.
        p->confirm = !p->response && BooleanField(pv, "confirm");
        sp->mProtocols.push_back(std::move(p));
    }
    // Ownership passes to a shared pointer to const. The raw pointers between types and protocols
    // stay valid as long as this schema lives.
    return std::shared_ptr<const Sproto>(std::move(sp));
}

}  // namespace engine::sproto
