// asset: builds a bundle file: the archive entries with the assets' bytes and the "bundle.json"
// list in front of them. The same additions give the same bytes.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class BundleWriter {
public:
    // An archive entry; an entry may carry several assets (an image is a texture and a sprite).
    void AddEntry(const std::string& entry, std::string bytes, bool compress = true);
    bool HasEntry(const std::string& entry) const;
    // `fields` are the type's own fields (a sprite's "texture", "rect", "pivot", "border").
    void AddAsset(std::string name, std::string type, std::string entry, nlohmann::json fields = nlohmann::json::object());
    size_t assetCount() const { return mAssets.size(); }
    nlohmann::json Index() const;
    void Write(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
        bool compress;
    };
    std::vector<Entry> mEntries;
    std::vector<nlohmann::json> mAssets;
};

}  // namespace engine
