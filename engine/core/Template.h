// core: object templates (stored scene-object trees, JSON) and Instantiate. The JSON of one
// object: {"name": "...", "active": true, "components": [{"type": "Image", "fields": {...}}],
// "children": [...]}. A "Transform"/"RectTransform" entry sets the object's transform.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Template : public Object {
public:
    Template(std::string name, nlohmann::json tree, std::string source);
    const nlohmann::json& tree() const { return mTree; }
    // Where it came from, for error messages ("Resources/PreloadView.json").
    const std::string& source() const { return mSource; }

    // Builds the tree under `parent` (or at the scene root). Awake/OnEnable run once the whole
    // tree and its references exist. Throws with the source named on a bad template.
    GameObject* Build(Transform* parent = nullptr, const std::string& rootName = "") const;

    // Builds from JSON directly (scenes, live copies).
    static GameObject* BuildTree(const nlohmann::json& tree, Transform* parent, const std::string& source,
                                 const std::string& rootName = "");
    // The JSON of a live subtree; references inside it become paths, others stay as they are.
    static nlohmann::json Capture(GameObject* root);

private:
    nlohmann::json mTree;
    std::string mSource;
};

// A copy of a template named "<name>(Clone)".
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
// A deep copy of a live object and its subtree, references inside the subtree remapped to the
// copies; the copy keeps the original's world placement when worldPositionStays.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace engine
