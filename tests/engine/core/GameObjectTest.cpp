// Scene object queries: components by type on the object, its parents and its subtree.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace coretest {
namespace {

using engine::GameObject;

// Base and Derived test that a query for a type also finds its subclasses; Other shares only
// Behaviour with them, so a query for Base must pass it over.
class Base : public engine::Behaviour {};
class Derived : public Base {};
class Other : public engine::Behaviour {};

using GameObjectTest = EngineTest;

// The tree is Root > Mid > (Hidden, Leaf). Root and Hidden carry a Base, Mid a Derived and an
// Other, Leaf a Derived, so each query has both something to find and something to skip.
TEST_F(GameObjectTest, ComponentQueriesByTypeOnTheObjectParentsAndSubtree) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* hidden = GameObject::Create("Hidden", mid->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    auto* rootBase = root->AddComponent<Base>();
    auto* midDerived = mid->AddComponent<Derived>();
    auto* midOther = mid->AddComponent<Other>();
    auto* hiddenBase = hidden->AddComponent<Base>();
    auto* leafDerived = leaf->AddComponent<Derived>();
    // Only Hidden itself is switched off; its parent and its sibling Leaf stay active, so a
    // missing Hidden in a result is due to its own state.
    hidden->SetActive(false);

    EXPECT_EQ(mid->GetComponent<Base>(), midDerived) << "a derived type answers for its base";
    EXPECT_EQ(mid->GetComponent<Other>(), midOther);
    EXPECT_EQ(mid->GetComponent<engine::Transform>(), mid->transform());
    EXPECT_EQ(mid->components().front().get(), mid->transform()) << "the Transform is always first";
    EXPECT_EQ(root->GetComponent<Derived>(), nullptr);
    // Asked on a component, the query covers the object that component sits on, so a sibling
    // component is found.
    EXPECT_EQ(midOther->GetComponent<Derived>(), midDerived);
    EXPECT_EQ(midOther->gameObject(), mid);
    EXPECT_EQ(midOther->transform(), mid->transform());

    EXPECT_EQ(leaf->GetComponentInParent<Base>(), leafDerived) << "the object itself first";
    // Leaf has no Other, so the search climbs one level and stops at Mid.
    EXPECT_EQ(leaf->GetComponentInParent<Other>(), midOther);
    // Starting from an inactive object does not stop the climb. Hidden's own Base is no Derived,
    // so the answer comes from Mid.
    EXPECT_EQ(hidden->GetComponentInParent<Derived>(), midDerived);
    // The search goes upwards only: the Other on Mid lies below Root and is not seen.
    EXPECT_EQ(root->GetComponentInParent<Other>(), nullptr);

    // Without the flag the inactive Hidden is left out, which makes three results; with true its
    // component appears between Mid's and Leaf's.
    EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{rootBase, midDerived, leafDerived}));
    EXPECT_EQ(root->GetComponentsInChildren<Base>(true), (std::vector<Base*>{rootBase, midDerived, hiddenBase, leafDerived}))
        << "depth first, children in sibling order";
    EXPECT_EQ(root->GetComponentInChildren<Derived>(), midDerived);
    // The object the query starts from is held to the same rule: being inactive, it yields nothing
    // unless inactive objects are asked for.
    EXPECT_EQ(hidden->GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Base>(true), hiddenBase);
    EXPECT_EQ(mid->GetComponents<Base>(), (std::vector<Base*>{midDerived}));
    // One Transform for each of the four objects, the inactive one included.
    EXPECT_EQ(root->GetComponentsInChildren<engine::Transform>(true).size(), 4u);
}

TEST_F(GameObjectTest, AnObjectHasExactlyOneTransform) {
    auto* go = GameObject::Create("Solo");
    EXPECT_THROW(go->AttachComponent(std::make_unique<engine::Transform>()), std::invalid_argument);
    EXPECT_THROW(go->AttachComponent(nullptr), std::invalid_argument);
    // Still one component, the Transform made with the object: neither rejected call left anything
    // behind.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_EQ(go->name(), "Solo");
    EXPECT_EQ(GameObject::Create()->name(), "GameObject");
    EXPECT_EQ(go->AddComponent<Other>()->TypeName(), "Other") << "an unregistered type is named after its class";
}

// The name is stored once for the object and its components, so a rename through either side shows
// on the other.
TEST_F(GameObjectTest, AComponentIsNamedAfterItsObject) {
    auto* go = GameObject::Create("Hero");
    auto* part = go->AddComponent<Other>();
    EXPECT_EQ(part->name(), "Hero");
    EXPECT_EQ(go->transform()->name(), "Hero");
    part->SetName("Villain");
    EXPECT_EQ(go->name(), "Villain");
    go->SetName("Nobody");
    EXPECT_EQ(part->name(), "Nobody");
}

}  // namespace
}  // namespace coretest
