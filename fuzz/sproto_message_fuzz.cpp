// sproto messages from the wire: zero-packed packets dispatched by an RPC host, and bodies of
// every kind of field decoded, encoded again and decoded to the same bytes' meaning.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/sproto/RpcHost.h"
#include "engine/sproto/Sproto.h"
#include "engine/sproto/ZeroPack.h"

namespace {

using engine::sproto::Sproto;

// The codec's unit tests' schema (LUMEN_SPROTO_SCHEMA is its path): the seeds are its messages.
std::string SchemaText() {
    std::ifstream in(LUMEN_SPROTO_SCHEMA, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) {
        std::fprintf(stderr, "cannot read the schema %s\n", LUMEN_SPROTO_SCHEMA);
        std::abort();
    }
    return text.str();
}

const std::shared_ptr<const Sproto>& Schema() {
    static const auto sp = Sproto::Parse(SchemaText());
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
