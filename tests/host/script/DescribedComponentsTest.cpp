// The UI components described once: a template field and the script property of the same name
// go through one setter, so a value out of range comes out the same from either face, and the
// image loader takes an empty path as no path from both.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "engine/core/Template.h"

namespace scripttest {
namespace {

class DescribedComponentsTest : public ScriptTest {
protected:
    // The value a template gives `field` of a new `type`, as the component then holds it.
    nlohmann::json FromTemplate(const std::string& type, const std::string& field, const nlohmann::json& value) {
        nlohmann::json tree = {
            {"name", "T"}, {"components", {{{"type", "RectTransform"}}, {{"type", type}, {"fields", {{field, value}}}}}}};
        engine::GameObject* go = engine::Template::BuildTree(tree, nullptr, "test");
        nlohmann::json captured = engine::Template::Capture(go), held;
        for (const auto& c : captured["components"])
            if (c["type"] == type) held = c["fields"][field];
        engine::DestroyImmediate(go);
        return held;
    }
};

TEST_F(DescribedComponentsTest, AValueOutOfRangeComesOutTheSameFromTemplatesAndScripts) {
    struct Case {
        const char* type;
        const char* field;
        double given;
        double held;
        bool scripted;  // false: only templates set it
    };
    const Case cases[] = {
        {"Image", "type", 9, 3, true},
        {"Image", "type", -4, 0, true},
        {"Image", "fillMethod", 9, 4, false},
        {"Image", "fillAmount", 2.5, 1, true},
        {"Text", "alignment", 12, 8, true},
        {"Text", "alignment", -1, 0, true},
        {"Text", "fontSize", 0, 1, true},
        {"Text", "horizontalOverflow", 3, 1, false},
        {"Text", "verticalOverflow", -2, 0, false},
        {"CanvasScaler", "uiScaleMode", 5, 2, true},
        {"CanvasScaler", "screenMatchMode", 7, 2, false},
        {"CanvasScaler", "matchWidthOrHeight", -3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + std::to_string(c.given));
        nlohmann::json given =
            c.given == static_cast<int>(c.given) ? nlohmann::json(static_cast<int>(c.given)) : nlohmann::json(c.given);
        EXPECT_EQ(FromTemplate(c.type, c.field, given).get<double>(), c.held) << "from a template";
        if (!c.scripted) continue;
        std::string set = "(function() local c = Engine.GameObject.New('S'):AddComponent(Engine.UI." + std::string(c.type) +
                          "); c." + c.field + " = " + given.dump() + "; return c." + c.field + " end)()";
        EXPECT_EQ(std::stod(Eval(set)), c.held) << "from a script";
    }
}

TEST_F(DescribedComponentsTest, AnEmptyImagePathIsNoPathFromEitherFace) {
    for (const nlohmann::json& none : {nlohmann::json(""), nlohmann::json()})
        EXPECT_TRUE(FromTemplate("UIImageLoader", "source", none).is_null()) << none;
    EXPECT_EQ(FromTemplate("UIImageLoader", "source", "ui/a.png"), "ui/a.png");
    ASSERT_TRUE(Run(R"lua(
        local l = Engine.GameObject.New("L"):AddComponent(UIImageLoader)
        l.source = "ui/a.png"
        assert(l.source == "ui/a.png")
        l.source = ""
        assert(l.source == nil, "an empty path was kept")
        l.source = "ui/b.png"
        l.source = nil
        assert(l.source == nil)
    )lua"));
}

}  // namespace
}  // namespace scripttest
