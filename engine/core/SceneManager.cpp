#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
std::vector<std::string>& Scenes() {
    static std::vector<std::string> scenes;
    return scenes;
}

void BuildScene(int index) {
    auto& scenes = Scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw std::out_of_range("Scene index " + std::to_string(index) + " is not in the scene list");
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
    for (const auto& obj : scene["objects"]) Template::BuildTree(obj, nullptr, file);
}

void EnsureLoader() {
    Runtime::Current().SetSceneLoader([](int index) {
        try {
            BuildScene(index);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("LoadScene: ") + e.what());
        }
    });
}
}  // namespace

void SceneManager::SetScenes(std::vector<std::string> files) { Scenes() = std::move(files); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Scenes().size()); }

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCountInBuildSettings()) {
        Debug::LogError("LoadScene: scene " + std::to_string(index) + " is not in the scene list");
        return;
    }
    EnsureLoader();
    Runtime::Current().RequestSceneLoad(index);
}

void SceneManager::LoadSceneNow(int index) {
    // Fails loudly here: the player cannot start without its first scene.
    Runtime::Current().SetSceneLoader([](int i) { BuildScene(i); });
    Runtime::Current().LoadSceneNow(index);
    EnsureLoader();
}

int SceneManager::activeSceneIndex() { return Runtime::Current().activeScene(); }

std::string SceneManager::SceneName(int index) {
    auto& scenes = Scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return "";
    return std::filesystem::path(scenes[index]).stem().string();
}

int SceneManager::AddSceneLoaded(std::function<void(int)> listener) {
    return Runtime::Current().AddSceneLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoaded(int token) { Runtime::Current().RemoveSceneLoadedListener(token); }

}  // namespace engine
