/*
 * Keeps one process-wide map of text settings behind a mutex. The Set and Add overloads turn their
 * input into a key and a text and end in Put, while the getters go through TryGet and the typed
 * ones parse the text anew on each call. The original type is therefore not remembered, and a
 * number that fails to parse gives the same 0 as a missing key.
 */
#include "host/core/GameConfig.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>

#include "host/core/NumberText.h"

namespace lumen {
namespace {

// The settings are filled on the main thread, but a lock keeps a stray worker read from racing.
struct Store {
    std::mutex lock;
    std::map<std::string, std::string> configs;
};

// A function-local static is built on the first call, so other static initialisers may already use
// the store.
Store& Configs() {
    static Store store;
    return store;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

void Put(const std::string& key, std::string value) {
    auto& store = Configs();
    // The mutex is not recursive: code holding this guard must not call Put, TryGet or Clear.
    std::lock_guard<std::mutex> guard(store.lock);
    store.configs[key] = std::move(value);
}

}  // namespace

// A final line feed adds an empty last line, which the other overload skips for lack of a "=".
// CRLF text works too, because Trim takes the '\r' off each line.
void GameConfig::Set(const std::string& _line) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = _line.find('\n', start);
        lines.push_back(_line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Set(lines);
}

void GameConfig::Set(const std::vector<std::string>& _line) {
    for (const std::string& raw : _line) {
        std::string line(Trim(raw));
        // Spaces go everywhere, also inside the value; tabs stay.
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        const size_t first = line.find('=');
        if (first == std::string::npos) continue;
        // Only the piece between the first and the second "=" is the value.
        const size_t second = line.find('=', first + 1);
        // For "a=b=c" first is 1 and second is 3, so the length is 1 and the value is "b". For
        // "k=" the value starts exactly at the end of the line, which substr allows, and is empty.
        const size_t valueLength = second == std::string::npos ? std::string::npos : second - first - 1;
        Put(line.substr(0, first), line.substr(first + 1, valueLength));
    }
}

void GameConfig::Add(const std::string& _key, const std::string& _value) { Put(_key, _value); }

void GameConfig::Add(const std::string& _key, const char* _value) { Put(_key, _value ? _value : ""); }

void GameConfig::Add(const std::string& _key, double _value) { Put(_key, NumberText::ToShortestText(_value)); }

void GameConfig::Add(const std::string& _key, bool _value) { Put(_key, _value ? "True" : "False"); }

std::string GameConfig::TryGet(const std::string& _key) {
    auto& store = Configs();
    std::lock_guard<std::mutex> guard(store.lock);
    auto it = store.configs.find(_key);
    return it == store.configs.end() ? std::string() : it->second;
}

std::string GameConfig::Get(const std::string& _key) { return TryGet(_key); }

int32_t GameConfig::GetInt(const std::string& _key) {
    int64_t value = 0;
    if (NumberText::ParseInteger(TryGet(_key), value) != NumberText::Status::Ok) return 0;
    // 3000000000 fits int64_t but not int32_t; it gives 0 instead of a wrapped number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(value);
}

float GameConfig::GetFloat(const std::string& _key) {
    float value = 0.0f;
    if (NumberText::ParseFloat(TryGet(_key), value) != NumberText::Status::Ok) return 0.0f;
    return value;
}

bool GameConfig::GetBool(const std::string& _key) {
    std::string value = TryGet(_key);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "0" is not in this list, so it reads as true.
    return !(value.empty() || value == "false" || value == "no" || value == "null" || value == "nil");
}

void GameConfig::Clear() {
    auto& store = Configs();
    std::lock_guard<std::mutex> guard(store.lock);
    store.configs.clear();
}

}  // namespace lumen
