// core: the latest asset load that found nothing, so that the error a missing asset causes
// later (an Instantiate of nothing) can name the asset instead of only saying "null".
#pragma once
#include <string>

namespace engine {

class AssetMisses {
public:
    // Records a load that found nothing: what was asked for and why it was not found.
    static void Note(const std::string& what);
    // "; the last asset load that found nothing: ..." or "" when every load found its asset.
    static std::string Hint();
    static void Reset();
};

}  // namespace engine
