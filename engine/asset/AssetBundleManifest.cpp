/*
 * Turns a map of direct bundle references into two lists per bundle, direct and complete, and
 * answers lookups from them. SetDirectDependencies computes both lists at once, so the getters
 * only find an entry and hand out a reference. ToJson writes both lists and FromJson reads them
 * back as they stand, without deriving the complete list again. Setting new dependencies drops the
 * old entries, which ends the life of references handed out before.
 */
#include "engine/asset/AssetBundleManifest.h"

#include <deque>
#include <stdexcept>

namespace engine {
namespace {
// Shared empty answer for unknown bundles; it needs static lifetime because the getters return
// references.
const std::vector<std::string> NONE;

std::vector<std::string> Strings(const nlohmann::json& j, const std::string& what) {
    if (!j.is_array()) throw std::runtime_error(what + " must be a list of bundle names");
    std::vector<std::string> out;
    for (const auto& e : j) {
        if (!e.is_string()) throw std::runtime_error(what + " must be a list of bundle names");
        out.push_back(e.get<std::string>());
    }
    return out;
}
}  // namespace

AssetBundleManifest::AssetBundleManifest(std::string name) : Object(std::move(name)) {}

void AssetBundleManifest::SetDirectDependencies(const std::map<std::string, std::set<std::string>>& direct) {
    mBundles.clear();
    for (const auto& [bundle, deps] : direct) {
        Lists lists;
        for (const auto& d : deps)
            if (d != bundle) lists.direct.push_back(d);
        // Breadth first: what the bundle names itself, then what those name, each level sorted
        // (the sets are), so the order is stable from build to build.
        std::set<std::string> seen{bundle};
        // The direct names are marked as seen before the walk, and so is the bundle itself, so
        // repeats and cycles end. With a: {b, c}, b: {a, d}, c: {d}, the list for a becomes b, c,
        // d.
        std::deque<std::string> queue(lists.direct.begin(), lists.direct.end());
        for (const auto& d : lists.direct) seen.insert(d);
        while (!queue.empty()) {
            std::string next = queue.front();
            queue.pop_front();
            lists.all.push_back(next);
            auto it = direct.find(next);
            // A name without its own entry stays in the list as a leaf.
            if (it == direct.end()) continue;
            for (const auto& d : it->second)
                if (seen.insert(d).second) queue.push_back(d);
        }
        mBundles[bundle] = std::move(lists);
    }
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [name, lists] : mBundles) out.push_back(name);
    return out;
}

const std::vector<std::string>& AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    auto it = mBundles.find(bundle);
    return it == mBundles.end() ? NONE : it->second.all;
}

const std::vector<std::string>& AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = mBundles.find(bundle);
    return it == mBundles.end() ? NONE : it->second.direct;
}

nlohmann::json AssetBundleManifest::ToJson() const {
    // Starting from an object keeps an empty manifest as {"bundles": {}}, which FromJson accepts;
    // a null would be refused.
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& [name, lists] : mBundles) bundles[name] = {{"direct", lists.direct}, {"all", lists.all}};
    return {{"bundles", bundles}};
}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_object())
        throw std::runtime_error(source + ": a manifest needs an object \"bundles\"");
    auto m = std::make_unique<AssetBundleManifest>();
    try {
        for (const auto& [name, entry] : j["bundles"].items()) {
            if (!entry.is_object()) throw std::runtime_error("bundle " + name + " must be an object");
            Lists lists;
            // Either list may be absent and then stays empty.
            if (entry.contains("direct")) lists.direct = Strings(entry["direct"], name + ".direct");
            if (entry.contains("all")) lists.all = Strings(entry["all"], name + ".all");
            m->mBundles[name] = std::move(lists);
        }
    } catch (const std::runtime_error& e) {
        // Puts the document's name in front, as in "m.json: a.ab.all must be a list of bundle
        // names".
        throw std::runtime_error(source + ": " + e.what());
    }
    return m;
}

}  // namespace engine
