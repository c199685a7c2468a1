/*
 * Holds one parsed keys file for the whole process. Enabled and Keys both go through Current, so
 * they answer from the same read, and Current reads again only when the path it builds differs
 * from the stored one.
 */
#include "host/util/PackageKeys.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "host/core/UtilLog.h"
#include "host/util/UpdateKeys.h"

namespace lumen {
namespace {

struct Package {
    std::string path;  // the keys file read; empty before the first read
    bool present = false;
    std::vector<engine::Ed25519::PublicKey> keys;
};

Package& Read() {
    static Package keys;
    return keys;
}

const Package& Current() {
    Package& package = Read();
    const std::string path = engine::Application::streamingAssetsPath() + "/" + UpdateKeys::FILE_NAME;
    // An absent file is remembered too, with the path set and present false, so a keys file added
    // later goes unseen until Forget or a change of path.
    if (package.path == path) return package;
    package = Package{path, false, {}};
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return package;
    package.present = true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // An empty file passes this test, because the streaming above marks text as failed and not
        // in; the check for no keys catches it.
        if (!in) throw std::invalid_argument("cannot be read");
        package.keys = UpdateKeys::ParsePublic(text.str());
        if (package.keys.empty()) throw std::invalid_argument("holds no key");
    } catch (const std::exception& e) {
        // Fails closed: a package that meant to sign its updates takes none unsigned.
        Util::LogError("The package's " + UpdateKeys::FILE_NAME + " " + e.what() + ": every update is refused");
        package.keys.clear();
    }
    return package;
}

}  // namespace

bool PackageKeys::Enabled() { return Current().present; }

const std::vector<engine::Ed25519::PublicKey>& PackageKeys::Keys() { return Current().keys; }

// No built path is empty, so the cleared path forces a read on the next call. References handed
// out by Keys refer to this same object and change with it.
void PackageKeys::Forget() { Read() = Package{}; }

}  // namespace lumen
