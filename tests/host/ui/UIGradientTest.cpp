// UIGradient: the ramp over a graphic's vertices (vertical and horizontal, with an offset), a
// flat mesh and a gradient without keys, an inactive effect, and the drawn pixels.
#include <cmath>

#include "GraphicsFixture.h"
#include "engine/render/FrameRenderer.h"
#include "host/ui/UIGradient.h"

namespace graphicstest {
namespace {

using lumen::UIGradient;

// Red and yellow differ in green alone, so on this ramp the green channel equals the ramp position
// t, and a test can read t straight from a vertex colour.
Gradient RedToYellow() {
    Gradient g;
    g.SetKeys({{Color::red(), 0}, {Color{1, 1, 0, 1}, 1}}, {{1, 0}, {1, 1}});
    return g;
}

class UIGradientTest : public GraphicsTest {
protected:
    // Makes a graphic of type G in a w by h rectangle at (10, 10), with the effect on the same
    // object. The gradient is assigned after both components exist, and SetAllDirty then has the
    // mesh built again with it.
    template <class G>
    std::pair<G*, UIGradient*> Make(float w, float h) {
        auto* canvas = MakeCanvas();
        GameObject* go = MakeRect(canvas, "Panel", 10, 10, w, h)->gameObject();
        auto* g = go->AddComponent<G>();
        auto* effect = go->AddComponent<UIGradient>();
        effect->gradient = RedToYellow();
        g->SetAllDirty();
        return {g, effect};
    }
};

TEST_F(UIGradientTest, AVerticalRampRunsFromTheLowestVertexToTheHighest) {
    auto [text, effect] = Make<Text>(300, 60);
    text->SetFontSize(30);
    text->SetText("Wally");
    const VertexHelper& vh = text->mesh();
    float lo = 1e9f, hi = -1e9f;
    // The ramp is measured on the vertices themselves, since the glyphs need not fill the 60 high
    // rectangle.
    for (const auto& v : vh.vertices()) lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
    for (const auto& v : vh.vertices()) {
        float t = (v.position.y - lo) / (hi - lo);
        EXPECT_NEAR(v.color.r, 1, 1e-6f);
        // The tolerance is one step of an 8-bit channel plus a little float slack.
        EXPECT_NEAR(v.color.g, t, 1.0f / 255 + 1e-4f) << "green follows the height";
        EXPECT_NEAR(v.color.b, 0, 1e-6f);
    }
    // The colour replaces the graphic's own: a blue text is still red to yellow.
    text->SetColor(Color{0, 0, 1, 1});
    for (const auto& v : text->mesh().vertices()) EXPECT_EQ(v.color.b, 0);
}

TEST_F(UIGradientTest, HorizontalWithAnOffsetAndWhatAnInactiveEffectLeaves) {
    auto [image, effect] = Make<Image>(100, 40);
    effect->GradientType = UIGradient::Type::Horizontal;
    effect->Offset = 0.5f;
    image->SetAllDirty();
    // The left edge runs at -0.5 (clamped to red), the right at 0.5 (orange).
    for (const auto& v : image->mesh().vertices()) {
        // The image is 100 wide, so 50 tells the left edge's vertices from the right edge's.
        bool left = v.position.x < 50;
        EXPECT_NEAR(v.color.g, left ? 0 : 0.5f, 1.0f / 255) << v.position.x;
    }
    // No SetAllDirty follows: switching the effect off must itself lead to a new mesh.
    effect->SetEnabled(false);
    for (const auto& v : image->mesh().vertices()) EXPECT_EQ(v.color, Color::white()) << "the mesh as the image made it";
}

TEST_F(UIGradientTest, AFlatMeshUsesTheOffsetAloneAndNoKeysDrawWhite) {
    auto [image, effect] = Make<Image>(100, 0);
    effect->Offset = -0.5f;
    image->SetAllDirty();
    // Without this check an empty mesh would pass the loop below untested.
    ASSERT_GT(image->mesh().currentVertCount(), 0);
    for (const auto& v : image->mesh().vertices()) {
        EXPECT_FALSE(std::isnan(v.color.g));
        EXPECT_NEAR(v.color.g, 0.5f, 1.0f / 255) << "t = 0 - (-0.5)";
    }
    // The black image colour makes the result telling: white can then come just from the empty
    // gradient, not from the image.
    effect->gradient = Gradient{};
    image->SetColor(Color::black());
    for (const auto& v : image->mesh().vertices()) EXPECT_EQ(v.color, Color::white());
}

TEST_F(UIGradientTest, ThePanelIsDrawnRedAtTheBottomAndYellowAtTheTop) {
    // With 101 rows from y = 10, row 60 is the exact middle: its centre lies at (60.5 - 10) / 101
    // = 0.5, which gives green 128. The end rows lie half a pixel inside the ramp, about 1 step of
    // 255 off the pure colours, well within the tolerance of 6.
    Make<Image>(100, 101);
    render::FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    EXPECT_TRUE(Near(At(f, 60, 10), 255, 0, 0, 6)) << "bottom row";
    EXPECT_TRUE(Near(At(f, 60, 60), 255, 128, 0, 6)) << "middle row";
    EXPECT_TRUE(Near(At(f, 60, 110), 255, 255, 0, 6)) << "top row";
}

}  // namespace
}  // namespace graphicstest
