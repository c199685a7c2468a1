#include "engine/asset/AssetLoaders.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/asset/AssetBundle.h"
#include "engine/asset/Material.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Resources.h"

namespace engine {

void RegisterAssetLoaders() {
    // Built-in images and fonts are the renderer's to load (it keeps its own texture kind).
    Resources::RegisterLoader(".mat", [](const std::string& file, const std::string& name) -> std::unique_ptr<Object> {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file);
        std::ostringstream ss;
        ss << in.rdbuf();
        return Material::FromJson(name, nlohmann::json::parse(ss.str()), file);
    });
    // Bundles register their scheme when the first one opens; doing it here as well makes the
    // scheme known before that (a reference then answers "not found" instead of no scheme).
    AssetResolvers::Register("bundle", AssetBundle::ResolveReference);
}

}  // namespace engine
