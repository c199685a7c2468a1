#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
    if (Runtime::HasCurrent()) {
        Runtime::Current().scheduler().StopAll(this);
        Runtime::Current().Unregister(this);
    }
}

void Behaviour::SetEnabled(bool value) {
    if (mEnabled == value) return;
    mEnabled = value;
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroyed()) return;
    if (value) {
        if (!mAwoken) {
            mAwoken = true;
            SafeStep(this, "Awake", [&] { Awake(); });
        }
        if (!mLive && mEnabled) {
            mLive = true;
            SafeStep(this, "OnEnable", [&] { OnEnable(); });
            if (!mStarted) Runtime::Current().QueueStart(this);
        }
    } else if (mLive) {
        mLive = false;
        SafeStep(this, "OnDisable", [&] { OnDisable(); });
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy();
}

CoHandle Behaviour::StartCoroutine(Co task) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (gameObject() ? gameObject()->name() : std::string()) + "' is inactive!");
        return {};
    }
    return {Runtime::Current().scheduler().Start(this, std::move(task))};
}

void Behaviour::StopCoroutine(CoHandle handle) {
    if (handle) Runtime::Current().scheduler().Stop(handle.id);
}

void Behaviour::StopAllCoroutines() { Runtime::Current().scheduler().StopAll(this); }

}  // namespace engine
