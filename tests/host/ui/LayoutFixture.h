// A scroll view on a root canvas (one screen pixel per unit) whose content carries a list layout,
// with an item template and records of what the layout asked the script to do.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "host/ui/UILayout.h"

class LayoutFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        root = MakeRoot();
        itemTemplate = std::make_unique<engine::Template>(
            "Item", nlohmann::json::parse(R"({"name": "Item", "components": [{"type": "RectTransform", "fields":
                {"sizeDelta": [100, 100]}}]})"),
            "test item");
    }
    void TearDown() override {
        itemTemplate.reset();
        UIFixture::TearDown();
    }

    // A scroll view `width` x `height` in the middle of the screen and its content rectangle.
    engine::GameObject* MakeScroll(float width, float height) {
        scrollGo = engine::ui::CreateUIObject("Scroll", root->transform());
        auto* rect = static_cast<engine::ui::RectTransform*>(scrollGo->transform());
        rect->SetSizeDelta({width, height});
        scroll = scrollGo->AddComponent<engine::ui::ScrollRect>();
        scroll->SetInertia(false);
        contentGo = engine::ui::CreateUIObject("Content", scrollGo->transform());
        content = static_cast<engine::ui::RectTransform*>(contentGo->transform());
        content->SetSizeDelta({width, 0});
        scroll->SetContent(content);
        return contentGo;
    }

    // Hooks the recording callbacks onto `layout`.
    void Record(lumen::UILayout* layout) {
        layout->onCreate = [this](engine::GameObject* item) { created.push_back(item); };
        layout->onUpdate = [this](engine::GameObject* item, int32_t index) {
            filled[item] = index;
            fills.push_back(index);
        };
    }

    // The entries the active items sit at, by the layout's own index formula; a slot taken twice
    // fails the test.
    std::set<int32_t> ShownEntries(lumen::UILayout* layout) {
        std::set<int32_t> shown;
        for (auto& ref : layout->children()) {
            engine::ui::RectTransform* item = ref.Get();
            if (!item || !item->gameObject()->activeSelf()) continue;
            int32_t idx = layout->CalculateIndex(item->anchoredPosition());
            EXPECT_TRUE(shown.insert(idx).second) << "two items at entry " << idx;
            if (idx < layout->DataCount()) {
                EXPECT_EQ(filled[item->gameObject()], idx + 1) << "the item at entry " << idx << " shows another entry";
            }
        }
        return shown;
    }

    // Moves the content to `position` and lets the scroll view report it.
    void ScrollTo(engine::Vector2 position) {
        content->SetAnchoredPosition(position);
        Frame();
    }

    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.text.find(text) != std::string::npos;
        return n;
    }

    engine::LogCapture log;
    engine::GameObject* root = nullptr;
    engine::GameObject* scrollGo = nullptr;
    engine::GameObject* contentGo = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    engine::ui::RectTransform* content = nullptr;
    std::unique_ptr<engine::Template> itemTemplate;
    std::vector<engine::GameObject*> created;
    std::map<engine::GameObject*, int32_t> filled;
    std::vector<int32_t> fills;
};
