// assets: the host's asset management: the packing configuration and the bundle-naming rule, and
// the asset manager that opens, counts and closes bundles and loads assets out of them.
//
// AssetConfig is the packing configuration: lines "key|mode" joined by line feeds, where a key is
// a first path segment ("sound") or the first two joined by "/" ("scene/map"), and the mode says
// how the folder is cut into bundles (1 whole folder, 2 one bundle per asset, 3 one per
// sub-folder). The packer and the asset manager name bundles with the same rule.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace lumen {

// A configuration text that breaks the line rules; the message names the line.
class AssetConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetConfig {
public:
    using Map = std::map<std::string, int32_t>;

    // Splits at line feeds and each line at "|": the key exactly as written, the mode as a
    // decimal 32-bit integer with blanks (and a carriage return) around it tolerated, anything
    // after a second "|" ignored. Empty lines are skipped. A line without "|", a mode that is not
    // a number or not 1..3, an empty key, a key of more than two segments or a key listed twice
    // throws AssetConfigError naming the line.
    static Map Parse(const std::string& text);

    // The bundle name of an asset path under `config` ("ui/login/panel.png" -> "ui_login.ab"),
    // or none when no key covers the path (or a mode 3 one-segment key meets a path without a
    // second segment).
    static std::optional<std::string> BundleNameFor(const Map& config, const std::string& path);
};

}  // namespace lumen
