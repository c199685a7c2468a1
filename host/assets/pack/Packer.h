// pack: Packer, one build of a game's source tree (see PackError.h for the module). Everything is
// read and checked before the first file is written, so a bad source leaves the outputs as they
// were. Outputs depend on the sources alone: a rebuild of unchanged sources gives the same bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/assets/pack/PackSigner.h"

namespace lumen::pack {

struct PackOptions {
    std::string source;  // the game's source tree
    std::string out;     // the server folder
    std::string app;     // the application package (StreamingAssets/ is written)
    std::optional<std::string> baseUrl;
    std::FILE* progress = stderr;
    // Check templates' component types and fields against the type registry (its types must be
    // registered: lumen-pack registers every module's).
    bool checkTypes = false;  // the progress bar draws here when it is a terminal
    SignOptions sign;         // no keys: the update files go out unsigned
    // Server configuration keys over those of lumen-pack.json (--config KEY=VALUE): a value the
    // build's host knows only now, signed with the rest.
    std::map<std::string, std::string> config;
};

struct PackedFile {
    std::string name;
    std::string md5;
    uint64_t size = 0;
};

struct PackResult {
    std::vector<PackedFile> resources;  // version.txt, in its order
    std::vector<PackedFile> patches;    // pversion.txt
    size_t assetCount = 0;
    size_t scriptCount = 0;
    std::string baseUrl;
    bool isSigned = false;  // side files were written and the package trusts keys
};

class Packer {
public:
    // Throws PackError for a fault in the sources, std::runtime_error for a failed write.
    static PackResult Run(const PackOptions& options);

    // "file:///abs/dir/" with the characters URLs cannot carry percent-encoded.
    static std::string FileUrl(const std::string& dir);
};

}  // namespace lumen::pack
