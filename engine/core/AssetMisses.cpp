#include "engine/core/AssetMisses.h"

namespace engine {

namespace {
// Loads run on the main thread only.
std::string& Last() {
    static std::string last;
    return last;
}
}  // namespace

void AssetMisses::Note(const std::string& what) { Last() = what.substr(0, 300); }

std::string AssetMisses::Hint() { return Last().empty() ? "" : "; the last asset load that found nothing: " + Last(); }

void AssetMisses::Reset() { Last().clear(); }

}  // namespace engine
