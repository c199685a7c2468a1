// core: built-in resources, read from "<app>/Resources/" and matched by path without extension:
// templates ("PreloadView" -> PreloadView.json), text assets ("Lua/x.lua" -> Lua/x.lua.txt).
// Modules with more asset kinds (textures, sounds) add a loader for their file extensions.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Resources {
public:
    using Loader = std::function<std::unique_ptr<Object>(const std::string& file, const std::string& name)>;

    // The resource at `path`, loaded once and kept; null (and one warning) when none matches.
    static Object* Load(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path));
    }
    static void RegisterLoader(const std::string& extension, Loader loader);
    // Forgets every loaded resource (scene teardown in tests, a new application folder).
    static void UnloadAll();
};

}  // namespace engine
