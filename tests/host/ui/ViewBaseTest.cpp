/*
 * Drives view components through hand-ticked frames and checks when data reaches their commit
 * step. Data set before the start is held and only the latest value is committed, in the first
 * frame; after the start, each set commits inside the call. The recording classes turn those
 * moments into ordered lists that the tests compare. Child lookup by path and the callback-driven
 * item renderer are checked on the same runtime, which is rebuilt for each test.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "host/ui/BaseView.h"
#include "host/ui/UIBaseBehaviour.h"
#include "host/ui/UIItemRenderer.h"

using namespace engine;
using lumen::BaseView;

namespace {

// Records its start work and every commit, in order.
class RecordingView : public BaseView {
public:
    std::vector<std::string> events;

protected:
    // The event is pushed before the base start because the base start commits waiting data;
    // swapped, "commit second" would come ahead of "find widgets".
    void Start() override {
        events.push_back("find widgets");
        BaseView::Start();
    }
    // The cast needs the exact stored type, so tests pass std::string("a"); a bare literal would
    // be stored as const char* and the cast would throw.
    void CommitData() override { events.push_back("commit " + std::any_cast<std::string>(mData)); }
};

// Leaves the start alone, so the commits seen here come from the base class's own protocol.
class RecordingPart : public lumen::UIBaseBehaviour {
public:
    std::vector<int> commits;

protected:
    void CommitData() override { commits.push_back(std::any_cast<int>(mData)); }
};

class Marker : public Behaviour {};

class ViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<Runtime>(); }
    void TearDown() override { runtime.reset(); }
    void Frame() { runtime->Tick(1.0f / 60); }
    std::unique_ptr<Runtime> runtime;
};

}  // namespace

TEST_F(ViewBaseTest, DataBeforeStartCommitsOnceAtStartAfterTheViewsOwnStartWork) {
    auto* view = GameObject::Create("view")->AddComponent<RecordingView>();
    view->SetData(std::string("first"));
    view->SetData(std::string("second"));
    EXPECT_TRUE(view->events.empty()) << "nothing is committed before the start";
    EXPECT_TRUE(view->isInvalid());
    Frame();
    EXPECT_EQ(view->events, (std::vector<std::string>{"find widgets", "commit second"}));
    EXPECT_FALSE(view->isInvalid());
    // A second frame with nothing new set must add no event, so the size stays at 2.
    Frame();
    EXPECT_EQ(view->events.size(), 2u);
}

TEST_F(ViewBaseTest, AfterStartEverySetCommitsInsideTheCallEvenWithTheSameValue) {
    auto* view = GameObject::Create("view")->AddComponent<RecordingView>();
    Frame();
    EXPECT_EQ(view->events, (std::vector<std::string>{"find widgets"})) << "no data, no commit";
    view->SetData(std::string("a"));
    EXPECT_EQ(view->events.back(), "commit a");
    view->SetData(std::string("a"));
    // Invalidate without new data commits the stored value again, which accounts for the third
    // "commit a".
    view->Invalidate();
    EXPECT_EQ(view->events, (std::vector<std::string>{"find widgets", "commit a", "commit a", "commit a"}));
    EXPECT_EQ(std::any_cast<std::string>(view->Data()), "a");
}

TEST_F(ViewBaseTest, SmallPartsFollowTheSameProtocol) {
    auto* part = GameObject::Create("part")->AddComponent<RecordingPart>();
    part->SetData(1);
    part->SetData(2);
    Frame();
    EXPECT_EQ(part->commits, (std::vector<int>{2}));
    part->SetData(3);
    part->SetData(3);
    EXPECT_EQ(part->commits, (std::vector<int>{2, 3, 3}));
    // Without data the part still starts but commits nothing, so being started does not imply a
    // commit.
    auto* idle = GameObject::Create("idle")->AddComponent<RecordingPart>();
    Frame();
    EXPECT_TRUE(idle->isStarted());
    EXPECT_TRUE(idle->commits.empty());
}

TEST_F(ViewBaseTest, FindChildLooksUpNestedPathsInEveryForm) {
    // The lookups by text name the type as "Marker", so it is registered under that name first.
    TypeRegistry::Register<Marker>("Marker");
    auto* root = GameObject::Create("view");
    auto* view = root->AddComponent<RecordingView>();
    auto* content = GameObject::Create("Content", root->transform());
    auto* text = GameObject::Create("Text", content->transform());
    auto* marker = text->AddComponent<Marker>();

    EXPECT_EQ(view->FindChild<Marker>("Content/Text"), marker);
    EXPECT_EQ(view->FindChild("Content/Text", "Marker"), marker);
    EXPECT_EQ(view->FindChild("Content/Text", typeid(Marker)), marker);
    EXPECT_EQ(view->FindChild<Marker>("Content"), nullptr) << "the object is there but has no such component";
    EXPECT_EQ(view->FindChild("Content", "Marker"), nullptr);
    // "Text" exists, but one level down: a path is followed from the view's own children and not
    // searched for deeper. "Content/Text/Deeper" runs past the last object.
    for (const char* missing : {"Nothing", "Content/Nothing", "Text", "Content/Text/Deeper"}) {
        EXPECT_EQ(view->FindChild<Marker>(missing), nullptr) << missing;
        EXPECT_EQ(view->FindChild(missing, "Marker"), nullptr) << missing;
        EXPECT_EQ(view->FindChild(missing, typeid(Marker)), nullptr) << missing;
    }
}

// The order differs from RecordingView: here the waiting 7 is committed first and onStart follows.
TEST_F(ViewBaseTest, ItemRendererCommitsBeforeItsStartCallbackAndReportsDestruction) {
    auto* go = GameObject::Create("item");
    auto* item = go->AddComponent<lumen::UIItemRenderer>();
    std::vector<std::string> calls;
    item->onStart = [&](GameObject* g) { calls.push_back("start " + g->name()); };
    item->onCommit = [&](GameObject* g, const std::any& data) {
        calls.push_back("commit " + g->name() + " " + std::to_string(std::any_cast<int>(data)));
    };
    item->onDestroy = [&](GameObject* g) { calls.push_back("destroy " + g->name()); };
    item->SetData(7);
    Frame();
    item->SetData(8);
    // The callbacks hold the local vector by reference, so the object is destroyed while that
    // vector still exists, and the destroy entry is there for the next check.
    DestroyImmediate(go);
    EXPECT_EQ(calls, (std::vector<std::string>{"commit item 7", "start item", "commit item 8", "destroy item"}));
}

// All three callbacks stay unset while the item commits, starts and is destroyed, so each of those
// steps must cope with an empty one.
TEST_F(ViewBaseTest, ItemRendererWithoutCallbacksDoesNothing) {
    auto* go = GameObject::Create("item");
    auto* item = go->AddComponent<lumen::UIItemRenderer>();
    item->SetData(1);
    Frame();
    item->SetData(2);
    EXPECT_TRUE(item->isStarted());
    DestroyImmediate(go);
}
