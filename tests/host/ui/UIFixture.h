// A running engine for host UI tests: fresh folders, the sample package's built-in resources,
// every UI type registered, an empty facade, and helpers that build a root canvas and drive the
// pointer through the event system.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/UI.h"
#include "host/ui/PreloadView.h"
#include "support/Modules.h"
#include "support/TempDir.h"

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        lumen::test::AddModules({&lumen::UI_MODULE});
        engine::Resources::UnloadAll();
        engine::Application::Configure(SampleApp(), SampleApp() + "/StreamingAssets", dir.str() + "/data", "UITest");
        engine::Application::ResetRunState();
        engine::input::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        runtime.reset();
        engine::mvc::Facade::DestroyInstance();
        engine::Resources::UnloadAll();
        engine::input::Input::Reset();
    }

    // The sample package, whose "PreloadView" and "MessageBox" templates the host ships.
    static std::string SampleApp() {
        const char* source = std::getenv("LUMEN_SOURCE_DIR");
        return std::string(source ? source : ".") + "/samples/demo/app";
    }

    // "UIRoot": an overlay canvas with a scaler (scale with screen size) and a raycaster, plus
    // an event system, as the sample's first scene has them.
    engine::GameObject* MakeRoot(engine::Vector2 reference = {1280, 720}, float match = 0) {
        auto* root = engine::ui::CreateUIObject("UIRoot");
        root->AddComponent<engine::ui::Canvas>();
        auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetUIScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(reference);
        scaler->SetMatchWidthOrHeight(match);
        root->AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        engine::ui::Canvas::ForceUpdateCanvases();
        return root;
    }

    void Frame(float dt = 1.0f / 60) { runtime->Tick(dt); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // The centre of an object's UI rectangle in screen pixels (overlay canvases).
    static engine::Vector2 ScreenCenter(engine::GameObject* go) {
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(go->transform());
        std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
        engine::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, mid);
    }

    // A press and release at `p`, handled by the event system in the next frame.
    void Click(engine::Vector2 p) {
        engine::input::Input::QueuePointer(engine::input::PointerAction::Down, p);
        engine::input::Input::QueuePointer(engine::input::PointerAction::Up, p);
        Frame();
    }
    void Click(engine::GameObject* go) { Click(ScreenCenter(go)); }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
};
