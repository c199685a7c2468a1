// Text layout as the mesh shows it: four vertices per character of the marked-up text (tags as
// quads of no area), colour tags, wrapping, alignment and truncation.
#include <algorithm>

#include "UIFixture.h"

namespace uitest {
namespace {

// Lays out short strings in a rectangle whose origin is its lower-left corner and reads the
// resulting quads back from the mesh. Since quads stay in step with the source string, a
// character's index leads straight to its vertices, and Quad turns those into a box that can be
// compared with the rectangle's edges. Most checks call mesh() right after a setter with no frame
// in between, so they rely on mesh() bringing itself up to date; the rebuild test instead counts
// rebuilds across frames.
class TextTest : public UITest {
protected:
    // Pivot and anchors are at the lower left, so vertex positions run from 0 to w and from 0 to
    // h, with y growing upwards. The tests' expected coordinates depend on this and on the font
    // size of 20.
    Text* MakeText(const std::string& s, float w = 300, float h = 100) {
        auto* canvas = MakeCanvas();
        auto* t = MakeRect(canvas, "Text", 0, 0, w, h)->gameObject()->AddComponent<Text>();
        t->SetFontSize(20);
        t->SetText(s);
        return t;
    }
    // The box of the quad of character i, from its four vertices.
    static Rect Quad(const VertexHelper& vh, int i) {
        // The box starts inside out, so the first vertex sets all four sides and the order of the
        // corners does not matter. Four coinciding vertices give width and height 0.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int k = 0; k < 4; ++k) {
            UIVertex v;
            vh.PopulateUIVertex(v, i * 4 + k);
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(TextTest, FourVerticesPerCharacterOfTheMarkedUpText) {
    const std::string marked = "go <color=blue>shop</color>!";
    auto* t = MakeText(marked);
    const VertexHelper& vh = t->mesh();
    ASSERT_EQ(vh.currentVertCount(), static_cast<int>(marked.size()) * 4);
    // Two triangles per quad make six indices; the 28 characters here give 112 vertices and 168
    // indices.
    EXPECT_EQ(vh.currentIndexCount(), static_cast<int>(marked.size()) * 6);
    for (int i = 0; i < static_cast<int>(marked.size()); ++i) {
        // "go " takes 0 to 2, the opening tag 3 to 14, "shop" 15 to 18, the closing tag 19 to 26
        // and "!" is 27. Changing the string means recounting these bounds and the vertex offsets
        // below.
        bool tag = (i >= 3 && i < 15) || (i >= 19 && i < 27);
        bool blank = marked[i] == ' ';
        Rect q = Quad(vh, i);
        if (tag || blank)
            EXPECT_EQ(q.width * q.height, 0) << "character " << i;
        else
            EXPECT_GT(q.width * q.height, 0) << "character " << i;
    }
    // The tagged word is blue, the rest white.
    UIVertex v;
    vh.PopulateUIVertex(v, 15 * 4);
    EXPECT_EQ(v.color, (Color{0, 0, 1, 1}));
    vh.PopulateUIVertex(v, 0);
    EXPECT_EQ(v.color, Color::white());
    vh.PopulateUIVertex(v, 27 * 4);
    EXPECT_EQ(v.color, Color::white());
    // Characters advance left to right on one line.
    EXPECT_LT(Quad(vh, 15).x, Quad(vh, 16).x);
    EXPECT_NEAR(Quad(vh, 0).yMax(), Quad(vh, 1).yMax(), 12);
}

TEST_F(TextTest, TagsAreOnlyColourTagsAndOnlyWithRichText) {
    auto* t = MakeText("<b>x</b> <color=#ff000080>y</color> <color=nope>z</color>");
    const VertexHelper& vh = t->mesh();
    // <b> is no tag here and shows as written; a colour tag with a bad value too.
    EXPECT_GT(Quad(vh, 0).width, 0);
    UIVertex v;
    vh.PopulateUIVertex(v, 25 * 4);  // the "y"
    EXPECT_NEAR(v.color.r, 1, 1e-3);
    EXPECT_NEAR(v.color.a, 128 / 255.0f, 1e-3);
    EXPECT_GT(Quad(vh, 37).width, 0) << "the '<' of the unknown colour shows";
    // With rich text off even a valid colour tag is plain text, so its first character has to take
    // up width.
    t->SetSupportRichText(false);
    t->SetText("<color=red>a</color>");
    EXPECT_GT(Quad(t->mesh(), 0).width, 0);
}

TEST_F(TextTest, WrapsAtTheWidthAndAlignsInTheRectangle) {
    auto* t = MakeText("alpha beta gamma delta", 120, 200);
    const VertexHelper& one = t->mesh();
    // Indices of the first letters of alpha, beta, gamma and delta in the string.
    int words[4] = {0, 6, 11, 17};
    std::vector<float> tops;
    for (int w : words) tops.push_back(Quad(one, w).yMax());
    // y grows upwards, so a smaller top for gamma than for alpha means that it sits on a lower
    // line.
    EXPECT_GT(tops[0], tops[2]) << "the text wraps onto more lines";
    for (int w : words) EXPECT_LE(Quad(one, w).xMax(), 120.5f);
    // The preferred width ignores the wrapping: it is what the text would need on one line.
    EXPECT_GT(t->preferredWidth(), 120);

    // Centred in both directions: the text's box is centred in the rectangle.
    t->SetText("mid");
    t->SetAlignment(TextAnchor::MiddleCenter);
    const VertexHelper& vh = t->mesh();
    float x0 = Quad(vh, 0).xMin(), x1 = Quad(vh, 2).xMax();
    EXPECT_NEAR((x0 + x1) / 2, 60, 2.5);
    float y0 = std::min({Quad(vh, 0).yMin(), Quad(vh, 1).yMin(), Quad(vh, 2).yMin()});
    float y1 = std::max({Quad(vh, 0).yMax(), Quad(vh, 1).yMax(), Quad(vh, 2).yMax()});
    // The rectangle is 200 high, so its middle is 100. The margin is wider than the horizontal one
    // because "mid" has no descenders, and its glyph boxes need not be centred within the line.
    EXPECT_NEAR((y0 + y1) / 2, 100, 6);

    t->SetAlignment(TextAnchor::LowerRight);
    EXPECT_NEAR(Quad(t->mesh(), 2).xMax(), 120, 2.5);
    EXPECT_LT(Quad(t->mesh(), 2).yMin(), 10);
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFit) {
    auto* t = MakeText("one\ntwo\nthree\nfour", 200, 50);
    // 3 + 5 + 4 + 3 letters and 3 line breaks make 18 characters; a line break gets a quad like
    // any other character, so the full text has 72 vertices.
    int all = 18 * 4;
    EXPECT_LT(t->mesh().currentVertCount(), all);
    EXPECT_GT(t->mesh().currentVertCount(), 0);
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->mesh().currentVertCount(), all);
    EXPECT_GT(t->preferredHeight(), 50);
    t->SetText("");
    EXPECT_EQ(t->mesh().currentVertCount(), 0);
}

TEST_F(TextTest, MeshIsRebuiltOnlyWhenSomethingChanged) {
    auto* t = MakeText("steady");
    Tick();
    int builds = t->rebuildCount();
    Frames(3);
    EXPECT_EQ(t->rebuildCount(), builds);
    // Setting an equal string must not count as a change, or a script that assigns its label anew
    // in each frame would force a rebuild every time.
    t->SetText("steady");
    Tick();
    EXPECT_EQ(t->rebuildCount(), builds);
    t->SetText("changed");
    Tick();
    EXPECT_EQ(t->rebuildCount(), builds + 1);
    // A new size can change wrapping and alignment, so it costs one rebuild although the text is
    // the same.
    t->rectTransform()->SetSizeDelta({100, 40});
    Tick();
    EXPECT_EQ(t->rebuildCount(), builds + 2);
}

TEST_F(TextTest, MeshEffectsAddShadowAndOutlineCopiesBeneath) {
    auto* t = MakeText("ab");
    int plain = t->mesh().currentVertCount();
    auto* shadow = t->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({2, -2});
    const VertexHelper& vh = t->mesh();
    ASSERT_EQ(vh.currentVertCount(), plain * 2);
    UIVertex copy, original;
    // The shadow's vertices come first in the buffer and the originals follow at offset plain (8
    // for two characters); triangles are drawn in order, so the text lands on top.
    vh.PopulateUIVertex(copy, 0);
    vh.PopulateUIVertex(original, plain);
    EXPECT_NEAR(copy.position.x - original.position.x, 2, 1e-4);
    EXPECT_NEAR(copy.position.y - original.position.y, -2, 1e-4);
    EXPECT_EQ(copy.color.r, 0);
    // The shadow has to be off before the outline is added, because effects stack: the count would
    // be multiplied by 2 as well as by 5. The outline alone gives four copies plus the original,
    // 40 vertices.
    shadow->SetEnabled(false);
    EXPECT_EQ(t->mesh().currentVertCount(), plain);
    t->gameObject()->AddComponent<Outline>();
    EXPECT_EQ(t->mesh().currentVertCount(), plain * 5);
}

}  // namespace
}  // namespace uitest
