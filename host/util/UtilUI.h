// util: Util's UI helpers: rectangles, colours, texts and the change events of controls. The
// setters do nothing when the object is absent or lacks the component they work on.
#pragma once
#include <functional>
#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine::ui {
class InputField;
}  // namespace engine::ui

namespace lumen::Util {

void SetUIAnchoredPosition3D(engine::GameObject* _child, float _x, float _y, float _z);
void SetUIAnchorPos(engine::GameObject* _child, float _x, float _y);
// Pivot and anchors are clamped to 0..1.
void SetUIPivot(engine::GameObject* _child, float _x, float _y);
void SetUIAnchorMax(engine::GameObject* _child, float _x, float _y);
void SetUIAnchorMin(engine::GameObject* _child, float _x, float _y);
void SetUISize(engine::GameObject* _child, float _x, float _y);
// A filled image gets the fill amount; any other image the width _width * _current.
void SetUIProgress(engine::GameObject* _child, float _current, int _width);

// Channels above 1 are taken as 0..255.
void SetColor(engine::GameObject* _child, float _r, float _g, float _b, float _a);
void SetText(engine::GameObject* _go, const std::string& _s);
void SetCanvasSortingOrder(engine::GameObject* _go, int _order);

// What a control reports: a slider's value, a toggle's state, an input field's text, or a
// scroll view's normalised position.
using ChangeValue = std::variant<float, bool, std::string, engine::Vector2>;
using ChangeHandler = std::function<void(engine::Component* control, int id, const ChangeValue& value)>;
using EditEndHandler = std::function<void(engine::ui::InputField* field, const std::string& text)>;
// On the first of: a slider, else a toggle, else an input field and (as well) a scroll view.
void AddChangeEvent(engine::GameObject* go, int id, ChangeHandler func);
void AddChangeEvent(engine::Component* go, int id, ChangeHandler func);
void AddEditEndEvent(engine::GameObject* go, EditEndHandler func);

}  // namespace lumen::Util
