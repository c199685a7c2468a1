// A running engine for the animation components: UI and animation types registered, a root
// canvas, and frames driven with chosen steps.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/asset/Texture2D.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UI.h"
#include "support/Modules.h"

// Runs a real engine without a window: SetUp registers the UI and animation types, builds the
// runtime and hangs a canvas at its root, and tests then advance time by calling Frame with a
// chosen step. Objects made through UIObject sit under that canvas, so they exist only between
// SetUp and TearDown.
class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        lumen::test::AddModules({&lumen::ANIMATION_MODULE});
        engine::Debug::SetStdoutEnabled(false);
        runtime = std::make_unique<engine::Runtime>();
        root = engine::ui::CreateUIObject("UIRoot");
        root->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        // Ends the engine while `textures` is still alive, so no component outlives a texture it
        // points to.
        runtime.reset();
        engine::Debug::SetStdoutEnabled(true);
    }

    void Frame(float dt = 1.0f / 60) { runtime->Tick(dt); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    engine::GameObject* UIObject(const std::string& name) { return engine::ui::CreateUIObject(name, root->transform()); }

    // A texture owned by the test.
    engine::Texture2D* Texture(int w, int h) {
        // The vector holds pointers, so its growth never moves a texture handed out earlier.
        textures.push_back(std::make_unique<engine::Texture2D>(w, h, "sheet"));
        return textures.back().get();
    }

    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* root = nullptr;
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
};
