// UILineRenderer: the corners of its quads (segments, caps, miter and bevel joins), pair mode,
// the point operations and their refusals, following points, and its drawn texture.
#include <cmath>

#include "GraphicsFixture.h"
#include "engine/render/FrameRenderer.h"
#include "host/ui/UILineRenderer.h"

namespace graphicstest {
namespace {

using lumen::JoinType;
using lumen::PositionType;
using lumen::UILineRenderer;

class UILineRendererTest : public GraphicsTest {
protected:
    UILineRenderer* Make(std::initializer_list<Vector2> pts) {
        auto* canvas = MakeCanvas();
        auto* line = MakeRect(canvas, "Line", 0, 0, 400, 300)->gameObject()->AddComponent<UILineRenderer>();
        for (Vector2 p : pts) line->AddVector2Point(p);
        return line;
    }
    // The mesh rebuilt now; its vertices' positions, four per quad.
    static std::vector<Vector2> Corners(UILineRenderer* l) {
        l->SetAllDirty();
        std::vector<Vector2> out;
        for (const auto& v : l->mesh().vertices()) out.push_back({v.position.x, v.position.y});
        return out;
    }
    static void ExpectQuad(const std::vector<Vector2>& c, size_t quad, std::array<Vector2, 4> expected) {
        ASSERT_GE(c.size(), quad * 4 + 4);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(c[quad * 4 + k].x, expected[k].x, 1e-3f) << "quad " << quad << " corner " << k;
            EXPECT_NEAR(c[quad * 4 + k].y, expected[k].y, 1e-3f) << "quad " << quad << " corner " << k;
        }
    }
    static bool Finite(const std::vector<Vector2>& c) {
        for (Vector2 p : c)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        return true;
    }
};

TEST_F(UILineRendererTest, OneSegmentAndItsCaps) {
    auto* line = Make({{0, 0}, {100, 0}});
    auto c = Corners(line);
    ASSERT_EQ(c.size(), 4u);
    ExpectQuad(c, 0, {Vector2{0, -1}, {0, 1}, {100, 1}, {100, -1}});
    // The middle column of the texture is stretched over the segment.
    EXPECT_EQ(line->mesh().vertices()[0].uv0, Vector2(0.5f, 0));
    EXPECT_EQ(line->mesh().vertices()[2].uv0, Vector2(0.5f, 1));

    line->lineCaps = true;
    c = Corners(line);
    // A join goes in before the quad it follows: flat join, start cap, flat join, segment, end cap.
    ASSERT_EQ(c.size(), 5u * 4);
    ExpectQuad(c, 1, {Vector2{-1, -1}, {-1, 1}, {0, 1}, {0, -1}});
    ExpectQuad(c, 4, {Vector2{100, -1}, {100, 1}, {101, 1}, {101, -1}});
    EXPECT_EQ(line->mesh().vertices()[4].uv0, Vector2(0, 0)) << "the start cap takes the left of the texture";
    EXPECT_EQ(line->mesh().vertices()[16 + 2].uv0, Vector2(1, 1)) << "the end cap the right";
}

TEST_F(UILineRendererTest, MiterAndBevelAtARightAngleAndTheBevelFallbackOnASharpTurn) {
    auto* line = Make({{0, 0}, {100, 0}, {100, 100}});
    line->lineJoin = JoinType::Miter;
    auto c = Corners(line);
    // Mitred: two quads meeting at (99, 1) inside and (101, -1) outside; no join quad.
    ASSERT_EQ(c.size(), 8u);
    ExpectQuad(c, 0, {Vector2{0, -1}, {0, 1}, {99, 1}, {101, -1}});
    ExpectQuad(c, 1, {Vector2{101, -1}, {99, 1}, {99, 100}, {101, 100}});

    line->lineJoin = JoinType::Bevel;
    c = Corners(line);
    // Bevelled: the inner corners meet at (99, 1); a join quad fills (100, -1)-(101, 0), the
    // outer corner itself stays empty.
    ASSERT_EQ(c.size(), 12u);
    ExpectQuad(c, 0, {Vector2{99, 1}, {100, -1}, {101, 0}, {99, 1}});
    ExpectQuad(c, 1, {Vector2{0, -1}, {0, 1}, {99, 1}, {100, -1}});
    ExpectQuad(c, 2, {Vector2{101, 0}, {99, 1}, {99, 100}, {101, 100}});

    // Back at 10 degrees to the first segment: below the 15 degrees a miter needs, so a bevel.
    float a = 10 * static_cast<float>(M_PI) / 180;
    auto* sharp = Make({{0, 0}, {100, 0}, {100 - 100 * std::cos(a), 100 * std::sin(a)}});
    sharp->lineJoin = JoinType::Miter;
    c = Corners(sharp);
    EXPECT_EQ(c.size(), 12u) << "a join quad: the miter fell back to a bevel";
}

TEST_F(UILineRendererTest, PairModeDrawsSeparateSegmentsAndIgnoresAnUnpairedPoint) {
    auto* line = Make({{0, 0}, {10, 0}, {50, 50}, {50, 80}, {200, 200}});
    line->lineList = true;
    auto c = Corners(line);
    ASSERT_EQ(c.size(), 8u) << "two segments, no joins";
    ExpectQuad(c, 0, {Vector2{0, -1}, {0, 1}, {10, 1}, {10, -1}});
    ExpectQuad(c, 1, {Vector2{51, 50}, {49, 50}, {49, 80}, {51, 80}});
    line->lineCaps = true;
    EXPECT_EQ(Corners(line).size(), 6u * 4) << "caps at both ends of every segment";
}

TEST_F(UILineRendererTest, RepeatedPointsGiveNoNaNVertices) {
    auto* line = Make({{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 50}});
    line->lineCaps = true;
    line->lineJoin = JoinType::Miter;
    auto c = Corners(line);
    EXPECT_TRUE(Finite(c));
    // Mitred joins add no quads: the start cap comes first and sits on the first real segment.
    ExpectQuad(c, 0, {Vector2{-1, -1}, {-1, 1}, {0, 1}, {0, -1}});
    // In pair mode a pair of equal points draws nothing.
    auto* pairs = Make({{5, 5}, {5, 5}, {0, 0}, {10, 0}});
    pairs->lineList = true;
    c = Corners(pairs);
    EXPECT_TRUE(Finite(c));
    EXPECT_EQ(c.size(), 4u);
    // Only equal points: nothing at all.
    EXPECT_TRUE(Corners(Make({{3, 3}, {3, 3}})).empty());
}

TEST_F(UILineRendererTest, PointOperationsRefuseIndicesOutsideTheList) {
    auto* line = Make({{0, 0}, {10, 0}});
    line->InsertVector2PointAt(1, {5, 5});
    line->InsertVector2PointAt(3, {20, 0});  // at the end: allowed
    for (int bad : {-1, 5, 1000}) line->InsertVector2PointAt(bad, {99, 99});
    for (int bad : {-1, 4}) line->RemovePointAt(bad);
    ASSERT_EQ(line->points.size(), 4u);
    EXPECT_EQ(line->points[1].position, Vector2(5, 5));
    EXPECT_EQ(line->points[3].position, Vector2(20, 0));
    line->RemovePointAt(0);
    EXPECT_EQ(line->points.front().position, Vector2(5, 5));
    line->ClearPoints();
    EXPECT_TRUE(line->points.empty());
}

TEST_F(UILineRendererTest, FollowingPointsReadTheirTransformAndAreDroppedWhenItIsGone) {
    auto* line = Make({{1, 2}});
    auto* canvas = line->transform()->parent();
    auto* a = MakeRect(canvas, "A", 30, 40, 1, 1);
    auto* b = MakeRect(canvas, "B", 70, 40, 1, 1);
    line->AddTransformPoint(a);
    line->AddTransformPoint(b);
    Vector3 own = line->transform()->position();
    auto pts = line->GetTruePoins();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0], Vector2(1, 2)) << "relative: a fixed point as it is";
    EXPECT_EQ(pts[1], Vector2(a->position().x - own.x, a->position().y - own.y));
    line->posType = PositionType::Absolute;
    EXPECT_EQ(line->GetTruePoins()[0], Vector2(1 - own.x, 2 - own.y));
    engine::DestroyImmediate(a->gameObject());
    EXPECT_EQ(line->GetTruePoins().size(), 2u) << "the destroyed transform's point is left out";
}

TEST_F(UILineRendererTest, APointShowsAtTheNextRebuildAndTheDrawnTextureIsWhiteByDefault) {
    auto* line = Make({{0, 0}, {100, 0}});
    EXPECT_EQ(line->mesh().currentVertCount(), 4);
    line->AddVector2Point({100, 100});
    EXPECT_EQ(line->mesh().currentVertCount(), 4) << "adding a point alone does not rebuild";
    line->SetUVRect({0, 0, 0.5f, 1});
    EXPECT_GT(line->mesh().currentVertCount(), 4) << "a new UV rectangle rebuilds";
    EXPECT_EQ(line->mainTexture(), engine::ui::WhiteTexture());
    auto tex = std::make_unique<Texture2D>(8, 8, "rope");
    line->SetTexture(tex.get());
    EXPECT_EQ(line->mainTexture(), tex.get());
    line->SetTexture(nullptr);
}

TEST_F(UILineRendererTest, DrawsItsLineOnScreen) {
    auto* line = Make({{20, 100}, {300, 100}});
    line->lineWidth = 10;
    line->SetColor(Color::red());
    line->SetAllDirty();
    render::FrameRenderer fr;
    Tick();
    const Texture2D& frame = fr.frame();
    EXPECT_TRUE(Near(At(frame, 150, 100), 255, 0, 0)) << "on the line";
    EXPECT_FALSE(Near(At(frame, 150, 110), 255, 0, 0)) << "beside it";
}

}  // namespace
}  // namespace graphicstest
