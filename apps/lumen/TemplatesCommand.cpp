#include "TemplatesCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "PageOutput.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaClassInfo.h"
#include "engine/lua/LuaState.h"
#include "host/shell/Modules.h"

namespace lumen::player {

namespace {

// A number as a template writes it: the shortest text that reads back as the same value. Fields
// hold floats, so a value a float holds exactly is written at a float's precision (0.4, not
// 0.4000000059604645); whole values keep a ".0" to read as the floats they are.
std::string NumberText(double d) {
    char buf[64];
    auto f = static_cast<float>(d);
    auto end = std::isfinite(d) && static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f).ptr
                                                               : std::to_chars(buf, buf + sizeof buf, d).ptr;
    std::string text(buf, end);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

std::string JsonText(const nlohmann::json& v) {
    if (v.is_number_float()) return NumberText(v.get<double>());
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + JsonText(v[i]);
        return out + "]";
    }
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            out += (first ? "" : ",") + nlohmann::json(key).dump() + ":" + JsonText(value);
            first = false;
        }
        return out + "}";
    }
    return v.dump();
}

// The names scripts give an enumeration's values, by value.
using EnumNames = std::map<long long, std::string>;

// A default as a template would write it, with an enumeration value's name; long values are
// shortened to keep the table readable.
std::string DefaultText(const nlohmann::json& v, const EnumNames* names) {
    if (v.is_null()) return "none";
    std::string text = JsonText(v);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    out = "`" + out + "`";
    if (names && v.is_number_integer()) {
        auto it = names->find(v.get<long long>());
        if (it != names->end()) out += " (" + it->second + ")";
    }
    return out;
}

// The line the script binding gives the property a field sets, for a field whose component has
// not described it: the same name, or the name without "m_" (m_HCount, hCount), letter case aside.
const char* ScriptDoc(const engine::lua::LuaClassInfo* cls, const std::string& field) {
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    const std::string bare = field.rfind("m_", 0) == 0 ? field.substr(2) : field;
    for (const engine::lua::LuaClassInfo* c = cls; c; c = c->base)
        for (const auto& m : c->members)
            if (m.kind == engine::lua::LuaMember::Kind::Property && *m.doc && (m.name == field || same(m.name, bare)))
                return m.doc;
    return "";
}

// "Transition (int): 0 None, 1 ColorTint" for an enumeration the scripts know by name.
std::string TypeText(const engine::FieldInfo& f, const EnumNames* names) {
    std::string text = f.type.empty() ? "?" : f.type;
    if (!names || names->empty()) return text;
    text += ":";
    bool first = true;
    for (const auto& [value, name] : *names) {
        text += (first ? " " : ", ") + std::to_string(value) + " " + name;
        first = false;
    }
    return text;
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
    // An enumeration's names are those the scripts use, from the bindings.
    engine::lua::LuaState state;
    state.BindAll();
    auto enumNames = [&state](std::type_index type) -> std::optional<EnumNames> {
        if (type == typeid(void)) return std::nullopt;
        const engine::lua::LuaClassInfo* cls = state.binder().Find(type);
        if (!cls || cls->kind != engine::lua::LuaClassInfo::Kind::Enum) return std::nullopt;
        EnumNames names;
        for (const auto& [name, value] : cls->enumValues) names.emplace(std::llround(value), name);
        return names;
    };
    std::ostringstream md;
    md << "# Template reference\n\n"
          "Made by `lumen templates` from the type registry; a test checks that this file matches it.\n"
          "Every component type that a template (`.prefab` under `Assets/`) or a scene may name, with the\n"
          "fields its `\"fields\"` object may set, their value types, the value a fresh component has and\n"
          "what they mean (the line its descriptor gives, which scripts see too, or else the line of the\n"
          "script property the field sets). Vectors and rectangles are lists of numbers (`[x, y]`, `[x,\n"
          "y, width, height]`), colours are `\"#RRGGBB\"`, `\"#RRGGBBAA\"` or four numbers, enumerations\n"
          "their numbers (the table names each value as scripts name it), and a reference is `{\"ref\":\n"
          "\"child/path\"}` inside the template or `{\"asset\": \"path:dir/file.png#Sprite\"}`.\n"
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
        const engine::lua::LuaClassInfo* scripted = state.binder().Find(info->type);
        md << "| Field | Type | Default | Meaning |\n|---|---|---|---|\n";
        for (const auto& f : info->fields) {
            auto it = defaults.find(f.name);
            std::optional<EnumNames> names = enumNames(f.enumType);
            const EnumNames* known = names ? &*names : nullptr;
            md << "| `" << f.name << "` | " << CellText(TypeText(f, known)) << " | "
               << (it == defaults.end() ? "none" : DefaultText(*it, known)) << " | "
               << CellText(*f.doc ? f.doc : ScriptDoc(scripted, f.name)) << " |\n";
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
    return PrintOrCheckPage(text, check, "type registry", "lumen templates");
}

}  // namespace lumen::player
