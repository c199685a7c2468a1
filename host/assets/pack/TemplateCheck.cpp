/*
 * Checks a JSON template object by object and reports faults with the line of the key they belong
 * to. TemplateCheck::Run parses the text and gives the tree to a Checker, which first ties values
 * to lines and then walks the objects, their components and their fields. When types are checked,
 * a field's value is judged by loading it with the engine's own codec; references are looked up in
 * the same tree and in the set of asset paths. Suggest adds the nearest known name and also serves
 * other checks.
 */
#include "host/assets/pack/TemplateCheck.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace lumen::pack {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order the file has them, to find their lines

// Levenshtein distance, for "did you mean" on a misspelt name.
size_t Distance(const std::string& a, const std::string& b) {
    // One row of the edit table is enough: after round i, row[j] is the distance between the first
    // i characters of a and the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diag keeps the previous row's value at j - 1, which is overwritten before it is needed.
        // Letters that differ only in case cost nothing, so "image" and "Image" are 0 apart.
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diag + (std::tolower(a[i - 1]) == std::tolower(b[j - 1]) ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// The line of every object key, in the order the text has them.
std::vector<int> KeyLines(const std::string& text) {
    // A quoted text followed by a colon, with or without space between, is a key; other strings
    // are values. The scan relies on well-formed JSON, which Run makes sure of by parsing first.
    std::vector<int> lines;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (c != '"') continue;
        // The line is noted at the opening quote, because the colon may stand on a later one.
        int at = line;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string.
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '\n')
                ++line;
        }
        size_t j = i + 1;
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) {
            if (text[j] == '\n') ++line;
            ++j;
        }
        if (j < text.size() && text[j] == ':') lines.push_back(at);
        // The loop's own increment then lands on j, so a quote standing there is still seen as the
        // start of the next string.
        i = j - 1;
    }
    return lines;
}

// Holds the state for checking one template. It keeps references to the caller's text name, asset
// set and problem list, so it must not outlive them. The line map is keyed by the addresses of
// JSON values, which holds only while the tree is neither changed nor copied.
class Checker {
public:
    Checker(const std::string& display, const std::string& text, const std::set<std::string>& assets,
            std::vector<std::string>& out)
        : mDisplay(display), mAssets(assets), mOut(out), mKeyLines(KeyLines(text)) {}

    // The order matters: lines must be known before Node reports anything, and mRoot must be set
    // before a reference is looked up.
    void Run(const Json& root, bool checkTypes) {
        size_t next = 0;
        Number(root, next);
        mRoot = &root;
        Node(root, "", checkTypes);
    }

private:
    // Numbers every key's value with the line of its key (a walk in document order).
    void Number(const Json& j, size_t& next) {
        // The nth key met in the walk gets the nth line found by KeyLines. A key is numbered
        // before its value is entered, as in the text: {"a": {"b": 1}, "c": 2} gives a, b, c. This
        // works because ordered_json keeps the keys in file order.
        if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                if (next < mKeyLines.size()) mLines[&value] = mKeyLines[next];
                ++next;
                Number(value, next);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) Number(v, next);
        }
    }

    std::string At(const Json* value) const {
        // The root and the items of a list have no key and so no entry; their messages carry the
        // display name alone.
        auto it = mLines.find(value);
        std::string at = mDisplay;  // appended: GCC 12 misreads `":" + std::string` as an overlapping copy
        if (it != mLines.end()) at.append(":").append(std::to_string(it->second));
        return at.append(": ");
    }

    void Node(const Json& node, const std::string& path, bool checkTypes) {
        if (!node.is_object()) {
            mOut.push_back(mDisplay + ": " + (path.empty() ? "the root" : path) + " is not a JSON object");
            return;
        }
        // The fallback name serves only to build the path shown in messages, such as
        // "Panel/GameObject".
        std::string name =
            node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
        std::string here = path.empty() ? name : path + "/" + name;
        if (auto comps = node.find("components"); comps != node.end()) {
            if (!comps->is_array()) {
                mOut.push_back(At(&*comps) + here + ": \"components\" must be a list");
            } else {
                for (const auto& entry : *comps) Component(entry, here, checkTypes);
            }
        }
        if (auto children = node.find("children"); children != node.end()) {
            if (!children->is_array()) {
                mOut.push_back(At(&*children) + here + ": \"children\" must be a list");
                return;
            }
            for (const auto& child : *children) Node(child, here, checkTypes);
        }
    }

    void Component(const Json& entry, const std::string& here, bool checkTypes) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            mOut.push_back(mDisplay + ": " + here + ": a component entry needs a \"type\" text");
            return;
        }
        const Json& typeValue = entry["type"];
        std::string type = typeValue.get<std::string>();
        // info stays null when types are not checked. The shape of the entry and its references
        // are still checked then, but not the field names or value types.
        const engine::TypeInfo* info = checkTypes ? engine::TypeRegistry::Find(type) : nullptr;
        if (checkTypes && !info) {
            mOut.push_back(At(&typeValue) + here + ": unknown component type \"" + type + "\"" +
                           TemplateCheck::Suggest(type, engine::TypeRegistry::Names()));
            return;
        }
        auto fields = entry.find("fields");
        // A component with no fields, or with null for them, is accepted.
        if (fields == entry.end() || fields->is_null()) return;
        if (!fields->is_object()) {
            mOut.push_back(At(&*fields) + here + ": \"fields\" of " + type + " must be an object");
            return;
        }
        std::vector<std::string> known;
        if (info)
            for (const auto& f : info->fields) known.push_back(f.name);
        for (const auto& [key, value] : fields->items()) {
            const engine::FieldInfo* field = nullptr;
            if (info)
                for (const auto& f : info->fields)
                    if (f.name == key) field = &f;
            if (info && !field) {
                mOut.push_back(At(&value) + here + ": " + type + " has no field \"" + key + "\"" +
                               TemplateCheck::Suggest(key, known));
                continue;
            }
            // Without a known field type, only a "ref" or "asset" inside the value can be judged.
            std::string why = field ? Value(field->type, value) : References(value);
            if (!why.empty())
                mOut.push_back(At(&value) + here + ": " + type + " \"" + key + "\"" +
                               (field ? " takes " + field->type : std::string()) + ": " + why);
        }
    }

    // Why the field's reader would refuse the value, or "".
    std::string Value(const std::string& type, const Json& value) {
        // "list of " is 8 characters, so "list of int" checks each item as "int", and a list of
        // lists unwraps one level at a time. The first bad item is the one reported.
        if (type.rfind("list of ", 0) == 0) {
            if (!value.is_array()) return "expected a list, found " + Shown(value);
            for (const auto& item : value)
                if (std::string why = Value(type.substr(8), item); !why.empty()) return why;
            return {};
        }
        if (type.rfind("reference to ", 0) == 0) return References(value);
        // The codecs are given plain nlohmann::json while the tree is ordered_json, so the value
        // is converted by way of its text.
        nlohmann::json plain = nlohmann::json::parse(value.dump());
        engine::LoadContext ctx(mDisplay);
        // The loaded values are thrown away; what counts is whether the codec throws. A type name
        // that matches no branch is accepted as it is.
        try {
            if (type == "bool") {
                bool b;
                engine::FieldCodec<bool>::Load(b, plain, ctx);
            } else if (type == "int" || type.ends_with(" (int)")) {
                int32_t n;
                engine::FieldCodec<int32_t>::Load(n, plain, ctx);
            } else if (type == "float") {
                float f;
                engine::FieldCodec<float>::Load(f, plain, ctx);
            } else if (type == "string") {
                std::string s;
                engine::FieldCodec<std::string>::Load(s, plain, ctx);
            } else if (type == "Vector2") {
                engine::Vector2 v;
                engine::FieldCodec<engine::Vector2>::Load(v, plain, ctx);
            } else if (type == "Vector3") {
                engine::Vector3 v;
                engine::FieldCodec<engine::Vector3>::Load(v, plain, ctx);
            } else if (type == "Quaternion") {
                engine::Quaternion q;
                engine::FieldCodec<engine::Quaternion>::Load(q, plain, ctx);
            } else if (type == "Color") {
                engine::Color c;
                engine::FieldCodec<engine::Color>::Load(c, plain, ctx);
            } else if (type == "Rect") {
                engine::Rect r;
                engine::FieldCodec<engine::Rect>::Load(r, plain, ctx);
            }
        } catch (const std::exception& e) {
            std::string why = e.what();
            // "12" for a number: the quotes are the slip.
            if (value.is_string() && (type == "int" || type == "float" || type.ends_with(" (int)"))) {
                std::string s = value.get<std::string>();
                char* end = nullptr;
                std::strtod(s.c_str(), &end);
                // The hint needs the whole text to be a number: "12" gets it, "12px" does not,
                // because strtod stops before the end.
                if (!s.empty() && end && *end == 0) why += " (did you mean " + s + " without the quotes?)";
            }
            return why;
        }
        return {};
    }

    // {"ref": path} must name an object of this template, {"asset": "path:x"} a file of Assets/.
    std::string References(const Json& value) {
        // A value that is not an object refers to nothing and raises no problem here.
        if (!value.is_object()) return {};
        if (auto ref = value.find("ref"); ref != value.end() && ref->is_string()) {
            std::string path = ref->get<std::string>();
            if (!Find(*mRoot, path)) {
                std::vector<std::string> paths;
                Paths(*mRoot, "", paths);
                return "reference \"" + path + "\" names no object of the template" + TemplateCheck::Suggest(path, paths);
            }
        }
        if (auto asset = value.find("asset"); asset != value.end() && asset->is_string()) {
            std::string key = asset->get<std::string>();
            if (key.rfind("path:", 0) == 0) {
                // Takes the text between "path:" and the last "#". In "path:ui/a.png#b" the "#" is
                // at 13, and 13 - 5 leaves the 8 characters "ui/a.png"; without a "#" the rest is
                // taken whole.
                std::string file = key.substr(
                    5, key.rfind('#') == std::string::npos || key.rfind('#') < 5 ? std::string::npos : key.rfind('#') - 5);
                if (!mAssets.count(file)) {
                    std::vector<std::string> files(mAssets.begin(), mAssets.end());
                    return "references \"" + key + "\", but Assets/" + file + " does not exist" +
                           TemplateCheck::Suggest(file, files);
                }
            }
        }
        return {};
    }

    // The object a reference path names from the root ("" and "." the root itself; "#N" a child by index).
    static bool Find(const Json& root, const std::string& path) {
        if (path.empty() || path == ".") return true;
        const Json* cur = &root;
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Empty parts are stepped over, so "/Panel//Title" leads to the same object as
            // "Panel/Title".
            if (!part.empty()) {
                auto children = cur->find("children");
                if (children == cur->end() || !children->is_array()) return false;
                const Json* found = nullptr;
                // The index counts from 0, so "#1" is the second child. Text that is not a number
                // makes stoul throw, and an index past the end leaves found null; both mean there
                // is no such object.
                if (part[0] == '#') {
                    size_t index = 0;
                    try {
                        index = std::stoul(part.substr(1));
                    } catch (const std::exception&) {
                        return false;
                    }
                    if (index < children->size()) found = &(*children)[index];
                } else {
                    // The first child with the name is taken, and the search does not come back
                    // for a later one of the same name if the rest of the path fails.
                    for (const auto& c : *children)
                        if (c.is_object() && c.contains("name") && c["name"] == part) {
                            found = &c;
                            break;
                        }
                }
                if (!found || !found->is_object()) return false;
                cur = found;
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return true;
    }

    // Lists the paths that can be suggested, parents before their children. An unnamed child is
    // left out together with all below it.
    static void Paths(const Json& node, const std::string& prefix, std::vector<std::string>& out) {
        auto children = node.find("children");
        if (children == node.end() || !children->is_array()) return;
        for (const auto& c : *children) {
            if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) continue;
            std::string path = prefix.empty() ? c["name"].get<std::string>() : prefix + "/" + c["name"].get<std::string>();
            out.push_back(path);
            // From 2000 paths on, the walk goes no deeper, which limits the work on a large
            // template; the remaining siblings are still added.
            if (out.size() < 2000) Paths(c, path, out);
        }
    }

    static std::string Shown(const Json& value) {
        // Cut to 40 bytes so that a large value does not swamp the message.
        std::string s = value.dump();
        return s.size() > 40 ? s.substr(0, 40) + "..." : s;
    }

    const std::string& mDisplay;
    const std::set<std::string>& mAssets;
    std::vector<std::string>& mOut;
    std::vector<int> mKeyLines;
    std::map<const Json*, int> mLines;
    const Json* mRoot = nullptr;
};

}  // namespace

std::string TemplateCheck::Suggest(const std::string& wrong, const std::vector<std::string>& names) {
    std::string best;
    size_t bestDistance = 3;  // farther than two edits is no longer a slip
    for (const auto& n : names) {
        size_t d = Distance(wrong, n);
        // The strict comparison keeps the first of several equally near names, so the order of
        // names decides a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

void TemplateCheck::Run(const std::string& display, const std::string& text, bool checkTypes,
                        const std::set<std::string>& assetPaths, std::vector<std::string>& out) {
    Json tree;
    try {
        // Text that does not parse yields this one problem and no further checks, since the walk
        // and the line count both need a valid tree.
        tree = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        out.push_back(display + ": is not valid JSON: " + e.what());
        return;
    }
    // The Checker lasts for this statement only, while tree and the arguments it refers to live on
    // past it.
    Checker(display, text, assetPaths, out).Run(tree, checkTypes);
}

}  // namespace lumen::pack
