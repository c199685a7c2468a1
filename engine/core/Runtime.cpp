/*
 * Drives the engine frame by frame and carries out the destruction of its objects. Tick takes each
 * frame through input, fixed steps, starts, updates, rendering and end of frame, running the
 * service hooks of each phase along the way. Destroy requests wait in a queue until the end of the
 * frame; a pending scene load follows them, and the behaviour list is compacted last. Behaviours
 * join that list through Register and get their per-frame calls only once RunStarts has started
 * them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
constexpr double MAX_FRAME_STEP = 1.0 / 3.0;  // a long stall does not run hundreds of fixed steps
}  // namespace

// Runtimes nest: the newest is current and its destructor puts the previous one back, so they must
// end in reverse order of creation.
Runtime::Runtime() : mPrevious(gCurrent) {
    gCurrent = this;
    SceneChanges::Note();
}

Runtime::~Runtime() {
    SceneChanges::Note();
    // Destroying a root takes it off mRoots, which is what ends the loop below.
    mTearingDown = true;
    while (!mRoots.empty()) DestroyNow(mRoots.back());
    mScheduler.StopEverything();
    // Restored last, so that teardown callbacks still find this runtime through Current().
    gCurrent = mPrevious;
}

Runtime& Runtime::Current() {
    if (!gCurrent) throw std::logic_error("No engine runtime is running");
    return *gCurrent;
}

bool Runtime::HasCurrent() { return gCurrent != nullptr; }

int Runtime::AddHook(Phase phase, std::function<void()> hook) {
    int token = mNextToken++;
    mHooks.push_back({token, phase, std::move(hook)});
    return token;
}

void Runtime::RemoveHook(int token) {
    mHooks.erase(std::remove_if(mHooks.begin(), mHooks.end(), [&](const Hook& h) { return h.token == token; }),
                 mHooks.end());
}

void Runtime::RunHooks(Phase phase) {
    // A frame's phases come in their order (physics once per fixed step); a hook that ran a
    // frame of its own, or a phase called out of turn, breaks it.
    LUMEN_ASSERT(static_cast<int>(phase) >= mPhaseReached);
    mPhaseReached = static_cast<int>(phase);
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> todo;
    // A hook added by a running hook waits for the next run of its phase; one removed by a running
    // hook still runs this time.
    for (auto& h : mHooks)
        if (h.phase == phase) todo.push_back(h.fn);
    for (auto& fn : todo) {
        // Caught per hook, so that one failing service does not keep the others from running.
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in engine service: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in engine service");
        }
    }
}

// Walks by index because a callback may grow mBehaviours and move its storage. Unregister blanks a
// slot instead of erasing it, so no behaviour is skipped or visited twice.
template <class Fn>
void Runtime::ForEachLive(Fn fn) {
    size_t n = mBehaviours.size();  // components added during the walk wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b && b->mLive && b->mStarted && !b->IsDestroyed()) fn(b);
    }
}

void Runtime::Tick(float dt) {
    if (dt < 0) dt = 0;
    ++mFrameCount;
    mUnscaledDeltaTime = dt;
    mDeltaTime = dt * mTimeScale;
    mUnscaledTime += dt;
    mTime += mDeltaTime;

    // Starts the phase order anew; without this the Input phase would fail the assertion in
    // RunHooks.
    mPhaseReached = -1;
    RunHooks(Phase::Input);

    // Only the fixed steps are capped; mTime has taken the whole delta. With a fixed step of 0.02,
    // a 2 second stall adds 1/3 and runs 16 steps instead of 100.
    mFixedAccumulator += std::min<double>(mDeltaTime, MAX_FRAME_STEP);
    // The small tolerance lets a sum that rounding left just under a full step still count as one.
    while (mFixedAccumulator + 1e-7 >= mFixedDeltaTime) {
        mFixedAccumulator -= mFixedDeltaTime;
        RunFixedStep();
    }

    // Runs after the fixed steps, so a new behaviour gets no FixedUpdate before its Start; one
    // queued during Update starts next frame.
    RunStarts();
    ForEachLive([](Behaviour* b) { SafeStep(b, "Update", [&] { b->Update(); }); });
    RunHooks(Phase::AfterUpdate);
    mScheduler.ResumeFrameWaits();
    ForEachLive([](Behaviour* b) { SafeStep(b, "LateUpdate", [&] { b->LateUpdate(); }); });
    RunHooks(Phase::UIRebuild);
    RunHooks(Phase::Render);
    ForEachLive([](Behaviour* b) { SafeStep(b, "OnGUI", [&] { b->OnGUI(); }); });
    mInEndOfFrame = true;
    mScheduler.ResumeEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    mInEndOfFrame = false;
    // Destroys come after the end-of-frame hooks, so objects queued during the frame last through
    // all its phases.
    FlushDestroys();
    if (mPendingScene >= 0) {
        int index = mPendingScene;
        // Cleared before loading, so that a scene requested during the load is kept for the next
        // frame.
        mPendingScene = -1;
        LoadSceneNow(index);
    }
    // No walk over mBehaviours is running here, so the slots may move.
    Compact();
}

void Runtime::RunFixedStep() {
    mInFixedStep = true;
    ++mFixedStepCount;
    mFixedTime += mFixedDeltaTime;
    RunHooks(Phase::Physics);
    ForEachLive([](Behaviour* b) { SafeStep(b, "FixedUpdate", [&] { b->FixedUpdate(); }); });
    mScheduler.ResumeFixedStep();
    mInFixedStep = false;
}

// The flag keeps a behaviour from being queued twice. The queue holds weak handles, so one
// destroyed before its turn is skipped.
void Runtime::QueueStart(Behaviour* b) {
    if (b->mStartQueued || b->mStarted) return;
    b->mStartQueued = true;
    mStartQueue.push_back(b);
}

void Runtime::RunStarts() {
    // Starts may add components whose Start also belongs to this frame.
    for (int round = 0; round < 64 && !mStartQueue.empty(); ++round) {
        // Takes the whole queue, so that what a Start adds falls to the next round. After 64
        // rounds the rest waits for the next frame.
        auto queue = std::move(mStartQueue);
        mStartQueue.clear();
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared even when the behaviour is not live, so that QueueStart can take it again
            // later.
            b->mStartQueued = false;
            if (b->mStarted || !b->mLive) continue;
            b->mStarted = true;
            SafeStep(b, "Start", [&] { b->Start(); });
        }
    }
}

void Runtime::Register(Behaviour* b) {
    b->mSlot = static_cast<int32_t>(mBehaviours.size());
    mBehaviours.push_back(b);
}

void Runtime::Unregister(Behaviour* b) {
    // Checks that the slot still holds this behaviour, so a repeated call changes nothing.
    if (b->mSlot >= 0 && b->mSlot < static_cast<int32_t>(mBehaviours.size()) && mBehaviours[b->mSlot] == b) {
        mBehaviours[b->mSlot] = nullptr;
        ++mFreeSlots;
    }
    b->mSlot = -1;
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B] and B's slot goes from
// 2 to 1.
void Runtime::Compact() {
    if (mFreeSlots == 0) return;
    size_t out = 0;
    for (Behaviour* b : mBehaviours) {
        if (!b) continue;
        b->mSlot = static_cast<int32_t>(out);
        mBehaviours[out++] = b;
    }
    mBehaviours.resize(out);
    mFreeSlots = 0;
}

void Runtime::AddRoot(GameObject* object, int index) {
    SceneChanges::Note();
    object->mScene = mActiveScene;
    if (index < 0 || index >= static_cast<int>(mRoots.size()))
        mRoots.push_back(object);
    else
        mRoots.insert(mRoots.begin() + index, object);
}

void Runtime::RemoveRoot(GameObject* object) {
    SceneChanges::Note();
    auto it = std::find(mRoots.begin(), mRoots.end(), object);
    if (it != mRoots.end()) mRoots.erase(it);
}

void Runtime::KeepAcrossLoads(GameObject* object) {
    GameObject* root = object;
    while (GameObject* p = root->ParentObject()) root = p;
    // LoadSceneNow looks at roots only, so the mark goes on the topmost parent and keeps its whole
    // tree.
    root->mScene = -1;
}

void Runtime::DestroyDeferred(Object* object) {
    if (IsNull(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->mPendingDestroy) return;
        go->mPendingDestroy = true;
    }
    mDestroyQueue.push_back(object);
}

void Runtime::FlushDestroys() {
    for (int round = 0; round < 64 && !mDestroyQueue.empty(); ++round) {
        // Destroys requested by teardown callbacks land in the emptied queue and are handled in
        // the next round, up to 64 rounds per flush.
        auto queue = std::move(mDestroyQueue);
        mDestroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (IsNull(object)) return;
    // A teardown step (OnDisable, OnDestroy) may destroy what is already going; the object
    // is deleted only by the teardown that began first.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->mDestroying) return;
        DestroyGameObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // When the owner is already going, its own teardown covers this component too.
        if (c->mDestroying || (c->gameObject() && c->gameObject()->mDestroying)) return;
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Can't destroy the Transform of '" + c->gameObject()->name() + "': destroy the object instead");
            return;
        }
        DestroyComponent(c);
    } else {
        object->OnDestroyRequested();  // assets: their owner frees them
    }
}

// Each flag is cleared before its callback, so a nested or second teardown does not repeat it. A
// component that never awoke gets no OnDestroy.
void Runtime::TearDown(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        mScheduler.StopAll(b);
        if (b->mLive) {
            b->mLive = false;
            SafeStep(c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    if (c->mAwoken) {
        c->mAwoken = false;
        SafeStep(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
}

void Runtime::DestroyComponent(Component* c) {
    SceneChanges::Note();
    GameObject* go = c->gameObject();
    c->mDestroying = true;
    TearDown(c);
    auto& list = go->mComponents;
    // Looked up only after TearDown, whose callbacks may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Taken out of the list first, so the component's destructor runs when the list no longer
        // holds it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Runtime::DestroyGameObjectTree(GameObject* go) {
    SceneChanges::Note();
    // Teardown calls first, over the whole subtree, while every object is still valid.
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        order.push_back(g);
        for (Transform* c : g->transform()->children()) collect(c->gameObject());
    };
    collect(go);
    // The whole subtree is marked before any callback runs, so a DestroyNow on any part of it from
    // there returns at once.
    for (GameObject* g : order) {
        g->mPendingDestroy = true;
        g->mDestroying = true;
    }
    for (GameObject* g : order) {
        // The size is read again on each pass, so components added by a teardown callback are torn
        // down too.
        for (size_t i = 0; i < g->mComponents.size(); ++i) TearDown(g->mComponents[i].get());
    }
    // Detach the subtree's top, then delete bottom-up.
    Transform* t = go->transform();
    if (t->mParent) {
        auto& s = t->mParent->mChildren;
        s.erase(std::remove(s.begin(), s.end(), t), s.end());
        t->mParent = nullptr;
    } else {
        RemoveRoot(go);
    }
    // Parents come before children in the list, so A, B, C is deleted as C, B, A. Child lists are
    // cleared first, as they point to objects already freed.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->transform()->mChildren.clear();
        delete *it;
    }
}

void Runtime::LoadSceneNow(int index) {
    // A separate list, because each DestroyNow removes its root from mRoots.
    std::vector<GameObject*> doomed;
    for (GameObject* r : mRoots)
        if (r->mScene != -1) doomed.push_back(r);
    for (GameObject* r : doomed) DestroyNow(r);
    // Set before the loader runs, because AddRoot stamps new roots with the active scene.
    mActiveScene = index;
    if (mSceneLoader) mSceneLoader(index);
    // Copied so that a listener may add or remove listeners while they are being called.
    auto listeners = mSceneLoaded;
    for (auto& [token, fn] : listeners) {
        try {
            fn(index);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in scene-loaded listener: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in scene-loaded listener");
        }
    }
}

int Runtime::AddSceneLoadedListener(std::function<void(int)> listener) {
    int token = mNextToken++;
    mSceneLoaded[token] = std::move(listener);
    return token;
}

void Runtime::RemoveSceneLoadedListener(int token) { mSceneLoaded.erase(token); }

// Waits for the end of the frame, while DestroyImmediate acts at once; without a runtime both do
// nothing.
void Destroy(Object* object) {
    if (Runtime::HasCurrent()) Runtime::Current().DestroyDeferred(object);
}

void DestroyImmediate(Object* object) {
    if (Runtime::HasCurrent()) Runtime::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && Runtime::HasCurrent()) Runtime::Current().KeepAcrossLoads(object);
}

}  // namespace engine
