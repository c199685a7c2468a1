/*
 * Reads app.json whole, parses it and copies its values into an AppManifest, checking each one
 * before it is taken. The first problem throws, so a caller gets a complete manifest or none.
 */
#include "AppManifest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace lumen::player {

AppManifest AppManifest::Load(const std::string& appDir) {
    std::string file = (std::filesystem::path(appDir) / "app.json").string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const std::exception& e) {
        throw std::runtime_error(file + " is not valid JSON: " + e.what());
    }
    // Throws every time, so the code after a failed check never runs and may rely on what was
    // checked.
    auto fail = [&](const std::string& what) { throw std::runtime_error(file + ": " + what); };
    if (!j.is_object()) fail("expected a JSON object");
    AppManifest m;
    if (!j.contains("productName") || !j["productName"].is_string() || j["productName"].get<std::string>().empty())
        fail("\"productName\" must be a non-empty text");
    m.productName = j["productName"].get<std::string>();
    // Testing contains first keeps an optional key optional: operator[] on this non-const object
    // would insert a null, which the type check would then refuse.
    if (j.contains("screen")) {
        const auto& s = j["screen"];
        if (!s.is_object() || !s.value("width", 0) || !s.value("height", 0))
            fail("\"screen\" must be {\"width\": W, \"height\": H}");
        m.screenWidth = s["width"].get<int>();
        m.screenHeight = s["height"].get<int>();
        // Missing and zero sizes were refused above, so this catches negative ones such as -720.
        if (m.screenWidth <= 0 || m.screenHeight <= 0) fail("the screen size must be positive");
    }
    if (j.contains("renderer")) {
        const auto& r = j["renderer"];
        if (!r.is_string() || (r != "gpu" && r != "cpu" && r != "auto"))
            fail("\"renderer\" must be \"gpu\", \"cpu\" or \"auto\"");
        m.renderer = r.get<std::string>();
    }
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        fail("\"scenes\" must list at least one scene file");
    for (const auto& s : j["scenes"]) {
        if (!s.is_string()) fail("every scene must be a file path");
        std::string path = s.get<std::string>();
        std::filesystem::path p(path);
        bool hostile = p.is_absolute();
        // Whole path components are compared, so "a..b.json" passes while "x/../y.json" is
        // refused, even though it would resolve inside the folder.
        for (const auto& part : p) hostile = hostile || part == "..";
        if (hostile) fail("scene path \"" + path + "\" must stay inside the application folder");
        m.scenes.push_back(path);
    }
    return m;
}

}  // namespace lumen::player
