// ui: fades and locks a whole subtree: its alpha multiplies into every graphic below, and it can
// make the controls below non-interactable or let pointer events pass through them.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/SceneChanges.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

class CanvasGroup : public Behaviour {
public:
    static void Describe(auto& t) {
        using G = CanvasGroup;
        t.Doc("Fades and locks a whole UI subtree.").Base(As<Behaviour>);
        t.Property("alpha", &G::alpha, &G::SetAlpha, "Opacity multiplied into every graphic below, 0 to 1 (clamped).")
            .Property("interactable", &G::interactable, &G::SetInteractable,
                      "False makes the controls below non-interactable.")
            .Property("blocksRaycasts", &G::blocksRaycasts, &G::SetBlocksRaycasts,
                      "False lets pointer events pass through the graphics below.")
            .Property("ignoreParentGroups", &G::ignoreParentGroups, &G::SetIgnoreParentGroups,
                      "True stops the groups above from affecting this subtree.");
    }
    CanvasGroup() = default;

    float alpha() const { return mAlpha; }
    void SetAlpha(float a);  // clamped to 0..1
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool v) { mInteractable = v; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { mBlocksRaycasts = v; }
    bool ignoreParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoreParentGroups(bool v) {
        if (v != mIgnoreParentGroups) SceneChanges::Note();  // which groups reach a graphic
        mIgnoreParentGroups = v;
    }

    // The combined effect of the enabled groups on `go` and above it.
    static float AlphaFor(const GameObject* go);
    static bool InteractableFor(const GameObject* go);
    static bool BlocksRaycastsFor(const GameObject* go);

private:
    float mAlpha = 1;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace engine::ui
