// UIs built from templates: UI rectangles in place of plain transforms, sprites, textures and
// fonts from built-in resources, references inside the template, and copies of live UIs.
#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"

namespace uitest {
namespace {

// Parses JSON text, builds objects from it with Template::BuildTree and reads them back by child
// name and component. SetUp writes one image and one sprite description before each test, and the
// templates refer to them by resource path. The first two tests also copy the built objects with
// Instantiate, so a field has to survive both the build and the copy. The first test goes on to
// draw a frame, and the last one expects the build to throw.
class TemplateTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Later checks depend on this size and colour: the 8 comes back as the width of the loaded
        // texture, and the green is what the drawn panel must show.
        Texture2D tex(8, 4, "panel");
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) tex.SetPixel(x, y, Color::green());
        WriteAppFile("Resources/UI/panel.png", tex.EncodePNG());
        // The sprite names its texture as "UI/panel", the path below Resources without the
        // extension. Its rect covers all 8 x 4 pixels, and only the border sets it apart from the
        // plain image.
        WriteAppFile("Resources/UI/panel_sliced.sprite",
                     R"({"texture": "UI/panel", "rect": [0, 0, 8, 4], "border": [2, 1, 2, 1]})");
    }
};

TEST_F(TemplateTest, BuildsAWholeScreenFromJson) {
    // A "ref" is a path that starts at the children of the root, without the root's own name:
    // "Slider/Fill Area/Fill" goes down from Screen. The slider's node comes before the Fill it
    // points to, so the reference can only be resolved once the children exist.
    auto tree = nlohmann::json::parse(R"({
      "name": "Screen",
      "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
      "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [10, 20], "sizeDelta": [80, 40]}},
          {"type": "Image", "fields": {"sprite": {"resource": "UI/panel_sliced"}, "type": 1, "color": "#FFFFFF"}}]},
        {"name": "Photo", "components": [
          {"type": "RectTransform"},
          {"type": "RawImage", "fields": {"texture": {"resource": "UI/panel"}, "uvRect": [0, 0, 0.5, 1]}}]},
        {"name": "Icon", "components": [
          {"type": "RectTransform"},
          {"type": "Image", "fields": {"sprite": {"resource": "UI/panel"}}}]},
        {"name": "Cut", "components": [
          {"type": "RectTransform"},
          {"type": "RawImage", "fields": {"texture": {"resource": "UI/panel_sliced"}}}]},
        {"name": "Slider", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}},
          {"type": "Slider", "fields": {"fillRect": {"ref": "Slider/Fill Area/Fill"}, "minValue": 0, "maxValue": 1, "value": 0.25}}],
         "children": [{"name": "Fill Area", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
           "children": [{"name": "Fill", "components": [
              {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}, {"type": "Image"}]}]}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [160, 30]}},
          {"type": "Text", "fields": {"text": "Hi", "fontSize": 18, "alignment": 4, "color": [1, 0, 0, 1]}}]}
      ]})");
    auto* canvas = MakeCanvas();
    // The last argument names the source of the template; the error text checked in the last test
    // has to contain such a name.
    GameObject* screen = Template::BuildTree(tree, canvas, "screen.json");
    auto* panel = dynamic_cast<RectTransform*>(screen->transform()->Find("Panel"));
    ASSERT_NE(panel, nullptr) << "the UI rectangle replaced the plain transform";
    EXPECT_EQ(panel->rect().size(), Vector2(80, 40));
    // Screen is stretched over the canvas and Panel keeps its default centred anchors and pivot,
    // so the local position equals the anchored position (10, 20).
    EXPECT_TRUE(NearlyEqual(panel->localPosition(), {10, 20, 0}));
    auto* image = panel->GetComponent<Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->border(), (Vector4{2, 1, 2, 1}));
    // The template gives the enum as a number: 1 is read as Sliced here, and 4 as MiddleCenter for
    // the label's alignment below.
    EXPECT_EQ(image->type(), Image::Type::Sliced);
    auto* raw = screen->transform()->Find("Photo")->GetComponent<RawImage>();
    ASSERT_NE(raw->texture(), nullptr);
    // The uvRect takes only the left half, but it selects what is shown and leaves the texture at
    // its full width of 8.
    EXPECT_EQ(raw->texture()->width(), 8);
    // An image file given to a sprite field gives the whole image as the sprite.
    auto* icon = screen->transform()->Find("Icon")->GetComponent<Image>();
    ASSERT_NE(icon->sprite(), nullptr);
    // This compares pointers, so the sprite and the raw image must share one loaded texture; two
    // equal copies would fail.
    EXPECT_EQ(icon->sprite()->texture(), raw->texture());
    // And a sprite given to a texture field gives its texture.
    EXPECT_EQ(screen->transform()->Find("Cut")->GetComponent<RawImage>()->texture(), raw->texture());
    auto* slider = screen->transform()->Find("Slider")->GetComponent<Slider>();
    ASSERT_NE(slider->fillRect(), nullptr);
    // The value 0.25 in the range 0 to 1 puts the right anchor of the fill a quarter of the way
    // across its area.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.25f);
    auto* label = screen->transform()->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Hi");
    EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(label->color(), Color::red());

    // A live copy keeps every field.
    GameObject* copy = Instantiate(screen, canvas);
    auto* copiedSlider = copy->transform()->Find("Slider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(copiedSlider->value(), 0.25f);
    // The copy's reference must lead to the Fill inside the copy. If it still led to the original,
    // moving one slider would resize the other's fill.
    EXPECT_NE(copiedSlider->fillRect(), slider->fillRect());
    EXPECT_EQ(copiedSlider->fillRect()->gameObject()->name(), "Fill");
    EXPECT_EQ(copy->transform()->Find("Label")->GetComponent<Text>()->text(), "Hi");
    EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform()->Find("Panel"))->sizeDelta(), Vector2(80, 40));

    render::FrameRenderer fr;
    Tick();
    // The slider covers y 140 to 160 and the label y 135 to 165 around the centre at 150, so
    // neither reaches the point tested at y 170.
    const Texture2D& f = fr.frame();
    // The panel is centred at (200 + 10, 150 + 20) and green.
    EXPECT_TRUE(Near(At(f, 210, 170), 0, 255, 0));
}

// A control's template fields go through the setters scripts use, in the order its descriptor
// gives: a range, a step count or a length limit comes before the value it bounds, in a fresh
// build and in a live copy.
TEST_F(TemplateTest, ControlsTakeTheirBoundsBeforeTheirValue) {
    // Every reader returns text, so one table can hold numbers, strings and flags. Expected
    // numbers pass through the same std::to_string as the values read, which gives both the same
    // digits.
    struct Case {
        const char* type;
        const char* fields;
        std::function<std::string(GameObject*)> read;
        std::string want;
    };
    // nlohmann::json sorts object keys, so the order written here is lost in the parse;
    // "wholeNumbers" sorts after "value", so in the 6.6 row key order differs from bounds first.
    // With 3 steps a scrollbar can stand at 0, 0.5 or 1, and 0.4 goes to the nearest, 0.5.
    const std::vector<Case> cases = {
        {"Slider", R"({"value": 7, "minValue": 2, "maxValue": 10})",
         [](GameObject* g) { return std::to_string(g->GetComponent<Slider>()->value()); }, std::to_string(7.0f)},
        {"Slider", R"({"value": 6.6, "wholeNumbers": true, "maxValue": 10})",
         [](GameObject* g) { return std::to_string(g->GetComponent<Slider>()->value()); }, std::to_string(7.0f)},
        {"Scrollbar", R"({"value": 0.4, "numberOfSteps": 3})",
         [](GameObject* g) { return std::to_string(g->GetComponent<Scrollbar>()->value()); }, std::to_string(0.5f)},
        {"InputField", R"({"text": "abcdef", "characterLimit": 3})",
         [](GameObject* g) { return g->GetComponent<InputField>()->text(); }, "abc"},
        {"Toggle", R"({"isOn": false})",
         [](GameObject* g) { return std::string(g->GetComponent<Toggle>()->isOn() ? "on" : "off"); }, "off"},
    };
    auto* canvas = MakeCanvas();
    for (const auto& c : cases) {
        // The first piece is made a std::string because two character pointers can't be added; the
        // type and the fields are then spliced in as raw JSON.
        auto tree = nlohmann::json::parse(std::string(R"({"name": "Control", "components": [{"type": "RectTransform"},
            {"type": ")") + c.type + R"(", "fields": )" +
                                          c.fields + "}]}");
        GameObject* built = Template::BuildTree(tree, canvas, "control.json");
        EXPECT_EQ(c.read(built), c.want) << c.type << " " << c.fields;
        EXPECT_EQ(c.read(Instantiate(built, canvas)), c.want) << "a copy of " << c.type << " " << c.fields;
    }
}

// A control whose node is inactive never goes live, so its target graphic elsewhere keeps the
// colour it has: the template's reference, set through the control's setter while the tree is
// asleep, tints nothing (neither does a script's, while the control is disabled).
TEST_F(TemplateTest, AnAsleepControlLeavesItsGraphicUntinted) {
    // With interactable false, a live control would give Face its disabled colour, so any tint
    // that leaks out of the sleeping control is visible.
    auto tree = nlohmann::json::parse(R"({"name": "Row", "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "Face", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Button", "active": false, "components": [{"type": "RectTransform"},
          {"type": "Toggle", "fields": {"interactable": false, "targetGraphic": {"ref": "Face"},
                                        "graphic": {"ref": "Mark"}, "isOn": false}}]}]})");
    auto* canvas = MakeCanvas();
    GameObject* row = Template::BuildTree(tree, canvas, "row.json");
    Tick();
    auto* face = row->transform()->Find("Face")->GetComponent<Image>();
    auto* mark = row->transform()->Find("Mark")->GetComponent<Image>();
    auto* toggle = row->transform()->Find("Button")->GetComponent<Toggle>();
    // Without this, an unresolved reference would also leave Face white and the next check would
    // prove nothing.
    ASSERT_EQ(toggle->targetGraphic(), face);
    EXPECT_EQ(face->rendererColor(), Color::white()) << "no disabled tint from a control that never woke";
    EXPECT_EQ(mark->rendererColor().a, 0) << "the check mark follows isOn from the start";

    // There is no Tick before the check, so waking the control must tint the graphic within this
    // call.
    toggle->gameObject()->SetActive(true);
    EXPECT_EQ(face->rendererColor(), toggle->colors().disabledColor) << "live, the control tints its graphic";
    toggle->SetEnabled(false);
    EXPECT_EQ(face->rendererColor(), Color::white());
    // The toggle is already not interactable, so it is switched on first to make the second call a
    // real change.
    toggle->SetInteractable(true);
    toggle->SetInteractable(false);
    EXPECT_EQ(face->rendererColor(), Color::white()) << "a disabled control tints nothing";
}

TEST_F(TemplateTest, BadReferencesNameTheFieldAndTheFile) {
    auto tree = nlohmann::json::parse(R"({"name": "X", "components": [
        {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": {"resource": "UI/none"}}}]})");
    try {
        // SetUp writes no "UI/none", so the build must throw. FAIL is reached only if it returns
        // normally.
        Template::BuildTree(tree, nullptr, "bad.json");
        FAIL();
    } catch (const std::runtime_error& e) {
        // Only the file name and the Type.field pair are looked for, which leaves the rest of the
        // message free to change.
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Image.sprite"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace uitest
