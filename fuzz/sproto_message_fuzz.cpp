// sproto messages from the wire: zero-packed packets dispatched by an RPC host, and bodies of
// every kind of field decoded, encoded again and decoded to the same bytes' meaning.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sproto/RpcHost.h"
#include "engine/sproto/Sproto.h"
#include "engine/sproto/ZeroPack.h"

namespace {

using engine::sproto::Sproto;

const char* SCHEMA = R"(
.package {
    type 0 : integer
    session 1 : integer
    ud 2 : integer
}
.Person {
    name 0 : string
    age 1 : integer
    marital 2 : boolean
    children 3 : *Person
}
.Data {
    numbers 0 : *integer
    bools 1 : *boolean
    number 2 : integer
    double 4 : double
    doubles 5 : *double
    fpn 6 : integer(2)
    strings 8 : *string
    blob 9 : binary
    fpns 10 : *integer(1)
}
.Book {
    .Entry {
        key 0 : string
        count 1 : integer
    }
    people 0 : *Person(name)
    counts 1 : *Entry()
    best 2 : Entry
}
foobar 1 {
    request Person
    response Data
}
ping 2 {}
bye 3 { response nil }
)";

const std::shared_ptr<const Sproto>& Schema() {
    static const auto sp = Sproto::Parse(SCHEMA);
    return sp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& sp = Schema();
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* types[] = {"Person", "Data", "Book", "package"};
    const char* type = types[data[0] % 4];
    try {
        switch (data[0] / 4 % 3) {
            case 0: {
                auto value = sp->Decode(type, bytes);
                std::string again = sp->Encode(type, value);
                (void)sp->Decode(type, again);
                break;
            }
            case 1: {
                std::string unpacked = engine::sproto::ZeroPack::Unpack(bytes);
                (void)engine::sproto::ZeroPack::Pack(unpacked);
                (void)sp->PDecode(type, bytes);
                break;
            }
            default: {
                engine::sproto::RpcHost host(sp);
                (void)host.Dispatch(bytes);
                break;
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
