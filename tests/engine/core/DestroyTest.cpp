// Destruction: deferred Destroy against DestroyImmediate, subtrees, teardown calls, and refs that
// answer null afterwards (also once the slot is reused).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Ref;

// Destroys objects and components from outside a frame, from inside callbacks and in the middle of
// another teardown, then checks what is left. Recorders write their lifecycle steps to a shared
// event list, and comparing it exactly shows which callbacks ran, in what order and how often. The
// list is cleared after set-up where only later steps matter. Refs taken beforehand tell whether
// an object is gone, since a raw pointer to it would dangle.
class DestroyTest : public EngineTest {
protected:
    Events ev;
};

TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    auto* grandchild = GameObject::Create("Grandchild", child->transform());
    auto* bystander = GameObject::Create("Bystander");
    auto* r = root->AddComponent<Recorder>("root", ev);
    grandchild->AddComponent<Recorder>("leaf", ev);
    auto* b = bystander->AddComponent<Recorder>("by", ev);
    // One ref for each level of the subtree and one for a component, to show that a single Destroy
    // on the root ends them all.
    Ref<GameObject> rootRef(root), childRef(child), leafRef(grandchild);
    Ref<Recorder> recorderRef(r);
    Tick(0.0f);
    ev.clear();

    // Destroyed from inside Update: the object keeps working for the rest of the frame.
    b->onStep = [&](const std::string& step) {
        if (step != "Update") return;
        // The bystander was added last and updates last, so the root's own Update is already over;
        // its LateUpdate and OnGUI below are what prove that it keeps working.
        engine::Destroy(root);
        EXPECT_TRUE(rootRef) << "still there right after Destroy";
        EXPECT_TRUE(root->IsPendingDestroy());
        EXPECT_FALSE(engine::IsNull(root));
        EXPECT_EQ(root->name(), "Root");
        b->onStep = nullptr;
    };
    Tick(0.0f);
    // Teardown goes from parent to child, and each recorder gets OnDisable and then OnDestroy
    // before the next one starts.
    EXPECT_EQ(ev, (Events{"root.Update", "leaf.Update", "by.Update", "root.LateUpdate", "leaf.LateUpdate", "by.LateUpdate",
                          "root.OnGUI", "leaf.OnGUI", "by.OnGUI", "root.OnDisable", "root.OnDestroy", "leaf.OnDisable",
                          "leaf.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(leafRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_TRUE(rootRef == nullptr);
    EXPECT_EQ(runtime().roots(), (std::vector<GameObject*>{bystander}));
    // Only the bystander's recorder still counts, so the two in the subtree were taken off the
    // engine's books as well.
    EXPECT_EQ(runtime().behaviourCount(), 1u);
}

TEST_F(DestroyTest, DestroyImmediateTearsDownAtOnceAndDetachesFromTheParent) {
    auto* parent = GameObject::Create("Parent");
    auto* a = GameObject::Create("A", parent->transform());
    auto* b = GameObject::Create("B", parent->transform());
    a->AddComponent<Recorder>("a", ev);
    Ref<GameObject> aRef(a);
    // Removes whatever adding the component recorded, leaving the teardown steps alone in the
    // list.
    ev.clear();

    engine::DestroyImmediate(a);
    EXPECT_EQ(ev, (Events{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(aRef);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    // With A gone, B moves from index 1 to index 0, so the sibling order closes up at once and
    // leaves no gap.
    EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    Tick();  // nothing left over for the end of the frame
    EXPECT_EQ(ev.size(), 2u);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
    auto* go = GameObject::Create("Holder");
    auto* rec = go->AddComponent<Recorder>("r", ev);
    Ref<Recorder> ref(rec);
    Tick(0.0f);
    ev.clear();

    engine::Destroy(rec);
    // A pending component is still found by lookup; only the teardown at the frame's end takes it
    // out of the object's list.
    EXPECT_EQ(go->GetComponent<Recorder>(), rec) << "usable until the end of the frame";
    Tick(0.0f);
    EXPECT_EQ(ev, (Events{"r.Update", "r.LateUpdate", "r.OnGUI", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u) << "only the Transform is left";

    // The Transform goes only with its object.
    engine::DestroyImmediate(go->transform());
    // The request is refused with a logged error, not an exception, and the object keeps its
    // Transform.
    EXPECT_TRUE(LoggedError("Can't destroy the Transform of 'Holder'"));
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(DestroyTest, TeardownStepsRunOnceWhateverTheyDestroy) {
    auto* go = GameObject::Create("Twice");
    auto* other = GameObject::Create("Other");
    Ref<GameObject> otherRef(other);
    auto* rec = go->AddComponent<Recorder>("r", ev);
    // A teardown step that destroys its own object again, and another object too.
    rec->onStep = [&](const std::string& step) {
        if (step != "OnDestroy") return;
        // These calls arrive while the object is already being torn down. The first three target
        // that object or its recorder and must not start a second round; the last adds a new
        // object to the end-of-frame work already under way.
        engine::Destroy(go);
        engine::DestroyImmediate(go);
        engine::Destroy(rec);
        engine::Destroy(other);
    };
    ev.clear();
    // Asking twice before the frame ends still gives one teardown.
    engine::Destroy(go);
    engine::Destroy(go);
    Tick();
    // "r.Start" appears because no frame ran before this one, so the recorder starts in the very
    // frame that ends with its destruction.
    EXPECT_EQ(ev, (Events{"r.Start", "r.Update", "r.LateUpdate", "r.OnGUI", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(otherRef) << "destroyed by a teardown step in the same end of frame";
    EXPECT_TRUE(runtime().roots().empty());
}

TEST_F(DestroyTest, DestroyImmediateOfAComponentDuringItsObjectsTeardownIsIgnored) {
    auto* go = GameObject::Create("Pair");
    auto* first = go->AddComponent<Recorder>("first", ev);
    auto* second = go->AddComponent<Recorder>("second", ev);
    first->onStep = [&](const std::string& step) {
        if (step == "OnDestroy") engine::DestroyImmediate(first);
        // The second recorder belongs to the same teardown but its turn has not come. Destroying
        // it here would put its steps ahead of "first.OnDestroy"; the expected order shows that it
        // waits its turn.
        if (step == "OnDisable") engine::DestroyImmediate(second);
    };
    ev.clear();
    engine::DestroyImmediate(go);
    EXPECT_EQ(ev, (Events{"first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"}));
}

TEST_F(DestroyTest, TheHierarchyOfAnObjectBeingTornDownCannotChange) {
    auto* go = GameObject::Create("Dying");
    auto* child = GameObject::Create("Child", go->transform());
    auto* outsider = GameObject::Create("Outsider");
    Ref<GameObject> outsiderRef(outsider);
    auto* rec = child->AddComponent<Recorder>("r", ev);
    std::vector<std::string> refused;
    // Catches the refusal inside the callback, so the exception does not cut the teardown short,
    // and keeps its message. An attempt that went through would add nothing and leave the list too
    // short.
    auto attempt = [&](auto fn) {
        try {
            fn();
        } catch (const std::logic_error& e) {
            refused.push_back(e.what());
        }
    };
    rec->onStep = [&](const std::string& step) {
        if (step != "OnDestroy") return;
        attempt([&] { GameObject::Create("Late", go->transform()); });        // a new child of a dying parent
        attempt([&] { child->transform()->SetParent(nullptr); });             // escaping the teardown
        attempt([&] { outsider->transform()->SetParent(go->transform()); });  // joining it
    };
    engine::DestroyImmediate(go);
    EXPECT_EQ(refused, (std::vector<std::string>{"GameObject.Create: the parent 'Dying' of 'Late' is being destroyed",
                                                 "SetParent: 'Child' is being destroyed",
                                                 "SetParent: the new parent 'Dying' of 'Outsider' is being destroyed"}));
    // The refused move left the outsider outside the dying tree, so it survives as a root without
    // a parent.
    EXPECT_TRUE(outsiderRef);
    EXPECT_EQ(outsider->transform()->parent(), nullptr);
    EXPECT_EQ(runtime().roots(), (std::vector<GameObject*>{outsider}));
}

TEST_F(DestroyTest, RefsAnswerNullAfterDestructionEvenWhenTheSlotIsReused) {
    auto* first = GameObject::Create("First");
    Ref<GameObject> stale(first);
    // The id is copied out now, because the pointer may not be read after the destruction.
    auto oldId = first->GetInstanceID();
    EXPECT_FALSE(oldId.IsNone());
    EXPECT_EQ(stale.Get(), first);
    engine::DestroyImmediate(first);
    EXPECT_FALSE(stale);
    EXPECT_EQ(engine::Object::Resolve(oldId), nullptr);

    // The freed slots go to the next object and its Transform; the old ref must not see either.
    auto* second = GameObject::Create("Second");
    // Destroying one object frees two slots, its own and its Transform's, and either of the new
    // pair may land in the old one, so both are tried.
    EXPECT_TRUE(second->GetInstanceID().index == oldId.index || second->transform()->GetInstanceID().index == oldId.index)
        << "the slot is reused";
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    // Compares a dead ref with a live one that may share its slot: the slot alone must not make
    // them equal.
    EXPECT_FALSE(stale == Ref<GameObject>(second));
    Ref<GameObject> fresh(second);
    EXPECT_EQ(fresh.Get(), second);

    // A ref of a base type sees the same object and the same end.
    Ref<engine::Object> asObject = fresh;
    // The converted ref carries the same identity, so it ends together with the ref it was made
    // from.
    EXPECT_EQ(asObject.Get(), second);
    engine::DestroyImmediate(second);
    EXPECT_FALSE(asObject);
    EXPECT_FALSE(fresh);

    EXPECT_TRUE(engine::IsNull(nullptr));
    Ref<GameObject> none;
    // A ref that never pointed at anything answers like one whose object is gone.
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(none.id().IsNone());
}

TEST_F(DestroyTest, ManyObjectsThroughOneSlotNeverResolveAnOldRef) {
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("Churn");
        // Checked while the new object is alive and may occupy a used slot. Round 3, for instance,
        // tests the three refs of rounds 0 to 2, so an old ref that matched a later object would
        // fail here.
        for (auto& r : old) ASSERT_FALSE(r) << "round " << i;
        old.push_back(go);
        engine::DestroyImmediate(go);
    }
}

TEST_F(DestroyTest, RuntimeTeardownDestroysWhatIsLeft) {
    auto* go = GameObject::Create("Leftover");
    GameObject::Create("Child", go->transform())->AddComponent<Recorder>("child", ev);
    go->AddComponent<Recorder>("root", ev);
    ev.clear();
    // Ends the engine without a last frame, so objects that nobody destroyed still get their
    // teardown callbacks.
    mRuntime.reset();
    // The root's recorder goes first although the child's was added first: the hierarchy decides
    // the order, not the time of adding.
    EXPECT_EQ(ev, (Events{"root.OnDisable", "root.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
}

}  // namespace
}  // namespace coretest
