#include "TemplatesCommand.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "host/shell/Modules.h"

namespace lumen::player {

namespace {

// A default as a template would write it; long values are shortened to keep the table readable.
std::string DefaultText(const nlohmann::json& v) {
    if (v.is_null()) return "none";
    std::string text = v.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return "`" + out + "`";
}

// A pipe inside a Markdown table cell ends the cell.
std::string CellText(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// The fields of a fresh component of `type`, as a template captures them. The object is built
// asleep, so no component wakes up and starts work (a manager, a pipeline).
nlohmann::json Defaults(const engine::TypeInfo& info) {
    nlohmann::json tree = {
        {"name", "Probe"}, {"active", false}, {"components", nlohmann::json::array({{{"type", info.name}}})}};
    try {
        engine::GameObject* go = engine::Template::BuildTree(tree, nullptr, "probe", "");
        nlohmann::json captured = engine::Template::Capture(go);
        engine::DestroyImmediate(go);
        for (const auto& c : captured["components"])
            if (c.value("type", "") == info.name) return c.value("fields", nlohmann::json::object());
    } catch (const std::exception&) {
    }
    return nlohmann::json::object();
}

}  // namespace

std::string TemplatesCommand::Markdown() {
    engine::Runtime runtime;
    std::ostringstream md;
    md << "# Template reference\n\n"
          "Made by `lumen templates` from the type registry; a test checks that this file matches it.\n"
          "Every component type that a template (`.prefab` under `Assets/`) or a scene may name, with\n"
          "the fields its `\"fields\"` object may set, their value types, the value a fresh component\n"
          "has and what they mean (the line its descriptor gives, which scripts see too). Vectors and\n"
          "rectangles are lists of numbers (`[x, y]`, `[x, y, width, height]`), colours are `\"#RRGGBB\"`,\n"
          "`\"#RRGGBBAA\"` or four numbers, enumerations their numbers, and a reference is\n"
          "`{\"ref\": \"child/path\"}` inside the template or `{\"asset\": \"path:dir/file.png#Sprite\"}`.\n"
          "See the guide (guide.md) for the format as a whole.\n";
    for (const std::string& name : engine::TypeRegistry::Names()) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
        if (!info) continue;
        md << "\n## " << name << "\n\n";
        if (*info->doc) md << info->doc << "\n\n";
        if (info->isTransform) md << "A transform: it replaces the object's plain transform.\n\n";
        if (info->fields.empty()) {
            md << "No fields.\n";
            continue;
        }
        nlohmann::json defaults = Defaults(*info);
        md << "| Field | Type | Default | Meaning |\n|---|---|---|---|\n";
        for (const auto& f : info->fields) {
            auto it = defaults.find(f.name);
            md << "| `" << f.name << "` | " << (f.type.empty() ? "?" : f.type) << " | "
               << (it == defaults.end() ? "none" : DefaultText(*it)) << " | " << CellText(f.doc) << " |\n";
        }
    }
    return md.str();
}

int TemplatesCommand::Run(int argc, char** argv) {
    std::string check;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check" && i + 1 < argc) {
            check = argv[++i];
        } else {
            std::fprintf(stderr, "lumen: unknown option '%s'\nusage: lumen templates [--check FILE]\n", a.c_str());
            return 2;
        }
    }
    engine::Debug::SetStdoutEnabled(false);
    RegisterAllModules();
    std::string text = Markdown();
    if (check.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ifstream in(check, std::ios::binary);
    std::ostringstream have;
    have << in.rdbuf();
    if (in && have.str() == text) return 0;
    std::fprintf(stderr, "lumen: %s does not match the type registry; write it again with: lumen templates > %s\n",
                 check.c_str(), check.c_str());
    return 1;
}

}  // namespace lumen::player
