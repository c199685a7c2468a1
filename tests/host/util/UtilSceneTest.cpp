// The scene-object helpers of Util: finding, creating from templates, removing, re-parenting and
// placing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/ui/UI.h"
#include "host/ui/UIFixture.h"
#include "host/util/UtilScene.h"

using namespace engine;
using engine::ui::RectTransform;
namespace Util = lumen::Util;

namespace {

// Notes the order in which objects are destroyed.
class DestroyLog : public Behaviour {
public:
    // Static, so all instances in the process add to one list. It outlives each test and must be
    // emptied before a test reads it.
    static inline std::vector<std::string> order;

protected:
    // One entry per component, so an object appears in the list only if it carries a DestroyLog.
    void OnDestroy() override { order.push_back(gameObject()->name()); }
};

// Gives the lookups a component type that sits on only one object of the tree.
class Marker : public Behaviour {
public:
    int generation = 0;
};

// Builds the same small tree for each test: Top holds A and B, and A holds C. Marker sits only on
// C, while DestroyLog sits only on A and B, so when C goes down with A it adds no entry of its
// own.
class UtilSceneTest : public UIFixture {
protected:
    // The base fixture is set up before any object is created. The destroy list is cleared here
    // because it is static and would still hold names from the test before.
    void SetUp() override {
        UIFixture::SetUp();
        DestroyLog::order.clear();
        top = GameObject::Create("Top");
        a = GameObject::Create("A", top->transform());
        b = GameObject::Create("B", top->transform());
        c = GameObject::Create("C", a->transform());
        c->AddComponent<Marker>();
        for (GameObject* g : {a, b}) g->AddComponent<DestroyLog>();
    }
    GameObject *top = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace

// Child resolves a path downwards from the given object, and Peer resolves it from that object's
// parent. Get adds a component lookup at the end of the path. Whatever cannot be resolved gives
// null instead of raising.
TEST_F(UtilSceneTest, FindingChildrenSiblingsAndComponentsByPath) {
    EXPECT_EQ(Util::Child(top, "A/C"), c);
    EXPECT_EQ(Util::Child(top->transform(), "B"), b);
    EXPECT_EQ(Util::GetChild(top, "A"), a);
    EXPECT_EQ(Util::Child(top, "C"), nullptr) << "only the path below, not a search";
    // The cast picks an overload, since a bare nullptr would fit both the GameObject and the
    // Transform version.
    EXPECT_EQ(Util::Child(static_cast<GameObject*>(nullptr), "A"), nullptr);
    EXPECT_EQ(Util::Peer(a, "B"), b);
    // From B the path starts at its parent Top, so "A/C" leads to Top/A/C.
    EXPECT_EQ(Util::Peer(b->transform(), "A/C"), c);
    EXPECT_EQ(Util::Peer(top, "A"), nullptr) << "nothing above the top of the scene";
    EXPECT_EQ(Util::Peer(static_cast<GameObject*>(nullptr), "A"), nullptr);
    // Unlike Child, this finds a nested object by its bare name, and it also takes a full path
    // from the root.
    EXPECT_EQ(Util::FindSceneObject("C"), c);
    EXPECT_EQ(Util::FindSceneObject("Top/A/C"), c);
    EXPECT_EQ(Util::Get<Marker>(top, "A/C"), c->GetComponent<Marker>());
    EXPECT_EQ(Util::Get<Marker>(top->transform(), "A/C"), c->GetComponent<Marker>());
    // A exists but has no Marker, while "Nowhere" does not exist at all. Both end in null, so a
    // caller cannot tell the two cases apart.
    EXPECT_EQ(Util::Get<Marker>(top, "A"), nullptr);
    EXPECT_EQ(Util::Get<Marker>(top, "Nowhere"), nullptr);
    EXPECT_EQ(Util::Get<Marker>(static_cast<GameObject*>(nullptr), "A/C"), nullptr);
}

// The parent is moved, scaled and turned on purpose, so that a copy placed with the wrong
// reference frame shows. Position and scale are taken as local values, but rotation is taken as a
// world value. The quaternion in the template is a quarter turn about z.
TEST_F(UtilSceneTest, AddChildPlacesATemplateCopyWithTheTemplatesOwnPositionAndScale) {
    Template prefab("Badge", nlohmann::json::parse(R"({
        "name": "Badge",
        "components": [{"type": "Transform", "fields": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2],
                                                         "localRotation": [0, 0, 0.7071068, 0.7071068]}},
                       {"type": "UtilMarker"}]})"),
                    "test");
    // Ties the type name used in the JSON to Marker, so that the copies below carry one. It has to
    // happen before the first copy is made.
    TypeRegistry::Register<Marker>("UtilMarker");
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    parent->transform()->SetLocalScale({4, 4, 4});
    parent->transform()->SetLocalEulerAngles({0, 0, 30});
    GameObject* copy = Util::AddChild(parent->transform(), &prefab);
    EXPECT_EQ(copy->name(), "Badge(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_TRUE(NearlyEqual(copy->transform()->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(NearlyEqual(copy->transform()->localScale(), {2, 2, 2}));
    // The parent is turned by 30 degrees, so a world angle of 90 means a local angle of 60. Had
    // the rotation been applied locally, this would read 120.
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 90, 1e-3) << "its own rotation kept in the world";
    // The typed form answers the component on the new copy instead of the copy itself.
    EXPECT_NE(Util::AddChild<Marker>(parent->transform(), &prefab), nullptr);
    EXPECT_EQ(Util::AddChild<DestroyLog>(parent->transform(), &prefab), nullptr) << "no such component";

    // A live object as the template: its local position and scale, its world rotation.
    c->transform()->SetLocalPosition({5, 6, 0});
    c->transform()->SetLocalScale({3, 3, 3});
    GameObject* live = Util::AddChild(parent->transform(), c);
    EXPECT_TRUE(NearlyEqual(live->transform()->localPosition(), {5, 6, 0}));
    EXPECT_TRUE(NearlyEqual(live->transform()->localScale(), {3, 3, 3}));
    EXPECT_NE(live->GetComponent<Marker>(), nullptr);
}

// A UI template must keep its RectTransform and its offset from the anchors when it goes under a
// root.
TEST_F(UtilSceneTest, AddChildOfAUITemplateKeepsItsPlacementInTheParentRectangle) {
    GameObject* root = MakeRoot();
    auto* prefab = Resources::Load<Template>("MessageBox");
    // An assertion rather than an expectation, because the lines below need the template.
    ASSERT_NE(prefab, nullptr);
    GameObject* box = Util::AddChild(root->transform(), prefab);
    auto* rect = dynamic_cast<RectTransform*>(box->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(rect->localScale(), (Vector3{1, 1, 1}));
    // Brings the layout up to date first, since the width compared next comes from it.
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rect->rect().width, dynamic_cast<RectTransform*>(root->transform())->rect().width)
        << "stretched over the whole root";
}

// Add leaves exactly one component of the type: the old one goes and a new one takes its place, so
// pointers to the old one must not be kept.
TEST_F(UtilSceneTest, AddReplacesTheComponentsOfItsType) {
    Marker* old = c->GetComponent<Marker>();
    Marker* fresh = Util::Add<Marker>(c);
    EXPECT_NE(fresh, old);
    // A frame runs before the count, so that a removal held back until the end of the frame has
    // taken place.
    Frame();
    EXPECT_EQ(c->GetComponents<Marker>(), (std::vector<Marker*>{fresh}));
    EXPECT_NE(Util::Add<Marker>(c->transform()), nullptr);
    EXPECT_EQ(Util::Add<Marker>(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_NE(Util::AddAudioSource(c), nullptr);
    EXPECT_NE(Util::AddAudioListener(c), nullptr);
    EXPECT_EQ(Util::AddAudioSource(nullptr), nullptr);
}

// Both helpers remove all children at the end of the frame, but in opposite orders: ClearChild
// goes from last to first, DestroyAllChild from first to last. Code that relies on OnDestroy order
// cannot swap one for the other.
TEST_F(UtilSceneTest, ClearingChildrenWaitsForTheEndOfTheFrameInEitherOrder) {
    Util::ClearChild(top->transform());
    EXPECT_EQ(Util::Child(top, "A/C"), c) << "still there while the frame runs";
    Frame();
    EXPECT_EQ(top->transform()->childCount(), 0);
    EXPECT_EQ(DestroyLog::order, (std::vector<std::string>{"B", "A"})) << "last to first";

    auto* first = GameObject::Create("First", top->transform());
    auto* second = GameObject::Create("Second", top->transform());
    first->AddComponent<DestroyLog>();
    second->AddComponent<DestroyLog>();
    // Drops the entries of A and B, so that the second comparison sees only First and Second.
    DestroyLog::order.clear();
    Util::DestroyAllChild(top);
    EXPECT_EQ(Util::Child(top, "Second"), second);
    Frame();
    EXPECT_EQ(DestroyLog::order, (std::vector<std::string>{"First", "Second"}));
    // A null parent is accepted and does nothing, for both helpers.
    Util::ClearChild(nullptr);
    Util::DestroyAllChild(nullptr);
}

// Two frames of 0.2 s make 0.4 s, short of the 0.5 s delay, so B is still alive. The third brings
// the total to 0.6 s and B is gone.
TEST_F(UtilSceneTest, DestroyDelayWaitsThatManySecondsOfGameTime) {
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> ref(b);
    Util::DestroyDelay(b, 0.5f);
    Frames(2, 0.2f);
    EXPECT_TRUE(ref);
    Frame(0.2f);
    EXPECT_FALSE(ref);
    Util::DestroyDelay(nullptr, 1);
}

// C starts at world position (11, 2, 3): its own (1, 2, 3) plus the 10 of Top, with A at the
// origin. Detaching keeps that placement, whereas a new father resets local position, scale and
// rotation.
TEST_F(UtilSceneTest, SetParentResetsUnderAFatherAndOnlyDetachesWithoutOne) {
    top->transform()->SetLocalPosition({10, 0, 0});
    c->transform()->SetLocalPosition({1, 2, 3});
    c->transform()->SetLocalScale({2, 2, 2});
    c->transform()->SetLocalEulerAngles({0, 0, 45});
    // Must be read before the detach, as it is the value to compare with afterwards.
    Vector3 world = c->transform()->position();
    Util::SetParent(c, nullptr);
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_TRUE(NearlyEqual(c->transform()->position(), world)) << "world placement kept, nothing reset";
    EXPECT_TRUE(NearlyEqual(c->transform()->localScale(), {2, 2, 2}));

    Util::SetParent(c, b);
    EXPECT_EQ(c->transform()->parent(), b->transform());
    EXPECT_TRUE(NearlyEqual(c->transform()->localPosition(), {0, 0, 0}));
    EXPECT_TRUE(NearlyEqual(c->transform()->localScale(), {1, 1, 1}));
    EXPECT_TRUE(NearlyEqual(c->transform()->localEulerAngles(), {0, 0, 0}));
    Util::SetParent(nullptr, b);
}

// Position and scale are reset as in SetParent, but the rotation of 15 degrees stays, along with
// anchors and size.
TEST_F(UtilSceneTest, SetUIParentMovesTheRectangleKeepingAnchorsSizeAndRotation) {
    GameObject* root = MakeRoot();
    auto* panel = ui::CreateUIObject("Panel", root->transform());
    auto* item = ui::CreateUIObject("Item", root->transform());
    auto* rect = static_cast<RectTransform*>(item->transform());
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetSizeDelta({40, 30});
    rect->SetLocalEulerAngles({0, 0, 15});
    rect->SetLocalScale({3, 3, 1});
    Util::SetUIParent(item, panel);
    EXPECT_EQ(rect->parent(), panel->transform());
    EXPECT_TRUE(NearlyEqual(rect->localScale(), {1, 1, 1}));
    EXPECT_TRUE(NearlyEqual(rect->localPosition(), {0, 0, 0}));
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{40, 30}));
    EXPECT_NEAR(rect->localEulerAngles().z, 15, 1e-3);
    // A null parent is ignored here and the item stays under the panel, whereas SetParent would
    // detach it.
    Util::SetUIParent(item, nullptr);
    EXPECT_EQ(rect->parent(), panel->transform());
    Util::SetUIParent(top, panel);  // no UI rectangle: nothing
    EXPECT_EQ(top->transform()->parent(), nullptr);
}

// The world setters are told apart from the local ones by giving Top a placement of its own first.
TEST_F(UtilSceneTest, TransformSettersAndAbsentObjects) {
    Util::SetLocalPosition(c, 1, 2, 3);
    EXPECT_EQ(c->transform()->localPosition(), (Vector3{1, 2, 3}));
    top->transform()->SetLocalPosition({10, 0, 0});
    // Top stands at x = 10, so world x = 0 needs a local x of -10.
    Util::SetPosition(c, 0, 0, 0);
    EXPECT_TRUE(NearlyEqual(c->transform()->localPosition(), {-10, 0, 0}));
    Util::SetLocalScale(c, 2, 3, 4);
    EXPECT_EQ(c->transform()->localScale(), (Vector3{2, 3, 4}));
    Util::SetLocalEulerAngles(c, 0, 0, 90);
    EXPECT_NEAR(c->transform()->localEulerAngles().z, 90, 1e-3);
    top->transform()->SetLocalEulerAngles({0, 0, 30});
    // Top is turned by 30 degrees, so a world angle of 40 leaves 10 as the local one.
    Util::SetEulerAngles(c, 0, 0, 40);
    EXPECT_NEAR(c->transform()->localEulerAngles().z, 10, 1e-3);
    // The five setters share one signature, so a single loop can check that each accepts a null
    // object.
    for (auto* setter : {&Util::SetPosition, &Util::SetLocalPosition, &Util::SetEulerAngles, &Util::SetLocalEulerAngles,
                         &Util::SetLocalScale})
        setter(nullptr, 1, 1, 1);
}

// Angle compares `base` with the direction from `start` to `end`, not with `end` itself. In the
// second case (3, 1, 0) - (1, 1, 0) = (2, 0, 0) lies along the base and gives 0, while the raw end
// point would give about 18 degrees. Equal points have no direction and count as 0.
TEST(UtilGeometry, DistanceAndUnsignedAngle) {
    EXPECT_FLOAT_EQ(Util::Distance({0, 0, 0}, {3, 4, 0}), 5);
    struct Case {
        Vector3 base, start, end;
        float degrees;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 2, 0}, 90}, {{1, 0, 0}, {1, 1, 0}, {3, 1, 0}, 0}, {{1, 0, 0}, {0, 0, 0}, {-5, 0, 0}, 180},
        {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, 45}, {{1, 0, 0}, {2, 2, 2}, {2, 2, 2}, 0},  // no direction
    };
    for (const auto& c : cases) EXPECT_NEAR(Util::Angle(c.base, c.start, c.end), c.degrees, 1e-4);
}
