// Scenes from files in the application folder: loading at the end of the frame, the loaded
// event, objects kept across loads, and broken scene files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// Notes its object's Awake and OnDestroy in one list shared by the test.
class SceneMarker : public engine::Behaviour {
public:
    // Scene files create these components by type name, so the list reaches them through a static.
    // It points at the fixture's ev between SetUp and TearDown and is null otherwise, which Note
    // allows for.
    static inline Events* events = nullptr;
    void Awake() override { Note("Awake"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Writes entries such as "Player.Awake", the same "name.step" form the Recorder entries have,
    // so both can be compared in one sequence.
    void Note(const char* step) {
        if (events) events->push_back(gameObject()->name() + "." + step);
    }
};

// In Awake, looks for another object of the scene by name.
class Finder : public engine::Behaviour {
public:
    // Exposes look to the "fields" of the scene JSON, which sets it before Awake reads it.
    static void Describe(engine::TypeBuilder<Finder>& t) { t.Field("look", &Finder::look); }
    std::string look;
    static inline Events* found = nullptr;
    // The answer depends on what exists at the moment of Awake, so it reveals whether objects
    // later in the file were already built.
    void Awake() override {
        if (found) found->push_back(look + (GameObject::Find(look) ? " found" : " missing"));
    }
};

// The second marker sits on Track, a child of Music, so the test can keep a nested object and see
// what happens to its root.
constexpr const char* MENU = R"({"name": "Menu", "objects": [
  {"name": "MenuRoot", "components": [{"type": "SceneMarker"}], "children": [{"name": "Button"}]},
  {"name": "Music", "children": [{"name": "Track", "components": [{"type": "SceneMarker"}]}]}
]})";
// Level has no marker, so loading this scene adds just "Player.Awake" to the list.
constexpr const char* GAME = R"({"name": "Game", "objects": [
  {"name": "Level"},
  {"name": "Player", "components": [{"type": "SceneMarker"}]}
]})";

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Register<SceneMarker>("SceneMarker");
        SceneMarker::events = &ev;
        WriteAppFile("Scenes/Menu.json", MENU);
        WriteAppFile("Scenes/Game.json", GAME);
        // The position in this list is the scene index: 0 is Menu, 1 is Game.
        SceneManager::SetScenes({"Scenes/Menu.json", "Scenes/Game.json"});
    }
    void TearDown() override {
        // The base teardown comes first, while the pointer is still set, so markers destroyed
        // during it can write to ev, which is still alive.
        EngineTest::TearDown();
        SceneMarker::events = nullptr;
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (GameObject* g : runtime().roots()) out.push_back(g->name());
        return out;
    }
    Events ev;
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    // Takes effect before it returns: the checks below run without a Tick.
    SceneManager::LoadSceneNow(0);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // The name of a scene that has not been loaded can be asked for; scene 0 is the active one
    // here.
    EXPECT_EQ(SceneManager::SceneName(1), "Game");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"MenuRoot", "Music"}));
    // Held as Refs because these objects are destroyed by the load, and a Ref then tests false
    // where a raw pointer would dangle. The track is kept, so a plain pointer will do.
    Ref<GameObject> menu(GameObject::Find("MenuRoot"));
    Ref<GameObject> button(GameObject::Find("MenuRoot/Button"));
    GameObject* track = GameObject::Find("Music/Track");
    ASSERT_TRUE(menu && button && track);
    engine::DontDestroyOnLoad(track);                        // keeps its root, Music, and everything under it
    Ref<GameObject> spawned(GameObject::Create("Spawned"));  // made at run time, belongs to the scene
    // Made at run time under the kept Track, so unlike Spawned it survives the load.
    GameObject::Create("Carried", track->transform());
    std::vector<int> loaded;
    SceneManager::AddSceneLoaded([&](int index) { loaded.push_back(index); });

    // Asked for from inside the frame: nothing changes until its end.
    auto* caller = GameObject::Create("Caller")->AddComponent<Recorder>("caller", ev);
    caller->onStep = [&](const std::string& step) {
        // Update comes before OnGUI in the same frame, so the OnGUI branch looks at the world
        // after the request but before it is carried out.
        if (step == "Update") SceneManager::LoadScene(1);
        if (step == "OnGUI") {
            EXPECT_TRUE(menu) << "still there in the frame that asked";
            EXPECT_TRUE(loaded.empty());
            EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
        }
    };
    // Drops the Awake entries of the first load and of the caller, so the comparison below starts
    // with the caller's Start.
    ev.clear();
    Tick();
    caller = nullptr;  // went with the scene

    EXPECT_EQ(loaded, (std::vector<int>{1}));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_FALSE(menu);
    EXPECT_FALSE(button);
    EXPECT_FALSE(spawned);
    // The kept root comes first and the new scene's roots follow in file order. MenuRoot, Spawned
    // and Caller are gone.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Music", "Level", "Player"}));
    // Scene -1 marks an object that belongs to no loaded scene. It holds for Carried, two levels
    // below the kept root, while Player carries the index of its scene.
    EXPECT_EQ(GameObject::Find("Music/Track/Carried")->scene(), -1);
    EXPECT_EQ(GameObject::Find("Player")->scene(), 1);
    // The old scene's teardown, then the new scene wakes, then the event.
    EXPECT_EQ(ev, (Events{"caller.Start", "caller.Update", "caller.LateUpdate", "caller.OnGUI", "MenuRoot.OnDestroy",
                          "caller.OnDisable", "caller.OnDestroy", "Player.Awake"}));

    // Back again: the kept objects stay once, the scene's own are built fresh.
    SceneManager::LoadScene(0);
    // A request made between frames is carried out by the next Tick.
    Tick();
    EXPECT_EQ(loaded, (std::vector<int>{1, 0}));
    // Music appears twice: the first is the root kept from the earlier load, the second is built
    // from Menu.json again. Loading does not match new objects with kept ones by name.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Music", "MenuRoot", "Music"}));
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
}

TEST_F(SceneManagerTest, AwakeRunsOnceTheWholeSceneExists) {
    engine::TypeRegistry::Register<Finder>("Finder");
    // First looks for an object that comes later in the file, and Child looks for one that comes
    // earlier. Both are found only if the objects are built before the first Awake runs.
    WriteAppFile("Scenes/Finders.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Finder", "fields": {"look": "Last/Child"}}]},
      {"name": "Sleeper", "active": false, "components": [{"type": "Finder", "fields": {"look": "First"}}]},
      {"name": "Last", "children": [{"name": "Child", "components": [{"type": "Finder", "fields": {"look": "First"}}]}]}
    ]})");
    SceneManager::SetScenes({"Scenes/Finders.json"});
    Events found;
    Finder::found = &found;
    SceneManager::LoadSceneNow(0);
    // The list is a local of this test, so the static is cleared before it can outlive it.
    Finder::found = nullptr;
    // Two entries for three Finders: the inactive Sleeper gets no Awake, so it does not report.
    EXPECT_EQ(found, (Events{"Last/Child found", "First found"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"First", "Sleeper", "Last"}));
    EXPECT_FALSE(runtime().roots()[1]->activeSelf()) << "an inactive object of the scene stays asleep";
}

TEST_F(SceneManagerTest, ABadSceneIndexIsLoggedAndChangesNothing) {
    SceneManager::LoadSceneNow(0);
    int calls = 0;
    int token = SceneManager::AddSceneLoaded([&](int) { ++calls; });
    // One index past the two-scene list and one below it; each is logged with its own number.
    SceneManager::LoadScene(5);
    SceneManager::LoadScene(-1);
    // A full frame passes, so a request that had been queued despite the error would show up here.
    Tick();
    EXPECT_TRUE(LoggedError("LoadScene: scene 5 is not in the scene list"));
    EXPECT_TRUE(LoggedError("LoadScene: scene -1 is not in the scene list"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"MenuRoot", "Music"}));

    SceneManager::RemoveSceneLoaded(token);
    // A valid load follows the removal, so the zero count below is due to the removed token and
    // not to a load that never happened.
    SceneManager::LoadScene(1);
    Tick();
    EXPECT_EQ(calls, 0) << "a removed listener hears nothing";
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(SceneManagerTest, BrokenSceneFilesFailLoudlyAtStartAndAreLoggedLater) {
    WriteAppFile("Scenes/Broken.json", "{\"objects\": [");
    WriteAppFile("Scenes/Empty.json", "{\"name\": \"Empty\"}");
    // The good object before the bad one goes too.
    WriteAppFile("Scenes/BadObject.json",
                 R"({"objects": [{"name": "Fine"}, {"name": "A", "components": [{"type": "Nope"}]}]})");
    SceneManager::SetScenes(
        {"Scenes/Menu.json", "Scenes/Missing.json", "Scenes/Broken.json", "Scenes/Empty.json", "Scenes/BadObject.json"});
    // Indices start at 1 because scene 0 is the good Menu file, used further down.
    const std::pair<int, const char*> cases[] = {{1, "Cannot open scene file"},
                                                 {2, "is not valid JSON"},
                                                 {3, "has no \"objects\" list"},
                                                 {4, "unknown component type \"Nope\""}};
    for (auto [index, message] : cases) {
        SCOPED_TRACE(message);
        try {
            SceneManager::LoadSceneNow(index);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // The message must also name the scene that failed, in the form SceneName gives, so a
            // log with several scenes can be read.
            EXPECT_NE(std::string(e.what()).find(SceneManager::SceneName(index)), std::string::npos) << e.what();
        }
        // Nothing was loaded before this loop, so an empty root list means the failed load left no
        // objects behind. For BadObject that includes "Fine", which precedes the failing object.
        EXPECT_TRUE(RootNames().empty());
    }

    // Once running, a broken scene is an error in the log, not the end of the game.
    SceneManager::LoadSceneNow(0);
    // Scene 2 is the file with cut-off JSON. LoadSceneNow threw for it above; here the failure
    // surfaces inside Tick and has to end up in the log instead.
    SceneManager::LoadScene(2);
    Tick();
    EXPECT_TRUE(LoggedError("LoadScene: Scene file"));
    // One more frame, to show that the loop still runs after the failed load.
    Tick();
}

}  // namespace
}  // namespace coretest
