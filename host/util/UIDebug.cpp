/*
 * Text logged from anywhere ends up in one static list of lines, and a component in the scene
 * draws that list on each GUI pass. The Log overloads turn their input into lines and hand them to
 * LogString, which trims the list, appends and makes sure the drawing object exists. DrawBounds is
 * separate and leaves the list alone.
 */
#include "host/util/UIDebug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/DebugLines.h"
#include "engine/gui/GUI.h"
#include "host/core/NumberText.h"

namespace lumen {

void UIDebug::Log(const std::string& s) {
    if (s.empty()) return;
    size_t start = 0;
    while (true) {
        size_t feed = s.find('\n', start);
        // "a\nb" gives the lines "a" and "b"; a trailing feed, as in "a\n", gives "a" and then an
        // empty line.
        LogString(s.substr(start, feed == std::string::npos ? std::string::npos : feed - start));
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
}

std::string UIDebug::TextOf(const AnyValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return NumberText::ToShortestText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

void UIDebug::Log(const std::vector<AnyValue>& objs) {
    std::string line;
    for (size_t i = 0; i < objs.size(); ++i) {
        if (i > 0) line += ", ";
        line += TextOf(objs[i]);
    }
    LogString(line);
}

void UIDebug::LogString(const std::string& text) {
    // The oldest line goes before the new one is added, so the list never grows past MAX_LINES.
    if (mLines.size() >= MAX_LINES) mLines.erase(mLines.begin());
    mLines.push_back(text);
    CreateInstance();
}

void UIDebug::Clear() { mLines.clear(); }

void UIDebug::CreateInstance() {
    // Without a running engine the lines are still stored, and each later LogString tries again to
    // create the object.
    if (mInstance || !engine::Runtime::HasCurrent()) return;
    mInstance = engine::GameObject::Create("UIDebug")->AddComponent<UIDebug>();
}

void UIDebug::OnGUI() {
    engine::Rect rect{5, 5, 1000, 22};
    for (const auto& line : mLines) {
        // Drawn twice, one unit apart diagonally, so the red reads on any background.
        engine::gui::GUI::SetColor(engine::Color::red());
        engine::gui::GUI::Label(rect, line);
        rect.x -= 1;
        rect.y -= 1;
        engine::gui::GUI::SetColor(engine::Color::red());
        engine::gui::GUI::Label(rect, line);
        rect.x += 1;
        // With the 1 taken off above, each line starts 17 below the previous one: 5, 22, 39.
        rect.y += 18;
    }
}

void UIDebug::DrawBounds(const engine::Bounds& b) {
    engine::Vector3 min = b.min(), max = b.max();
    // All four edges lie at the depth of the box's centre.
    float z = b.center.z;
    const engine::Color red = engine::Color::red();
    using engine::gui::DebugLines;
    DebugLines::DrawLine({min.x, min.y, z}, {max.x, min.y, z}, red);
    DebugLines::DrawLine({min.x, min.y, z}, {min.x, max.y, z}, red);
    DebugLines::DrawLine({max.x, min.y, z}, {max.x, max.y, z}, red);
    DebugLines::DrawLine({min.x, max.y, z}, {max.x, max.y, z}, red);
}

}  // namespace lumen
