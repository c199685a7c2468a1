// The benchmarks' UI scene: one 1280 x 720 canvas of 500 images (plain, sprite and nine-sliced,
// some half transparent) at random places and sizes, and 50 rich-text labels over them. Each
// item is also kept as plain numbers (`items`), so another program can draw the same scene.
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UI.h"
#include "support/Modules.h"

namespace lumen::bench {

struct UiScene {
    // An image or a label: its centre and size in screen pixels from the bottom-left corner.
    struct Item {
        enum Kind { Plain, Sprite, Sliced, Label } kind;
        float x, y, w, h;
        engine::Color color;  // the image's tint (white for labels)
        int fontSize = 0;
        std::string text;  // the label's rich text
    };
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::Texture2D> texture;
    std::unique_ptr<engine::Sprite> sprite, sliced;
    std::vector<engine::ui::Text*> labels;
    std::vector<Item> items;

    UiScene() {
        using namespace engine;
        using namespace engine::ui;
        Screen::SetSize(1280, 720);
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        runtime = std::make_unique<Runtime>();
        texture = std::make_unique<Texture2D>(64, 64, "tile");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                texture->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, 0.5f, (x + y) % 7 ? 1.0f : 0.5f));
        sprite = std::make_unique<Sprite>(texture.get(), Rect{0, 0, 64, 64});
        sliced = std::make_unique<Sprite>(texture.get(), Rect{0, 0, 64, 64}, Vector2{0.5f, 0.5f}, Vector4{8, 8, 8, 8});
        GameObject* root = CreateUIObject("Canvas");
        root->AddComponent<Canvas>();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(0, 1240), py(0, 680), size(24, 96), c(0, 1);
        for (int i = 0; i < 500; ++i) {
            GameObject* go = CreateUIObject("Image" + std::to_string(i), root->transform());
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
            const float w = size(rng), h = size(rng);
            rt->SetSizeDelta({w, h});
            const float x = px(rng), y = py(rng);
            rt->SetAnchoredPosition({x, y});
            auto* img = go->AddComponent<Image>();
            const float r = c(rng), g = c(rng), b = c(rng);
            const Color tint{r, g, b, i % 5 ? 1.0f : 0.6f};
            img->SetColor(tint);
            Item::Kind kind = Item::Plain;
            if (i % 3 == 1) {
                img->SetSprite(sprite.get());
                kind = Item::Sprite;
            }
            if (i % 3 == 2) {
                img->SetSprite(sliced.get());
                img->SetType(Image::Type::Sliced);
                kind = Item::Sliced;
            }
            items.push_back({kind, x, y, w, h, tint, 0, {}});
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* go = CreateUIObject("Label" + std::to_string(i), root->transform());
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
            rt->SetSizeDelta({220, 40});
            const float x = px(rng), y = py(rng);
            rt->SetAnchoredPosition({x, y});
            auto* t = go->AddComponent<Text>();
            t->SetFontSize(18 + i % 10);
            t->SetText("Label " + std::to_string(i) + ": <color=#ffcc00>score</color> 12345");
            labels.push_back(t);
            items.push_back({Item::Label, x, y, 220, 40, Color::white(), 18 + i % 10, t->text()});
        }
    }
};

}  // namespace lumen::bench
