/*
 * Scans Lua source character by character for require calls with a literal argument and reports
 * the names that lead nowhere. Find is a small lexer that steps over comments and strings while it
 * counts lines; Check turns each name it returns into a script path and compares it with the
 * tree's scripts and the built-in roots. Nothing is executed, and problems are appended to the
 * caller's list.
 */
#include "host/assets/pack/ScriptRequires.h"

#include <algorithm>
#include <cctype>

#include "host/assets/pack/TemplateCheck.h"

namespace lumen::pack {

namespace {

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The level of a long bracket starting at `i` ("[[" 0, "[==[" 2), or -1.
int LongBracket(const std::string& s, size_t i) {
    if (i >= s.size() || s[i] != '[') return -1;
    size_t j = i + 1;
    while (j < s.size() && s[j] == '=') ++j;
    // The level is the number of "=" between the brackets: for "[==[" at 0, j stops at 3 and 3 - 0
    // - 1 gives 2. A plain index such as t[1] gives -1.
    return j < s.size() && s[j] == '[' ? static_cast<int>(j - i - 1) : -1;
}

// Skips a long bracket body from `i` (at its "["); counts lines.
size_t SkipLong(const std::string& s, size_t i, int level, int& line) {
    // The closing bracket must carry the same number of "=", so level 2 looks for "]==]" and
    // passes over "]]" inside the text. An unclosed bracket runs to the end of the source.
    std::string close = "]";  // appended: GCC 12 misreads `"]" + std::string` as an overlapping copy
    close.append(static_cast<size_t>(level), '=').append("]");
    size_t end = s.find(close, i);
    size_t stop = end == std::string::npos ? s.size() : end + close.size();
    line += static_cast<int>(std::count(s.begin() + i, s.begin() + stop, '\n'));
    return stop;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<std::pair<std::string, int>> ScriptRequires::Find(const std::string& s) {
    std::vector<std::pair<std::string, int>> found;
    int line = 1;
    size_t i = 0;
    char last = 0;  // the last character outside comments and spaces, to tell obj.require
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        // "--" followed by a long bracket is a block comment; otherwise the comment runs to the
        // line end, and the newline is left for the branch above to count.
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            int level = LongBracket(s, i + 2);
            if (level >= 0) {
                i = SkipLong(s, i + 2, level, line);
            } else {
                while (i < s.size() && s[i] != '\n') ++i;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c && s[i] != '\n'; ++i)
                if (s[i] == '\\') ++i;
            ++i;
            last = c;
            continue;
        }
        if (int level = LongBracket(s, i); level >= 0) {
            i = SkipLong(s, i, level, line);
            last = ']';
            continue;
        }
        // The whole identifier is taken before comparing, so "myrequire" and "require2" do not
        // match. Any identifier sets last to 'a', which means the next word is not seen as a
        // member.
        if (IdentChar(c)) {
            size_t start = i;
            while (i < s.size() && IdentChar(s[i])) ++i;
            bool member = last == '.' || last == ':';
            last = 'a';
            if (member || s.compare(start, i - start, "require") != 0) continue;
            size_t j = i;
            auto skipSpace = [&] {
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
            };
            skipSpace();
            bool paren = j < s.size() && s[j] == '(';
            if (paren) {
                ++j;
                skipSpace();
            }
            // Looking ahead moves j only. The main loop goes on from i, just after the word, and
            // steps over the argument itself as an ordinary string.
            if (j >= s.size() || (s[j] != '"' && s[j] != '\'')) continue;
            char quote = s[j];
            size_t nameStart = j + 1;
            size_t nameEnd = s.find(quote, nameStart);
            if (nameEnd == std::string::npos) continue;
            std::string name = s.substr(nameStart, nameEnd - nameStart);
            // Only a whole literal argument: require("a" .. b) names no module by itself.
            j = nameEnd + 1;
            skipSpace();
            if (paren && (j >= s.size() || s[j] != ')')) continue;
            if (!paren && j < s.size() && s[j] == '.') continue;
            // A name with an escape is left unjudged, because its text here is not the value Lua
            // would see.
            if (name.find('\\') == std::string::npos && !name.empty()) found.emplace_back(name, line);
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) last = c;
        ++i;
    }
    return found;
}

bool ScriptRequires::BuiltIn(const std::string& module) {
    // The libraries the host opens (Lua's own, LuaJIT's, LPeg, cjson, sproto, LuaSocket's).
    static const char* const ROOTS[] = {"string",    "table",   "math",         "io",     "os",    "debug",
                                        "coroutine", "package", "bit",          "jit",    "ffi",   "lpeg",
                                        "cjson",     "sproto",  "sprotoparser", "socket", "ltn12", "mime"};
    // Only the part before the first dot counts, so "socket.http" is judged by "socket"; a name
    // without a dot is taken whole.
    std::string root = module.substr(0, module.find('.'));
    for (const char* r : ROOTS)
        if (root == r) return true;
    return false;
}

void ScriptRequires::Check(const std::string& display, const std::string& bytes, const std::set<std::string>& scripts,
                           std::vector<std::string>& out) {
    std::set<std::string> lower;
    for (const auto& s : scripts) lower.insert(Lower(s));
    for (const auto& [name, line] : Find(bytes)) {
        // Dots become folders: "View.Helo" is looked up as "View/Helo". A name written with
        // slashes passes through unchanged.
        std::string file = name;
        std::replace(file.begin(), file.end(), '.', '/');
        // Script bundles match names without letter case, as the player does.
        if (lower.count(Lower(file)) || BuiltIn(name)) continue;
        // The scripts are put back into dotted form so that a suggestion reads the way a require
        // is written.
        std::vector<std::string> modules;
        for (const auto& s : scripts) {
            std::string m = s;
            std::replace(m.begin(), m.end(), '/', '.');
            modules.push_back(m);
        }
        out.push_back(display + ":" + std::to_string(line) + ": require \"" + name + "\": there is no script Lua/" + file +
                      ".lua and no built-in module of that name" + TemplateCheck::Suggest(name, modules));
    }
}

}  // namespace lumen::pack
