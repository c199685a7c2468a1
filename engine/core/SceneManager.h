// core: scenes by index. A scene file is JSON: {"name": "...", "objects": [<object>...]}, each
// object in the template format. LoadScene replaces the scene at the end of the frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneManager {
public:
    // Scene files, relative to the application folder, in index order (from app.json).
    static void SetScenes(std::vector<std::string> files);
    static int sceneCountInBuildSettings();
    static void LoadScene(int index);
    // Loads at once (the player's first scene); throws on a missing or broken scene file.
    static void LoadSceneNow(int index);
    static int activeSceneIndex();
    static std::string SceneName(int index);
    static int AddSceneLoaded(std::function<void(int index)> listener);
    static void RemoveSceneLoaded(int token);

private:
    // The runtime's scene loader: builds scene `index` and wakes it as one.
    static void BuildScene(int index);
    static void EnsureLoader();
};

}  // namespace engine
