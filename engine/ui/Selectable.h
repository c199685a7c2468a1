// ui: the base of the controls: interactable (also through canvas groups above), and a colour
// tint of the target graphic for the normal, highlighted, pressed and disabled states.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Graphic;

// UpdateTint picks one of these by priority: disabled wins over pressed, pressed over highlighted,
// and normal is what remains.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    // Scales alpha as well as the colour channels, so 0.5 also halves the opacity.
    float colorMultiplier = 1;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // None stops UpdateTint and the reset in OnDisable from touching the graphic.
    enum class Transition { None = 0, ColorTint = 1 };

    static void Describe(auto& t) {
        using S = Selectable;
        // interactable and targetGraphic go through setters that retint at once, while transition
        // is written directly to its member.
        t.Doc("The base of the UI controls: interactability and a colour tint per state.").Base(As<Behaviour>);
        t.Property("interactable", &S::interactable, &S::SetInteractable,
                   "Whether the control takes input; false tints it as disabled.")
            .Property(
                "targetGraphic", [](const S& s) { return s.mTargetGraphic; },
                [](S& s, Ref<Graphic> g) { s.SetTargetGraphic(g.Get()); },
                "The graphic tinted for the normal, highlighted, pressed and disabled states.")
            .Field("transition", &S::mTransition, "ColorTint tints the target graphic by state; None leaves it as it is.",
                   Face::TemplateOnly);
    }

    // The control's own flag alone. Input code should ask IsInteractable(), which also counts the
    // enabled state and the canvas groups.
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool v);
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return mTargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    Transition transition() const { return mTransition; }
    // Stores the mode without retinting, so the graphic keeps its present colour for now.
    void SetTransition(Transition t) { mTransition = t; }
    const ColorBlock& colors() const { return mColors; }
    void SetColors(const ColorBlock& c);

    bool isPointerInside() const { return mPointerInside; }
    bool isPointerDown() const { return mPointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

protected:
    // Protected, so it exists as the base of a concrete control and not by itself.
    Selectable() = default;
    void Awake() override;
    // Applies the tint that UpdateTint skipped while the control was inactive. An override has to
    // call this version, or the graphic stays untinted until the next state change.
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    void UpdateTint();

    bool mInteractable = true;
    // Awake fills this from the control's own object if it is still empty, so a graphic set
    // earlier is kept.
    Ref<Graphic> mTargetGraphic;
    Transition mTransition = Transition::ColorTint;
    ColorBlock mColors;
    // Both pointer flags are cleared on disable, so a control that is hidden while pressed does
    // not come back looking pressed.
    bool mPointerInside = false;
    // Follows the left button alone.
    bool mPointerDown = false;
    // Records selection but has no part in the choice of tint.
    bool mSelected = false;
};

}  // namespace engine::ui
