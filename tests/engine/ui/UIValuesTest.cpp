// The UI toolkit's value types and helpers: the colour gradient (keys, evaluation, template
// form), the rectangle offset, the plane-vector helpers, the white texture, and the hook by
// which a text subclass rebuilds its output whenever its vertices are invalidated.
#include <cmath>
#include <limits>

#include "UIFixture.h"
#include "engine/ui/DefaultTextures.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/VectorMath.h"

namespace uitest {
namespace {

// Checks small value types by comparing results with numbers worked out by hand, and exercises the
// vertex-invalidation hook through a Text subclass. Read sends a JSON snippet through the same
// FieldCodec loading that template fields use, so the gradient and offset tests cover parsing and
// refusal as well as the values. Only the hook test needs a canvas and the UI fixture; the others
// run as plain tests with no engine set up.
template <class V>
V Read(const char* json) {
    // Value-initialised, so fields that the JSON leaves out keep their defaults; the partial
    // RectOffset object below depends on that.
    V v{};
    LoadContext ctx("test.json");
    FieldCodec<V>::Load(v, nlohmann::json::parse(json), ctx);
    return v;
}

void ExpectColor(Color c, float r, float g, float b, float a, const char* what) {
    EXPECT_NEAR(c.r, r, 1e-4f) << what;
    EXPECT_NEAR(c.g, g, 1e-4f) << what;
    EXPECT_NEAR(c.b, b, 1e-4f) << what;
    EXPECT_NEAR(c.a, a, 1e-4f) << what;
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsBeyondThem) {
    Gradient g;
    // Given out of order: the keys are sorted by time.
    g.SetKeys({{Color::red(), 0.75f}, {Color{0, 0, 1, 1}, 0.25f}}, {{0.5f, 0}, {1, 1}});
    ExpectColor(g.Evaluate(0), 0, 0, 1, 0.5f, "before the first key");
    // Colour and alpha are separate tracks. Here the colour sits on its blue key while alpha is a
    // quarter of the way from 0.5 to 1, which gives 0.5 + 0.25 * 0.5 = 0.625.
    ExpectColor(g.Evaluate(0.25f), 0, 0, 1, 0.625f, "at the first key");
    // Time 0.5 is midway between the colour keys at 0.25 and 0.75, so red and blue are half each.
    ExpectColor(g.Evaluate(0.5f), 0.5f, 0, 0.5f, 0.75f, "half way");
    ExpectColor(g.Evaluate(1), 1, 0, 0, 1, "after the last key");
    ExpectColor(g.Evaluate(-3), 0, 0, 1, 0.5f, "below the range");
    ExpectColor(g.Evaluate(7), 1, 0, 0, 1, "above the range");
    ExpectColor(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0, 0, 1, 0.5f, "not a number reads as 0");

    g.SetMode(GradientMode::Fixed);
    // Without blending, a time between two keys takes the next key's value: red from 0.75, and
    // alpha 1 from the key at time 1.
    ExpectColor(g.Evaluate(0.5f), 1, 0, 0, 1, "fixed: the later key");
}

TEST(GradientTest, WithoutKeysItIsWhiteAndKeysAreBounded) {
    Gradient g;
    ExpectColor(g.Evaluate(0.3f), 1, 1, 1, 1, "no keys");
    // Nine keys are one list entry too many, and the refusal must happen before the gradient is
    // touched.
    std::vector<GradientColorKey> many(9, {Color::red(), 0});
    EXPECT_THROW(g.SetKeys(many, {}), std::invalid_argument);
    ExpectColor(g.Evaluate(0.3f), 1, 1, 1, 1, "refused keys leave the old ones");
}

TEST(GradientTest, ReadsFromTemplates) {
    auto g = Read<Gradient>(R"({"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": [1, 1, 0, 1], "time": 1}],
                                "alphaKeys": [{"alpha": 1, "time": 0}], "mode": 0})");
    ExpectColor(g.Evaluate(0.5f), 1, 0.5f, 0, 1, "red to yellow half way");
    // Saved and read back, it is the same gradient.
    SaveContext save(nullptr);
    LoadContext ctx("again.json");
    Gradient again;
    // No asset is involved, so a save context without an owner is enough for the round trip.
    FieldCodec<Gradient>::Load(again, FieldCodec<Gradient>::Save(g, save), ctx);
    EXPECT_EQ(again, g);

    // In turn: a list in place of an object, keys that are no list, a key without its colour, an
    // alpha that is text, an unknown mode, and nine alpha keys. The last must surface as
    // runtime_error, although SetKeys throws invalid_argument, which does not derive from it.
    for (const char* bad : {R"([1, 2])", R"({"colorKeys": 3})", R"({"colorKeys": [{"time": 0}]})",
                            R"({"alphaKeys": [{"alpha": "x"}]})", R"({"mode": 4})",
                            R"({"alphaKeys": [{"alpha":1},{"alpha":1},{"alpha":1},{"alpha":1},{"alpha":1},
                                              {"alpha":1},{"alpha":1},{"alpha":1},{"alpha":1}]})"})
        EXPECT_THROW(Read<Gradient>(bad), std::runtime_error) << bad;
}

TEST(RectOffsetTest, ReadsAsAListOrAnObjectAndRefusesWhatDoesNotFit) {
    // The list order is left, right, top, bottom, as the object form on the next line confirms.
    EXPECT_EQ(Read<RectOffset>("[2, 0, 3, 0]"), (RectOffset{2, 0, 3, 0}));
    EXPECT_EQ(Read<RectOffset>(R"({"left": 2, "top": 3})"), (RectOffset{2, 0, 3, 0}));
    // 4294967296 is 2 to the power 32 and would silently become 0 if it were cut to 32 bits; 4.5
    // would lose its fraction.
    for (const char* bad : {"[1, 2, 3]", "[1, 2, 3, 4.5]", "[1, 2, 3, 4294967296]", "\"2\"", R"({"left": "x"})"})
        EXPECT_THROW(Read<RectOffset>(bad), std::runtime_error) << bad;
    RectOffset wide{INT32_MAX, INT32_MAX, 0, 0};
    EXPECT_EQ(wide.horizontal(), 2LL * INT32_MAX) << "sums do not wrap";
}

TEST(VectorMathTest, AnglesCrossesAndUnitVectors) {
    namespace VM = VectorMath;
    EXPECT_NEAR(VM::Angle({1, 0}, {0, 5}), M_PI / 2, 1e-6);
    EXPECT_NEAR(VM::Angle({1, 0}, {-1, 0}), M_PI, 1e-6);
    // For nearly parallel vectors a computed cosine can round to just above 1, where acos returns
    // NaN; EXPECT_NEAR would fail on that.
    EXPECT_NEAR(VM::Angle({1, 0}, {1, 1e-8f}), 0, 1e-3);
    EXPECT_EQ(VM::Angle({0, 0}, {1, 0}), 0) << "no direction, no angle (not NaN)";
    // The sign tells the turn from the first vector to the second: positive is counter-clockwise.
    EXPECT_GT(VM::CrossZ({1, 0}, {0, 1}), 0);
    EXPECT_LT(VM::CrossZ({1, 0}, {0, -1}), 0);
    EXPECT_EQ(VM::Normalized({3, 4}), Vector2(0.6f, 0.8f));
    // A zero vector has no length to divide by, so it has to come back unchanged.
    EXPECT_EQ(VM::Normalized({0, 0}), Vector2(0, 0));
}

TEST(DefaultTexturesTest, TheWhiteTextureIsOneSharedOpaqueWhite) {
    Texture2D* t = WhiteTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, WhiteTexture());
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) EXPECT_EQ(t->GetPixel(x, y), Color::white());
}

// A label that shows its text in capitals, rebuilt from the hook.
class ShoutText : public Text {
public:
    // The base class runs first so that the mesh is marked stale as usual. The text is already the
    // new one when this is called, which is why shown is correct straight after SetText without a
    // frame.
    void SetVerticesDirty() override {
        Text::SetVerticesDirty();
        ++rebuilds;
        shown.clear();
        // toupper is undefined for negative values, and char may be signed, hence the cast by way
        // of unsigned char.
        for (char c : text()) shown.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    std::string shown;
    int rebuilds = 0;
    // Filled only when the mesh is built, so mesh() has to be called before this is read.
    render::TextLayoutResult last;

protected:
    void OnPopulateMesh(VertexHelper& vh) override { last = PopulateText(shown, vh); }
};

class TextHookTest : public UITest {};

TEST_F(TextHookTest, ASubclassRebuildsItsOutputWheneverItsVerticesAreInvalidated) {
    auto* canvas = MakeCanvas();
    auto* t = MakeRect(canvas, "Shout", 0, 0, 60, 200)->gameObject()->AddComponent<ShoutText>();
    t->SetText("ab cd ef");
    EXPECT_EQ(t->shown, "AB CD EF");
    // Creating the label and setting its text have already invalidated it, so only the difference
    // from here on is meaningful.
    int before = t->rebuilds;
    // Invalidated by the base class's own setters too (colour, enabling, mesh effects).
    t->SetColor(Color::red());
    t->SetAllDirty();
    EXPECT_EQ(t->rebuilds, before + 2);
    // The mesh is the subclass's text, and the layout tells each quad's line.
    const VertexHelper& vh = t->mesh();
    // "ab cd ef" is 8 characters including both spaces, and the quad count stays the same however
    // the words wrap.
    EXPECT_EQ(vh.currentVertCount(), 8 * 4);
    ASSERT_EQ(t->last.quads.size(), 8u);
    EXPECT_EQ(t->last.quads.front().line, 0);
    EXPECT_GT(t->last.quads.back().line, 0) << "a 60-unit label wraps the words";
}

}  // namespace
}  // namespace uitest
