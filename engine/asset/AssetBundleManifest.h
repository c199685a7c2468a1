// asset: the manifest of a bundle build: every bundle with its direct dependencies and all of
// its dependencies (direct and indirect, breadth first, each level in name order).
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class AssetBundleManifest : public Object {
public:
    explicit AssetBundleManifest(std::string name = "AssetBundleManifest");

    // Replaces the content: `direct` maps every bundle to the bundles its assets reference
    // (a bundle's reference to itself is dropped); the complete lists are derived from it.
    void SetDirectDependencies(const std::map<std::string, std::set<std::string>>& direct);

    // In name order.
    std::vector<std::string> GetAllAssetBundles() const;
    // Empty for a bundle the manifest does not list.
    const std::vector<std::string>& GetAllDependencies(const std::string& bundle) const;
    const std::vector<std::string>& GetDirectDependencies(const std::string& bundle) const;

    // {"bundles": {"a.ab": {"direct": [...], "all": [...]}, ...}}
    nlohmann::json ToJson() const;
    // Throws std::runtime_error naming `source` on a malformed document.
    static std::unique_ptr<AssetBundleManifest> FromJson(const nlohmann::json& j, const std::string& source);

private:
    struct Lists {
        std::vector<std::string> direct;
        std::vector<std::string> all;
    };
    std::map<std::string, Lists> mBundles;
};

}  // namespace engine
