// util: the update keys a game's package lists in StreamingAssets/UpdateKeys.txt (UpdateKeys),
// read from the packaged-files location on first use and again when that location changes. A
// package with the file demands signed updates and runs only the scripts their lists vouch for;
// one without it keeps the unsigned behaviour exactly.
#pragma once
#include <vector>

#include "engine/core/Ed25519.h"

namespace lumen {

class PackageKeys {
public:
    PackageKeys() = delete;

    // Whether the package lists update keys. A keys file that cannot be read or holds no key
    // still counts (with one error line and no key): it refuses every update.
    static bool Enabled();
    static const std::vector<engine::Ed25519::PublicKey>& Keys();
    // Reads the package's keys again on next use (a test that writes another keys file).
    static void Forget();
};

}  // namespace lumen
