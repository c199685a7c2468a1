// UI rectangles: placement from anchors, pivot, anchored position and size delta inside the
// parent's rectangle, following the parent, and the conversions that use them.
#include <cmath>

#include "UIFixture.h"

namespace uitest {
namespace {

class RectTransformTest : public UITest {
protected:
    // A parent of 200 x 100 with its pivot at the centre, at the origin of the scene.
    RectTransform* Parent() {
        auto* p = static_cast<RectTransform*>(CreateUIObject("Parent")->transform());
        p->SetSizeDelta({200, 100});
        return p;
    }
};

struct PlacementCase {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;              // expected local rectangle
    Vector2 localPosition;  // expected, in the parent (whose rect is (-100, -50, 200, 100))
};

TEST_F(RectTransformTest, PlacementFollowsAnchorsPivotAndSize) {
    const PlacementCase cases[] = {
        // centred anchors: the anchored position counts from the parent's centre
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {40, 20}, {-20, -10, 40, 20}, {10, 5}},
        // lower-left anchors and pivot: from the parent's lower-left corner
        {{0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {0, 0, 40, 20}, {-90, -45}},
        // stretched over the whole parent, inset by the size delta
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-90, -45, 180, 90}, {0, 0}},
        // stretched horizontally, pivot at the top
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {-100, -30, 200, 30}, {0, 45}},
        // upper-right anchors with the pivot at its upper-right corner
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {-50, -50, 50, 50}, {90, 40}},
    };
    auto* parent = Parent();
    for (const auto& c : cases) {
        auto* rt = static_cast<RectTransform*>(CreateUIObject("Child", parent)->transform());
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt->rect(), c.rect) << "anchors " << c.anchorMin.x << "," << c.anchorMin.y;
        EXPECT_TRUE(NearlyEqual(rt->localPosition(), Vector3(c.localPosition)))
            << rt->localPosition().x << "," << rt->localPosition().y;
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheParentsRectangle) {
    auto* parent = Parent();
    auto* stretched = static_cast<RectTransform*>(CreateUIObject("Stretched", parent)->transform());
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({0, 0});
    auto* corner = static_cast<RectTransform*>(CreateUIObject("Corner", stretched)->transform());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({0, 0});

    parent->SetSizeDelta({400, 300});
    EXPECT_EQ(stretched->rect(), Rect(-200, -150, 400, 300));
    // The grandchild's corner anchor moved with both rectangles.
    EXPECT_TRUE(NearlyEqual(corner->position(), {200, 150, 0}));
    parent->SetPivot({0, 0});
    EXPECT_TRUE(NearlyEqual(corner->position(), {400, 300, 0}));
}

TEST_F(RectTransformTest, LocalPositionAndParentChangesKeepThePlacementConsistent) {
    auto* parent = Parent();
    parent->SetPivot({0, 0});  // parent rect (0, 0, 200, 100)
    auto* rt = static_cast<RectTransform*>(CreateUIObject("Child", parent)->transform());
    // Created under the parent with centred anchors: at the parent's centre.
    EXPECT_TRUE(NearlyEqual(rt->localPosition(), {100, 50, 0}));
    rt->SetLocalPosition({120, 40, 3});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(20, -10));
    EXPECT_EQ(rt->anchoredPosition3D().z, 3);

    // Moved under another parent keeping its local values, it re-places itself in the new rect.
    auto* other = static_cast<RectTransform*>(CreateUIObject("Other")->transform());
    other->SetSizeDelta({50, 50});
    rt->SetParent(other, false);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(20, -10));
    EXPECT_TRUE(NearlyEqual(rt->localPosition(), {20, -10, 3}));
    // Keeping its world position instead, the anchored position is what changes.
    Vector3 world = rt->position();
    rt->SetParent(parent, true);
    EXPECT_TRUE(NearlyEqual(rt->position(), world));
    // (20, -10) from the parent's lower-left pivot, counted from its centre anchor (100, 50).
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-80, -60));
}

TEST_F(RectTransformTest, SizeWithAnchorsOffsetsAndCorners) {
    auto* parent = Parent();
    auto* rt = static_cast<RectTransform*>(CreateUIObject("Child", parent)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_EQ(rt->rect().size(), Vector2(150, 30));
    EXPECT_EQ(rt->sizeDelta(), Vector2(-50, 30));

    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-10, 25});
    EXPECT_EQ(rt->rect().size(), Vector2(180, 20));
    auto corners = rt->GetWorldCorners();
    EXPECT_TRUE(NearlyEqual(corners[0], {-90, -45, 0}));
    EXPECT_TRUE(NearlyEqual(corners[2], {90, -25, 0}));

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 40);
    EXPECT_TRUE(NearlyEqual(rt->GetWorldCorners()[3], {95, -45, 0}));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointInRectangle) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect(canvas, "Panel", 100, 50, 200, 100);  // screen (100..300, 50..150)
    panel->SetPivot({0.5f, 0.5f});
    panel->SetAnchoredPosition({200, 100});
    struct Case {
        Vector2 screen, local;
        bool inside;
    } cases[] = {{{200, 100}, {0, 0}, true}, {{100, 50}, {-100, -50}, true}, {{310, 100}, {110, 0}, false}};
    for (const auto& c : cases) {
        Vector2 local{999, 999};
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3);
        EXPECT_NEAR(local.y, c.local.y, 1e-3);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(panel, c.screen), c.inside);
    }
    // Scaled and rotated, the conversion follows the transform.
    panel->SetLocalScale({2, 2, 1});
    panel->SetLocalEulerAngles({0, 0, 90});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {200, 120}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
}

}  // namespace
}  // namespace uitest
