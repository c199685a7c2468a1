// core: the frame loop and the owner of every scene object. One runtime is current at a time;
// the player makes one, tests make one per test.
//
// Frame order in Tick(dt): input -> fixed steps (physics, FixedUpdate, fixed-step waits) ->
// Start of new components -> Update -> task waits (frame, seconds, until) -> LateUpdate ->
// UI rebuild -> render -> OnGUI -> end-of-frame waits -> deferred destroys -> scene load.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/CoScheduler.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

class Runtime {
public:
    enum class Phase { Input, Physics, AfterUpdate, UIRebuild, Render, EndOfFrame };

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    void Tick(float dt);

    // Engine services plug into the frame at their phase; hooks run in the order added.
    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int token);

    CoScheduler& scheduler() { return mScheduler; }

    // Timing (read through Time).
    float deltaTime() const { return mInFixedStep ? mFixedDeltaTime : mDeltaTime; }
    float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    double time() const { return mInFixedStep ? mFixedTime : mTime; }
    double unscaledTime() const { return mUnscaledTime; }
    // The frame's scaled clock, also inside fixed steps (where time() answers the fixed clock,
    // which lags behind after a long frame).
    double frameTime() const { return mTime; }
    float fixedDeltaTime() const { return mFixedDeltaTime; }
    void SetFixedDeltaTime(float v) { mFixedDeltaTime = v > 0 ? v : mFixedDeltaTime; }
    float timeScale() const { return mTimeScale; }
    void SetTimeScale(float v) { mTimeScale = v < 0 ? 0 : v; }
    int frameCount() const { return mFrameCount; }
    int64_t fixedStepCount() const { return mFixedStepCount; }
    bool inEndOfFramePhase() const { return mInEndOfFrame; }

    // Scene objects.
    const std::vector<GameObject*>& roots() const { return mRoots; }
    void DestroyDeferred(Object* object);
    void DestroyNow(Object* object);
    void KeepAcrossLoads(GameObject* object);
    int activeScene() const { return mActiveScene; }

    // Scenes: the loader builds scene `index` into the runtime (set by SceneManager).
    using SceneLoader = std::function<void(int index)>;
    void SetSceneLoader(SceneLoader loader) { mSceneLoader = std::move(loader); }
    void RequestSceneLoad(int index) { mPendingScene = index; }
    // Replaces the scene now: destroys every object not kept across loads, builds the new one
    // and raises the scene-loaded event.
    void LoadSceneNow(int index);
    int AddSceneLoadedListener(std::function<void(int index)> listener);
    void RemoveSceneLoadedListener(int token);

    // Used by GameObject/Behaviour.
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void QueueStart(Behaviour* b);
    size_t behaviourCount() const { return mBehaviours.size() - mFreeSlots; }

private:
    template <class Fn>
    void ForEachLive(Fn fn);
    void RunFixedStep();
    void RunStarts();
    void FlushDestroys();
    void RunHooks(Phase phase);
    void Compact();
    void DestroyGameObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    // A component's teardown calls, for one component or a whole subtree: its tasks stop, then
    // OnDisable when it was live and OnDestroy when it had woken.
    void TearDown(Component* c);

    CoScheduler mScheduler;
    std::vector<GameObject*> mRoots;
    std::vector<Behaviour*> mBehaviours;  // update order = registration order; null = freed
    size_t mFreeSlots = 0;
    std::vector<Ref<Behaviour>> mStartQueue;
    std::vector<Ref<Object>> mDestroyQueue;
    struct Hook {
        int token;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> mHooks;
    int mNextToken = 1;
    std::map<int, std::function<void(int)>> mSceneLoaded;
    SceneLoader mSceneLoader;
    int mPendingScene = -1;
    int mActiveScene = 0;

    float mDeltaTime = 0, mUnscaledDeltaTime = 0, mFixedDeltaTime = 0.02f, mTimeScale = 1;
    double mTime = 0, mUnscaledTime = 0, mFixedTime = 0, mFixedAccumulator = 0;
    int mFrameCount = 0;
    int64_t mFixedStepCount = 0;
    bool mInFixedStep = false;
    bool mInEndOfFrame = false;
    int mPhaseReached = -1;  // the latest phase of this frame so far, for LUMEN_ASSERT
    bool mTearingDown = false;
    Runtime* mPrevious = nullptr;
};

// Destroys at the end of the frame (the object stays usable until then).
void Destroy(Object* object);
// Destroys now; refs turn null at once.
void DestroyImmediate(Object* object);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
