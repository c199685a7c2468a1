#include "engine/core/PlayerPrefs.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct PrefsState {
    std::recursive_mutex lock;
    bool loaded = false;
    bool dirty = false;  // changes not yet on disk
    std::string loadedFrom;
    // Runtimes that carry the end-of-frame write; a guard inside the hook takes its runtime off
    // the set (writing what is left) when that runtime throws its hooks away.
    std::set<const void*> hookedRuntimes;
    nlohmann::json values = nlohmann::json::object();  // key -> {"int": n} | {"float": f} | {"string": s}
};

bool gStateAlive = true;
void WriteLocked(PrefsState& s);

// The process ending writes what is left, after the runtimes are gone.
struct PrefsStateHolder {
    PrefsState state;
    ~PrefsStateHolder() {
        gStateAlive = false;
        WriteLocked(state);
    }
};

PrefsState& Prefs() {
    static PrefsStateHolder holder;
    return holder.state;
}

using Guard = std::lock_guard<std::recursive_mutex>;

void WriteLocked(PrefsState& s) {
    if (!s.dirty) return;
    s.dirty = false;
    try {
        AtomicFile::Write(s.loadedFrom, s.values.dump(1));
    } catch (const std::exception& e) {
        Debug::LogError(std::string("PlayerPrefs: ") + e.what());
    }
}

// Whether the process of a temporary file's "<pid>" suffix still runs: another player on the same
// data folder may be writing its own.
bool WriterRuns(const std::string& suffix) {
    char* end = nullptr;
    const long pid = std::strtol(suffix.c_str(), &end, 10);
    if (suffix.empty() || *end != '\0' || pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Temporary files of runs killed in the middle of a write ("prefs.json.tmp-<pid>").
void RemoveLeftovers(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path target(file);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !WriterRuns(name.substr(prefix.size()))) leftovers.push_back(it->path());
    }
    for (const fs::path& path : leftovers) fs::remove(path, ec);
}

void LoadLocked(PrefsState& s) {
    std::string file = PlayerPrefs::FilePath();
    if (s.loaded && s.loadedFrom == file) return;
    // Changes made for another data folder go there first.
    if (s.loaded) WriteLocked(s);
    s.loaded = true;
    s.dirty = false;
    s.loadedFrom = file;
    s.values = nlohmann::json::object();
    RemoveLeftovers(file);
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

struct HookGuard {
    const void* runtime;
    ~HookGuard() {
        if (!gStateAlive) return;
        auto& s = Prefs();
        Guard guard(s.lock);
        s.hookedRuntimes.erase(runtime);
        WriteLocked(s);
    }
};

// A change waits for the end of the frame, so that the changes a frame makes land together in
// one atomic write; without a frame loop it is written at once.
void SaveLocked(PrefsState& s) {
    s.dirty = true;
    if (!Runtime::HasCurrent()) {
        WriteLocked(s);
        return;
    }
    Runtime& runtime = Runtime::Current();
    if (s.hookedRuntimes.count(&runtime)) return;
    auto hookGuard = std::make_shared<HookGuard>(HookGuard{&runtime});
    runtime.AddHook(Runtime::Phase::EndOfFrame, [hookGuard] { PlayerPrefs::Save(); });
    s.hookedRuntimes.insert(&runtime);
}

template <class T>
T GetTyped(const std::string& key, const char* kind, T fallback) {
    auto& s = Prefs();
    Guard guard(s.lock);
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
    auto& s = Prefs();
    Guard guard(s.lock);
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
    auto& s = Prefs();
    Guard guard(s.lock);
    LoadLocked(s);
    return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = Prefs();
    Guard guard(s.lock);
    LoadLocked(s);
    if (s.values.erase(key)) SaveLocked(s);
}

void PlayerPrefs::DeleteAll() {
    auto& s = Prefs();
    Guard guard(s.lock);
    LoadLocked(s);
    s.values = nlohmann::json::object();
    SaveLocked(s);
}

void PlayerPrefs::Save() {
    auto& s = Prefs();
    Guard guard(s.lock);
    if (s.loaded) WriteLocked(s);
}

void PlayerPrefs::Reload() {
    auto& s = Prefs();
    Guard guard(s.lock);
    // What this run changed is on disk first, as a new process would find it.
    if (s.loaded) WriteLocked(s);
    s.loaded = false;
    LoadLocked(s);
}

}  // namespace engine
