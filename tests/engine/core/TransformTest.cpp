// Transform maths and hierarchy: world values under rotated and scaled parents, reparenting,
// sibling order, paths, Euler angles and point conversion.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

::testing::AssertionResult Near(Vector3 got, Vector3 want, float eps = 1e-4f) {
    // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both vectors when they
    // differ.
    if (engine::NearlyEqual(got, want, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                         << ", " << want.y << ", " << want.z << ")";
}

// Same rotation within `eps` (about eps radians), judged by where it takes the three axes:
// Quaternion::Angle reads anything under a sixth of a degree as zero.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
    // Where the three axes go fixes a rotation completely. A quaternion and its negative move them
    // alike, so the two signs of one rotation count as equal.
    for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        // The distance between the two turned unit vectors is 2 * sin(angle / 2) at most, which
        // for small angles is close to the angle in radians.
        float d = Vector3::Distance(a * axis, b * axis);
        if (d > eps) return ::testing::AssertionFailure() << "rotations differ by " << d << " on an axis";
    }
    return ::testing::AssertionSuccess();
}

class TransformTest : public EngineTest {
protected:
    // Position, angles and scale are set as local values after the parent is attached, so they are
    // read relative to it. Without a parent the object is a scene root and local equals world.
    Transform* Make(const std::string& name, Transform* parent = nullptr, Vector3 pos = {}, Vector3 euler = {},
                    Vector3 scale = {1, 1, 1}) {
        Transform* t = GameObject::Create(name, parent)->transform();
        t->SetLocalPosition(pos);
        t->SetLocalEulerAngles(euler);
        t->SetLocalScale(scale);
        return t;
    }
    std::vector<std::string> Names(const std::vector<Transform*>& list) {
        std::vector<std::string> out;
        for (Transform* t : list) out.push_back(t->gameObject()->name());
        return out;
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (GameObject* g : runtime().roots()) out.push_back(g->name());
        return out;
    }
};

TEST_F(TransformTest, WorldValuesUnderRotatedAndScaledParents) {
    // The first two rows are what is set on parent and child; the last row is what the child must
    // report in world terms.
    struct Case {
        const char* what;
        Vector3 parentPos, parentEuler, parentScale;
        Vector3 localPos, localEuler, localScale;
        Vector3 worldPos, worldEuler, lossyScale;
    };
    // Worked by hand: a +90 degree turn about Y takes +X to -Z, about Z takes +Y to -X, about X
    // takes +Z to -Y.
    const Case cases[] = {
        {"yaw and uniform scale",
         {10, 0, 0},
         {0, 90, 0},
         {2, 2, 2},
         {1, 0, 0},
         {0, 30, 0},
         {1, 0.5f, 3},
         {10, 0, -2},
         {0, 120, 0},
         {2, 1, 6}},
        {"roll and stretched Y",
         {0, 0, 0},
         {0, 0, 90},
         {1, 3, 1},
         {0, 1, 0},
         {0, 0, 45},
         {1, 1, 1},
         {-3, 0, 0},
         {0, 0, 135},
         {1, 3, 1}},
        {"pitch and flat Z",
         {1, 2, 3},
         {90, 0, 0},
         {1, 1, 0.5f},
         {0, 0, 4},
         {0, 0, 0},
         {2, 2, 2},
         {1, 0, 3},
         {90, 0, 0},
         {2, 2, 1}},
        {"no rotation",
         {1, 1, 1},
         {0, 0, 0},
         {2, 3, 4},
         {1, 1, 1},
         {10, 20, 30},
         {1, 1, 1},
         {3, 4, 5},
         {10, 20, 30},
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform* parent = Make("Parent", nullptr, c.parentPos, c.parentEuler, c.parentScale);
        Transform* child = Make("Child", parent, c.localPos, c.localEuler, c.localScale);
        // World position is the local one scaled, turned, then moved by the parent. In the first
        // case (1, 0, 0) becomes (2, 0, 0), the yaw takes it to (0, 0, -2), and adding (10, 0, 0)
        // gives (10, 0, -2). In the third, (0, 0, 4) is halved to (0, 0, 2), pitched to (0, -2,
        // 0), and lands at (1, 0, 3).
        EXPECT_TRUE(Near(child->position(), c.worldPos));
        EXPECT_TRUE(SameRotation(child->rotation(), Quaternion::Euler(c.worldEuler)));
        // Scales multiply axis by axis, whatever the rotations: (2, 2, 2) and (1, 0.5, 3) give (2,
        // 1, 6). In the second case the child is rolled 45 degrees and still reports the parent's
        // (1, 3, 1).
        EXPECT_TRUE(Near(child->lossyScale(), c.lossyScale));
        EXPECT_TRUE(Near(child->position(), parent->TransformPoint(c.localPos)));

        // Writing world values back gives the same locals.
        child->SetPosition(c.worldPos + Vector3{0, 0, 0});
        // Setting world values has to undo the parent's: in the first case yaw 120 under a parent
        // at 90 must leave 30 as the local angle.
        child->SetRotation(Quaternion::Euler(c.worldEuler));
        EXPECT_TRUE(Near(child->localPosition(), c.localPos));
        EXPECT_TRUE(SameRotation(child->localRotation(), Quaternion::Euler(c.localEuler)));
        // Removed at once, without waiting for a frame, so the next case does not start with an
        // old "Parent" in the scene.
        engine::DestroyImmediate(parent->gameObject());
    }

    // Three levels: the middle one turned back against the top.
    Transform* top = Make("Top", nullptr, {0, 5, 0}, {0, 180, 0});
    // Top's half turn takes the local (2, 0, 0) to (-2, 0, 0), and its position adds the 5 in Y.
    // The yaws add up to 180 - 90 = 90.
    Transform* mid = Make("Mid", top, {2, 0, 0}, {0, -90, 0});
    Transform* leaf = Make("Leaf", mid, {1, 0, 0});
    EXPECT_TRUE(Near(mid->position(), {-2, 5, 0}));
    EXPECT_TRUE(SameRotation(mid->rotation(), Quaternion::Euler(0, 90, 0)));
    // Under mid's yaw of 90 the leaf's +X offset points to -Z, hence one unit down from mid in Z.
    EXPECT_TRUE(Near(leaf->position(), {-2, 5, -1}));
    leaf->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(leaf->position(), {0, 0, 0}));
    // From mid the world origin lies at (2, -5, 0). Undoing a yaw of 90 takes +X to +Z, which
    // gives (0, -5, 2).
    EXPECT_TRUE(Near(leaf->localPosition(), {0, -5, 2}));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* parent = Make("Parent", nullptr, {10, 0, 0}, {0, 90, 0}, {2, 2, 2});

    Transform* stays = Make("Stays", nullptr, {5, 0, 0}, {0, 45, 0}, {2, 2, 2});
    // Keeping the world placement means new local values: the offset (-5, 0, 0) from the parent is
    // turned back to (0, 0, -5) and halved by the scale to (0, 0, -2.5). The local yaw becomes 45
    // - 90 = -45 and the scale 2 / 2 = 1.
    stays->SetParent(parent, true);
    EXPECT_EQ(stays->parent(), parent);
    EXPECT_TRUE(Near(stays->position(), {5, 0, 0}));
    EXPECT_TRUE(SameRotation(stays->rotation(), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Near(stays->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(stays->localPosition(), {0, 0, -2.5f}));
    EXPECT_TRUE(SameRotation(stays->localRotation(), Quaternion::Euler(0, -45, 0)));
    EXPECT_TRUE(Near(stays->localScale(), {1, 1, 1}));

    Transform* local = Make("Local", nullptr, {5, 0, 0}, {0, 45, 0}, {2, 2, 2});
    // Keeping the local values moves the object in the world: (5, 0, 0) is doubled to (10, 0, 0),
    // turned to (0, 0, -10), and added to the parent's (10, 0, 0). The yaw becomes 90 + 45 = 135.
    local->SetParent(parent, false);
    EXPECT_TRUE(Near(local->localPosition(), {5, 0, 0}));
    EXPECT_TRUE(Near(local->localScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(local->position(), {10, 0, -10}));
    EXPECT_TRUE(SameRotation(local->rotation(), Quaternion::Euler(0, 135, 0)));

    // Back to the scene root, appended as the last root.
    stays->SetParent(nullptr, true);
    EXPECT_EQ(stays->parent(), nullptr);
    EXPECT_TRUE(Near(stays->position(), {5, 0, 0}));
    // The local scale had become 1 under the parent; without a parent it must hold the world value
    // of 2 itself.
    EXPECT_TRUE(Near(stays->localScale(), {2, 2, 2}));
    EXPECT_EQ(runtime().roots().back(), stays->gameObject());
    EXPECT_EQ(Names(parent->children()), (std::vector<std::string>{"Local"}));
}

TEST_F(TransformTest, SetParentRefusesACycleAndChangesNothing) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    // Three ways to close a loop: under a grandchild, under a direct child, and under itself.
    EXPECT_THROW(a->SetParent(c), std::invalid_argument);
    EXPECT_THROW(a->SetParent(b), std::invalid_argument);
    EXPECT_THROW(b->SetParent(b), std::invalid_argument);
    // The refusal has to come before either side is changed, so parents, child lists and roots are
    // compared with the state before the calls.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(Names(a->children()), (std::vector<std::string>{"B"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"A"}));
    // Holds for a grandparent as well, not just for the direct parent.
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(c));
    EXPECT_EQ(c->root(), a);
    // Repeats the first call just to read its message, which must name the object being moved.
    // That the call throws is already required by the EXPECT_THROW above, so this block needs no
    // failure of its own.
    try {
        a->SetParent(c);
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'A'"), std::string::npos) << e.what();
    }
}

TEST_F(TransformTest, SiblingOrderOfChildrenAndOfRoots) {
    // The same moves on children of one parent and on scene roots.
    struct Move {
        // The moves build on each other: each starts from the order the one before it left,
        // beginning with A, B, C, D.
        const char* who;
        // An index outside the list is clamped: 99 puts B last and -5 puts A first. Moving C to 2,
        // where it already is, changes nothing.
        int index;  // -100: first, 100: last, otherwise SetSiblingIndex
        std::vector<std::string> after;
    };
    const std::vector<Move> moves = {
        {"C", 0, {"C", "A", "B", "D"}},  {"A", 100, {"C", "B", "D", "A"}}, {"D", -100, {"D", "C", "B", "A"}},
        {"B", 99, {"D", "C", "A", "B"}}, {"A", -5, {"A", "D", "C", "B"}},  {"C", 2, {"A", "D", "C", "B"}},
        {"B", 1, {"A", "B", "D", "C"}},
    };
    for (bool roots : {false, true}) {
        SCOPED_TRACE(roots ? "roots" : "children");
        // A null parent makes the four objects scene roots, so the same table runs against the
        // root list.
        Transform* parent = roots ? nullptr : Make("Parent");
        std::map<std::string, Transform*> byName;
        for (const char* n : {"A", "B", "C", "D"}) byName[n] = Make(n, parent);
        // Reads the current order from whichever list this pass works on.
        auto order = [&] {
            if (roots) {
                auto names = RootNames();
                return names;
            }
            return Names(parent->children());
        };
        for (const Move& m : moves) {
            SCOPED_TRACE(std::string(m.who) + " to " + std::to_string(m.index));
            Transform* t = byName[m.who];
            if (m.index == -100)
                t->SetAsFirstSibling();
            else if (m.index == 100)
                t->SetAsLastSibling();
            else
                t->SetSiblingIndex(m.index);
            ASSERT_EQ(order(), m.after);
            // Checks the index of each sibling, not just the moved one, because one move shifts
            // the others.
            for (size_t i = 0; i < m.after.size(); ++i) EXPECT_EQ(byName[m.after[i]]->GetSiblingIndex(), int(i));
        }
        if (parent) {
            EXPECT_EQ(parent->GetChild(0), byName["A"]);
            // Four children have indices 0 to 3. Unlike SetSiblingIndex, GetChild does not clamp:
            // the first index past either end throws.
            EXPECT_THROW(parent->GetChild(4), std::out_of_range);
            EXPECT_THROW(parent->GetChild(-1), std::out_of_range);
            // Destroyed before the second pass, which compares the whole root list and would
            // otherwise find "Parent" in it.
            engine::DestroyImmediate(parent->gameObject());
        } else {
            for (auto& [name, t] : byName) EXPECT_EQ(t->gameObject()->scene(), 0) << "moving a root keeps its scene";
        }
    }
}

TEST_F(TransformTest, FindFollowsChildPaths) {
    Transform* root = Make("Root");
    Transform* a = Make("a", root);
    Transform* b = Make("b", a);
    Transform* c = Make("c", b);
    // Two objects are called "c", one under a and one under b, so just the full path tells them
    // apart.
    Transform* other = Make("c", a);  // same name elsewhere
    EXPECT_EQ(root->Find("a/b/c"), c);
    EXPECT_EQ(root->Find("a/c"), other);
    EXPECT_EQ(root->Find("a"), a);
    // The path starts below the transform it is called on, whose own name is not part of it.
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(root->Find("a/x/c"), nullptr);
    EXPECT_EQ(root->Find("b"), nullptr) << "only direct children match a step";
    // An empty path has no steps to take and answers the transform itself.
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(c->GetPath(), "Root/a/b/c");

    EXPECT_EQ(GameObject::Find("Root/a/b/c"), c->gameObject());
    // From the scene, a path begins with the name of a root, and a leading slash is accepted.
    EXPECT_EQ(GameObject::Find("/Root/a/b"), b->gameObject());
    EXPECT_EQ(GameObject::Find("b"), b->gameObject()) << "a bare name searches the whole scene";
    EXPECT_EQ(GameObject::Find("Nope/a"), nullptr);

    // Inactive objects are not found from the scene, but a transform still finds its children.
    b->gameObject()->SetActive(false);
    // Just b was switched off; c is missed because an object above it is inactive.
    EXPECT_EQ(GameObject::Find("Root/a/b/c"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(root->Find("a/b/c"), c);
}

TEST_F(TransformTest, EulerAnglesInDegreesRoundTrip) {
    struct Case {
        Vector3 in;
        // Differs from the input where several triples describe one rotation. Angles are brought
        // into 0 to 360, so -30 reads 330 and 735 reads 15, and a pitch of 180 comes back as yaw
        // 180 with roll 180.
        Vector3 out;  // the canonical angles read back
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{350, 10, 200}, {350, 10, 200}},
        {{45, 135, 270}, {45, 135, 270}},
        {{80, 300, 5}, {80, 300, 5}},
        {{-30, -40, -50}, {330, 320, 310}},
        {{720 + 15, -360 + 25, 35}, {15, 25, 35}},
        {{89.9f, 10, 20}, {89.9f, 10, 20}},
        {{180, 0, 0}, {0, 180, 180}},
        {{90, 30, 0}, {90, 30, 0}},  // straight down: yaw and roll share one axis
        {{270, 45, 0}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("(" + std::to_string(c.in.x) + ", " + std::to_string(c.in.y) + ", " + std::to_string(c.in.z) + ")");
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 got = q.eulerAngles();
        // Compares the rotations as well as the angles, so a wrong reading can be told from one
        // that is merely a different triple for the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(got), q));
        EXPECT_TRUE(Near(got, c.out, 2e-3f));
        // The range is half open: a full turn must read as 0, not as 360.
        for (float v : {got.x, got.y, got.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }

    // Any rotation survives the trip, also close to straight up or down.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> any(-360, 360), nearPole(-0.2f, 0.2f);
    for (int i = 0; i < 4000; ++i) {
        // Odd rounds take any pitch. Even rounds stay within 0.2 degrees of a pole, with i % 4
        // choosing the side: 2 gives +90 and 0 gives -90. That makes 2000 free pitches and 1000
        // near each pole, where yaw and roll are hardest to separate.
        float x = i % 2 ? any(gen) : (i % 4 ? 90.0f : -90.0f) + nearPole(gen);
        Quaternion q = Quaternion::Euler(x, any(gen), any(gen));
        // ASSERT stops at the first failure instead of printing thousands. Only the rotation is
        // compared, since the angles read back may be another triple for it.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 2e-4f)) << "x " << x;
    }

    // Through a transform: local angles, and world angles under a turned parent.
    Transform* parent = Make("Parent", nullptr, {}, {0, 90, 0});
    Transform* child = Make("Child", parent, {}, {10, 20, 30});
    EXPECT_TRUE(Near(child->localEulerAngles(), {10, 20, 30}, 2e-3f));
    // Sets the world angle, so the parent's yaw of 90 must be taken off: 100 leaves a local yaw of
    // 10.
    child->SetEulerAngles({0, 100, 0});
    EXPECT_TRUE(Near(child->eulerAngles(), {0, 100, 0}, 2e-3f));
    EXPECT_TRUE(Near(child->localEulerAngles(), {0, 10, 0}, 2e-3f));

    // Euler applies Z, then X, then Y.
    Quaternion zxy =
        Quaternion::AngleAxis(40, {0, 1, 0}) * Quaternion::AngleAxis(30, {1, 0, 0}) * Quaternion::AngleAxis(20, {0, 0, 1});
    // The rightmost factor of a quaternion product acts first, so Z stands last in the product
    // above.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 40, 20), zxy));
}

TEST_F(TransformTest, TransformPointAndInverseTransformPointUndoEachOther) {
    // The three levels mix rotations with uneven scales. None of the scales is zero, as a
    // flattened axis could not be converted back.
    Transform* a = Make("A", nullptr, {3, -2, 7}, {15, 70, -20}, {2, 0.5f, 1.5f});
    Transform* b = Make("B", a, {-1, 4, 2}, {-35, 10, 80}, {0.25f, 3, 1});
    Transform* c = Make("C", b, {0.5f, 0.5f, -6}, {5, 200, 45}, {1, 1, 4});
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> coord(-50, 50);
    for (Transform* t : {a, b, c}) {
        SCOPED_TRACE(t->gameObject()->name());
        // The local origin has nothing to scale or turn, so it must land on the transform's own
        // position.
        EXPECT_TRUE(Near(t->TransformPoint({0, 0, 0}), t->position(), 1e-3f));
        for (int i = 0; i < 50; ++i) {
            Vector3 p{coord(gen), coord(gen), coord(gen)};
            // Both orders are checked, as each conversion has to undo the other. The tolerance is
            // wider than the default because coordinates reach 50 and pass through up to three
            // levels of scaling.
            EXPECT_TRUE(Near(t->InverseTransformPoint(t->TransformPoint(p)), p, 2e-3f));
            EXPECT_TRUE(Near(t->TransformPoint(t->InverseTransformPoint(p)), p, 2e-3f));
        }
    }
    // A child's world position is its parent's conversion of its local position.
    EXPECT_TRUE(Near(c->position(), b->TransformPoint(c->localPosition()), 1e-3f));
    EXPECT_TRUE(Near(b->InverseTransformPoint(c->position()), c->localPosition(), 1e-3f));
    // Directions are turned but not scaled or moved: c has a scale of 4 along Z, and the result
    // must still equal the plainly rotated unit axis.
    EXPECT_TRUE(Near(c->TransformDirection({0, 0, 1}), c->rotation() * Vector3{0, 0, 1}));
}

}  // namespace
}  // namespace coretest
