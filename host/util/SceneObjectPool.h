// util: a named pool of scene objects, filled once with inactive copies of one template and
// never grown: objects are handed out activated and taken back deactivated.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace lumen {

class SceneObjectPool {
public:
    // Copies made at once: more would hold a frame (and memory outside the script's cap) for
    // as long as a script's number asks; no screen shows this many pooled objects.
    static constexpr int MAX_INIT_SIZE = 4096;

    // `templateObject` is a template asset (engine::Template) or a live scene object to copy.
    // Throws std::length_error past MAX_INIT_SIZE copies.
    SceneObjectPool(std::string poolName, engine::Object* templateObject, int initSize, int maxSize,
                    engine::Transform* root);

    const std::string& poolName() const { return mPoolName; }
    int initSize() const { return mInitSize; }
    int maxSize() const { return mMaxSize; }
    size_t availableCount() const { return mAvailable.size(); }

    // The most recently stacked object, activated; none (and a warning) when the stack is empty.
    engine::GameObject* NextAvailableObject();
    // Any object is taken: deactivated, stacked and put under the pool root.
    void ReturnObjectToPool(engine::GameObject* go);

private:
    engine::GameObject* MakeCopy();

    std::string mPoolName;
    engine::Ref<engine::Object> mTemplate;
    int mInitSize;
    int mMaxSize;  // kept for callers; the pool never grows
    engine::Ref<engine::Transform> mRoot;
    std::vector<engine::Ref<engine::GameObject>> mAvailable;
};

}  // namespace lumen
