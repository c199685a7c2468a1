// Util: UI rectangles, widgets and the change-event bridges toward script functions.
#include "host/util/UtilUI.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"  // ScrollRect.h's inline accessors need it
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace lumen {
namespace {

// A UI object's rectangle is its transform, so a cast finds it and no component lookup is needed.
// The answer is null for a null object and for one with a plain transform, which is how the
// setters below come to do nothing.
engine::ui::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::ui::RectTransform*>(go->transform()) : nullptr;
}

// Each axis is limited by itself: (1.5, -0.2) becomes (1, 0).
engine::Vector2 Clamp01(float x, float y) { return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)}; }

// Both scales are accepted: a channel above 1 is taken as 0..255.
float Channel(float v) { return v > 1 ? v / 255.0f : v; }

}  // namespace

void Util::SetUIAnchoredPosition3D(engine::GameObject* _child, float _x, float _y, float _z) {
    if (auto* r = RectOf(_child)) r->SetAnchoredPosition3D({_x, _y, _z});
}

void Util::SetUIAnchorPos(engine::GameObject* _child, float _x, float _y) {
    if (auto* r = RectOf(_child)) r->SetAnchoredPosition({_x, _y});
}

void Util::SetUIPivot(engine::GameObject* _child, float _x, float _y) {
    if (auto* r = RectOf(_child)) r->SetPivot(Clamp01(_x, _y));
}

void Util::SetUIAnchorMax(engine::GameObject* _child, float _x, float _y) {
    if (auto* r = RectOf(_child)) r->SetAnchorMax(Clamp01(_x, _y));
}

void Util::SetUIAnchorMin(engine::GameObject* _child, float _x, float _y) {
    if (auto* r = RectOf(_child)) r->SetAnchorMin(Clamp01(_x, _y));
}

void Util::SetUISize(engine::GameObject* _child, float _x, float _y) {
    if (auto* r = RectOf(_child)) r->SetSizeDelta({_x, _y});
}

void Util::SetUIProgress(engine::GameObject* _child, float _current, int _width) {
    auto* image = _child ? _child->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    // A filled image shows progress by its fill and keeps its size, so this branch returns before
    // the width is touched and `_width` goes unused.
    if (image->type() == engine::ui::Image::Type::Filled) {
        image->SetFillAmount(_current);
        return;
    }
    auto* rect = RectOf(_child);
    if (!rect) return;
    // Drops the fraction of the current height: 24.7 is written back as 24.
    float height = std::trunc(rect->rect().height);
    // With `_width` 200 and `_current` 0.25 the width becomes 50. The product is not limited here,
    // so 1.5 would give 300.
    SetUISize(_child, static_cast<float>(_width) * _current, height);
}

void Util::SetColor(engine::GameObject* _child, float _r, float _g, float _b, float _a) {
    auto* graphic = _child ? _child->GetComponent<engine::ui::Graphic>() : nullptr;
    // Channels are judged one by one: (255, 51, 0, 1) becomes (1, 0.2, 0, 1). Exactly 1 means
    // full, on either scale.
    if (graphic) graphic->SetColor({Channel(_r), Channel(_g), Channel(_b), Channel(_a)});
}

void Util::SetText(engine::GameObject* _go, const std::string& _s) {
    auto* text = _go ? _go->GetComponent<engine::ui::Text>() : nullptr;
    if (text) text->SetText(_s);
}

void Util::SetCanvasSortingOrder(engine::GameObject* _go, int _order) {
    auto* canvas = _go ? _go->GetComponent<engine::ui::Canvas>() : nullptr;
    if (!canvas) return;
    // Has to be on for the canvas's own order to count.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(_order);
}

void Util::AddChangeEvent(engine::Component* go, int id, ChangeHandler func) {
    // The conditional has the type GameObject*, so this picks the other overload even for null and
    // does not call itself. The handler later receives the control found on the object, not the
    // component passed here.
    AddChangeEvent(go ? go->gameObject() : nullptr, id, std::move(func));
}

void Util::AddChangeEvent(engine::GameObject* go, int id, ChangeHandler func) {
    // An empty handler is refused now, because calling it at the first change would throw.
    if (!go || !func) return;
    // Each listener keeps its own copy of the handler and the control it was found on; the
    // control's event owns the listener, so the record lives exactly as long as the control.
    if (auto* slider = go->GetComponent<engine::ui::Slider>()) {
        // Nothing here looks for or removes an earlier listener. in_place_type names the variant's
        // alternative outright, so no conversion can choose another one for the reported value.
        slider->onValueChanged.AddListener(
            [slider, id, func](float value) { func(slider, id, ChangeValue(std::in_place_type<float>, value)); });
        return;
    }
    if (auto* toggle = go->GetComponent<engine::ui::Toggle>()) {
        toggle->onValueChanged.AddListener(
            [toggle, id, func](bool on) { func(toggle, id, ChangeValue(std::in_place_type<bool>, on)); });
        return;
    }
    // There is no return after this branch: an object with both an input field and a scroll view
    // reports both under the same `id`, and the handler tells them apart by the control or the
    // type of the value.
    if (auto* input = go->GetComponent<engine::ui::InputField>())
        input->onValueChanged.AddListener([input, id, func](const std::string& text) {
            func(input, id, ChangeValue(std::in_place_type<std::string>, text));
        });
    if (auto* scroll = go->GetComponent<engine::ui::ScrollRect>())
        scroll->onValueChanged.AddListener([scroll, id, func](engine::Vector2 position) {
            func(scroll, id, ChangeValue(std::in_place_type<engine::Vector2>, position));
        });
}

void Util::AddEditEndEvent(engine::GameObject* go, EditEndHandler func) {
    auto* input = go ? go->GetComponent<engine::ui::InputField>() : nullptr;
    if (!input || !func) return;
    // Captured by value, since the parameters end with this call while the listener stays on the
    // field.
    input->onEndEdit.AddListener([input, func](const std::string& text) { func(input, text); });
}

}  // namespace lumen
