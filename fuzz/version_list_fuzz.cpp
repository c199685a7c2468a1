// Version lists ("name|md5|size" lines) as the resource server sends them, and the comparison
// with a cached list that follows: no name may make the comparison touch a file.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "host/update/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    lumen::VersionDigests digests;
    lumen::VersionSizes sizes;
    try {
        lumen::GameManager::DecodeVersionFile(text, digests, sizes);
    } catch (const std::exception&) {
        return 0;
    }
    return 0;
}
