// A running engine with fresh application folders, an empty facade and initial constants.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppConst.h"
#include "host/core/SDKConst.h"
#include "support/TempDir.h"

// A derived fixture with its own SetUp must call this one first, since it creates the runtime.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        lumen::AppConst::ResetToInitialValues();
        // This key lives outside AppConst, so the reset above does not cover it.
        lumen::SDKConst::TD_GAME_KEY = lumen::SDKConst::DEFAULT_TD_GAME_KEY;
        std::filesystem::create_directories(app() + "/StreamingAssets");
        // The folders are configured before the runtime is constructed. The data folder is only
        // named here, not created.
        engine::Application::Configure(app(), app() + "/StreamingAssets", data(), "ShellTest");
        engine::Application::ResetRunState();
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        // The runtime ends first, while the facade that managers point to still exists.
        runtime.reset();
        engine::mvc::Facade::DestroyInstance();
    }

    std::string app() const { return dir.str() + "/app"; }
    std::string data() const { return dir.str() + "/data"; }
    void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes to the place that AppConst::SettingPath() names.
    void WriteSettings(const std::string& xml) { WriteFile(app() + "/StreamingAssets/Setting.xml", xml); }
    // Advances by a fixed step of 1/60 second, so results do not depend on real time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Tick(1.0f / 60);
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
};
