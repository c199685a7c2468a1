// The elastic list: its slots, removals that glide the others together, the delayed
// destruction, and the positions it must skip.
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "host/ui/LMElasticList.h"

using LM_Game::LMElasticList;

namespace {

class ElasticListTest : public UIFixture {
protected:
    // Entry i starts in Slot(i), because the transforms go to AddToStart in creation order. Calls
    // append to entries, so a second list in one test needs entries.clear() first for those
    // indices to hold.
    LMElasticList* MakeList(int n, int width, bool horizontal) {
        auto* box = engine::GameObject::Create("box");
        auto* list = box->AddComponent<LMElasticList>();
        std::vector<engine::Transform*> ts;
        for (int i = 0; i < n; ++i) {
            auto* go = engine::GameObject::Create("e" + std::to_string(i), box->transform());
            ts.push_back(go->transform());
            entries.emplace_back(go);
        }
        list->AddToStart(ts, width, horizontal);
        return list;
    }
    // Refs rather than plain pointers, because the tests ask whether an entry still exists after
    // the list has destroyed it.
    std::vector<engine::Ref<engine::GameObject>> entries;
};

// Each slot lies width + 10 further along the negative axis: 2 * (100 + 10) gives x = -220, and a
// vertical list of width 40 steps down by 50.
TEST_F(ElasticListTest, SlotsRunFromTheOriginWithAGapOfTen) {
    auto* h = MakeList(3, 100, true);
    EXPECT_EQ(entries[0]->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(entries[1]->transform()->localPosition(), engine::Vector3(-110, 0, 0));
    EXPECT_EQ(entries[2]->transform()->localPosition(), engine::Vector3(-220, 0, 0));
    EXPECT_EQ(h->Slot(2), engine::Vector3(-220, 0, 0));
    entries.clear();
    auto* v = MakeList(2, 40, false);
    EXPECT_EQ(entries[1]->transform()->localPosition(), engine::Vector3(0, -50, 0));
    EXPECT_EQ(v->childs.size(), 2u);
}

TEST_F(ElasticListTest, RefreshRemovesGlidesAndDestroysAfterTheDelay) {
    auto* list = MakeList(5, 100, true);
    engine::Vector3 start2 = entries[2]->transform()->localPosition();
    // Both positions refer to the list as it stood before the call: entries 2 and 0 go, and 1, 3
    // and 4 close up into slots 0, 1 and 2. childs shrinks at once, while the removed objects live
    // on for their animation.
    list->Refresh({2, 0});
    ASSERT_EQ(list->childs.size(), 3u);
    EXPECT_EQ(list->childs[0].Get(), entries[1]->transform());
    EXPECT_EQ(list->childs[1].Get(), entries[3]->transform());
    EXPECT_EQ(list->childs[2].Get(), entries[4]->transform());
    Frames(21, 1.0f / 60);  // 0.35 s: past the 0.3 s animations
    EXPECT_EQ(entries[1]->transform()->localPosition(), list->Slot(0));
    EXPECT_EQ(entries[3]->transform()->localPosition(), list->Slot(1));
    EXPECT_EQ(entries[4]->transform()->localPosition(), list->Slot(2));
    ASSERT_TRUE(entries[2]);
    EXPECT_EQ(entries[2]->transform()->localPosition(), start2 + engine::Vector3(0, -100, 0)) << "dropped";
    EXPECT_EQ(entries[2]->transform()->localScale(), engine::Vector3(0, 0, 0)) << "shrunk";
    // 31 frames make 0.517 s, short of the 0.55 s delay; three more cross it.
    Frames(10, 1.0f / 60);  // 0.517 s
    EXPECT_TRUE(entries[0]);
    Frames(3, 1.0f / 60);  // 0.567 s
    EXPECT_FALSE(entries[0]) << "destroyed 0.55 s after Refresh";
    EXPECT_FALSE(entries[2]);
    EXPECT_TRUE(entries[1]);
}

TEST_F(ElasticListTest, RepeatedAndOutsidePositionsAreSkippedWithOneLine) {
    engine::LogCapture log;
    auto* list = MakeList(3, 20, false);
    // The first 1 removes entry 1; the second repeats it, and 7 and -1 lie outside 0 to 2.
    list->Refresh({1, 1, 7, -1});
    EXPECT_EQ(list->childs.size(), 2u) << "only entry 1 went";
    int lines = 0;
    for (const auto& t : log.Texts())
        lines += t.find("LMElasticList.Refresh: skipped positions 1, 7, -1") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // childs still holds entries 0 and 2, so these are the ones Clean must destroy.
    list->Clean();
    EXPECT_TRUE(list->childs.empty());
    Frame();
    EXPECT_FALSE(entries[0]);
    EXPECT_FALSE(entries[2]);
}

}  // namespace
