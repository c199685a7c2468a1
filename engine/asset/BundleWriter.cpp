/*
 * Collects archive entries and asset descriptions in memory, then writes them out in the order
 * they were added. An entry has to be added before an asset can name it.
 */
#include "engine/asset/BundleWriter.h"

#include <stdexcept>

#include "engine/asset/ZipWriter.h"

namespace engine {

void BundleWriter::AddEntry(const std::string& entry, std::string bytes, bool compress) {
    if (entry == "bundle.json") throw std::invalid_argument("BundleWriter: \"bundle.json\" is the index's own entry");
    if (entry.empty() || HasEntry(entry))
        throw std::invalid_argument("BundleWriter: entry \"" + entry + "\" is empty or taken");
    mEntries.push_back({entry, std::move(bytes), compress});
}

bool BundleWriter::HasEntry(const std::string& entry) const {
    for (const auto& e : mEntries)
        if (e.name == entry) return true;
    // The index's name counts as taken although it is never stored in mEntries, which is why
    // AddAsset tests for it separately.
    return entry == "bundle.json";
}

void BundleWriter::AddAsset(std::string name, std::string type, std::string entry, nlohmann::json fields) {
    if (entry == "bundle.json" || !HasEntry(entry))
        throw std::invalid_argument("BundleWriter: asset " + name + " names no entry " + entry);
    nlohmann::json a = fields.is_object() ? std::move(fields) : nlohmann::json::object();
    // Set after the caller's fields, so these three keys win over fields of the same name.
    a["name"] = std::move(name);
    a["type"] = std::move(type);
    a["entry"] = std::move(entry);
    mAssets.push_back(std::move(a));
}

nlohmann::json BundleWriter::Index() const { return {{"assets", mAssets}}; }

void BundleWriter::Write(const std::string& path) const {
    // The index goes first, so a reader finds the list without walking the archive.
    ZipWriter out;
    out.Add("bundle.json", Index().dump(1), true);
    for (const auto& e : mEntries) out.Add(e.name, e.bytes, e.compress);
    out.Write(path);
}

}  // namespace engine
