#include "engine/core/PlayerPrefs.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

struct PrefsState {
    std::mutex lock;
    bool loaded = false;
    std::string loadedFrom;
    nlohmann::json values = nlohmann::json::object();  // key -> {"int": n} | {"float": f} | {"string": s}
};

PrefsState& S() {
    static PrefsState s;
    return s;
}

void LoadLocked(PrefsState& s) {
    std::string file = PlayerPrefs::FilePath();
    if (s.loaded && s.loadedFrom == file) return;
    s.loaded = true;
    s.loadedFrom = file;
    s.values = nlohmann::json::object();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        auto parsed = nlohmann::json::parse(ss.str());
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        s.values = std::move(parsed);
    } catch (const std::exception& e) {
        // A damaged file must not stop the game; it is replaced on the next change.
        Debug::LogWarning("PlayerPrefs: ignoring unreadable " + file + ": " + e.what());
    }
}

void SaveLocked(PrefsState& s) { AtomicFile::Write(PlayerPrefs::FilePath(), s.values.dump(1)); }

template <class T>
T GetTyped(const std::string& key, const char* kind, T fallback) {
    auto& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    LoadLocked(s);
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->is_object() || !it->contains(kind)) return fallback;
    try {
        return (*it)[kind].template get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}

template <class T>
void SetTyped(const std::string& key, const char* kind, const T& value) {
    auto& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    LoadLocked(s);
    s.values[key] = {{kind, value}};
    SaveLocked(s);
}

}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int d) { return GetTyped<int>(key, "int", d); }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return GetTyped<float>(key, "float", d); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return GetTyped<std::string>(key, "string", d);
}
void PlayerPrefs::SetInt(const std::string& key, int v) { SetTyped(key, "int", v); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { SetTyped(key, "float", v); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { SetTyped(key, "string", v); }

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    LoadLocked(s);
    return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    LoadLocked(s);
    if (s.values.erase(key)) SaveLocked(s);
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    LoadLocked(s);
    s.values = nlohmann::json::object();
    SaveLocked(s);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Reload() {
    auto& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.loaded = false;
    LoadLocked(s);
}

}  // namespace engine
