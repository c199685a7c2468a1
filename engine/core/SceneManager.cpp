/*
 * Turns an index into a process-wide list of scene files into live scene objects. LoadScene only
 * checks the index and leaves a request with the current runtime, which later calls the loader
 * installed here; that loader ends in BuildScene. LoadSceneNow takes the same path at once, with a
 * loader that lets errors out.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
std::vector<std::string>& Scenes() {
    static std::vector<std::string> scenes;
    return scenes;
}
}  // namespace

void SceneManager::BuildScene(int index) {
    auto& scenes = Scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw std::out_of_range("Scene index " + std::to_string(index) + " is not in the scene list");
    // A listed file such as "scenes/a.json" lands below the data path; an absolute path in the
    // list would replace it, as std::filesystem joins paths.
    std::string file = (std::filesystem::path(Application::dataPath()) / scenes[index]).string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open scene file " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json scene;
    try {
        scene = nlohmann::json::parse(ss.str());
    } catch (const std::exception& e) {
        throw std::runtime_error("Scene file " + file + " is not valid JSON: " + e.what());
    }
    if (!scene.contains("objects") || !scene["objects"].is_array())
        throw std::runtime_error("Scene file " + file + " has no \"objects\" list");
    // Every object is built asleep and the scene is woken as one once it all exists, so an Awake
    // can find the scene's other objects; a broken object takes the ones built before it away.
    std::vector<std::pair<Ref<GameObject>, bool>> built;
    try {
        for (const auto& obj : scene["objects"]) {
            // A copy, because the flag is overwritten below while the parsed scene stays const.
            nlohmann::json asleep = obj;
            bool active = true;
            if (asleep.is_object() && asleep.contains("active")) {
                if (!asleep["active"].is_boolean()) throw std::runtime_error(file + ": \"active\" must be true or false");
                active = asleep["active"].get<bool>();
            }
            // An entry that is not an object goes through unchanged, and BuildTree rejects it with
            // the file named.
            if (asleep.is_object()) asleep["active"] = false;
            built.emplace_back(Template::BuildTree(asleep, nullptr, file), active);
        }
    } catch (...) {
        for (auto& [ref, active] : built) DestroyImmediate(ref.Get());
        throw;
    }
    // Entries flagged true, false and not at all wake the first and third; the second stays
    // asleep.
    std::vector<GameObject*> awake;
    for (auto& [ref, active] : built)
        if (GameObject* go = ref.Get(); go && active) awake.push_back(go);
    GameObject::ActivateTogether(awake);
}

void SceneManager::EnsureLoader() {
    // An exception from BuildScene becomes a log line here, so a bad scene file does not break out
    // of the frame that loads it.
    Runtime::Current().SetSceneLoader([](int index) {
        try {
            BuildScene(index);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("LoadScene: ") + e.what());
        }
    });
}

void SceneManager::SetScenes(std::vector<std::string> files) { Scenes() = std::move(files); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Scenes().size()); }

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCountInBuildSettings()) {
        Debug::LogError("LoadScene: scene " + std::to_string(index) + " is not in the scene list");
        return;
    }
    // The loader is stored in the runtime, so a new current runtime needs it installed again.
    EnsureLoader();
    // The runtime keeps a single pending index: requesting 1 and then 2 before the load leaves
    // only 2.
    Runtime::Current().RequestSceneLoad(index);
}

void SceneManager::LoadSceneNow(int index) {
    // Fails loudly here: the player cannot start without its first scene.
    Runtime::Current().SetSceneLoader([](int i) { BuildScene(i); });
    Runtime::Current().LoadSceneNow(index);
    // Reached only when the load succeeded; later loads then log their errors instead of throwing.
    EnsureLoader();
}

int SceneManager::activeSceneIndex() { return Runtime::Current().activeScene(); }

std::string SceneManager::SceneName(int index) {
    auto& scenes = Scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return "";
    // "scenes/Main.json" gives "Main".
    return std::filesystem::path(scenes[index]).stem().string();
}

int SceneManager::AddSceneLoaded(std::function<void(int)> listener) {
    return Runtime::Current().AddSceneLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoaded(int token) { Runtime::Current().RemoveSceneLoadedListener(token); }

}  // namespace engine
