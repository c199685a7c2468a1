// ui: the manager that finds the root canvas "UIRoot", builds the five UI layers under it in
// stacking order (background, module, window, popup, effect) and switches the canvas scaler to
// match height on screens wider than 0.57 (width / height).
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "host/core/Manager.h"

namespace engine::ui {
class CanvasScaler;
}

namespace lumen {

class LayerManager : public Manager {
public:
    static constexpr float WIDE_SCREEN_RATIO = 0.57f;

    // Builds the layers; logs "UIRoot is null!!" and changes nothing when there is no root.
    void Initialize() override;
    // A new empty UI layer named `name` under `parent`, covering the root's size.
    engine::GameObject* CreateLayer(engine::Transform* parent, const std::string& name);

    engine::Vector2 ScreenSize() const { return mScreenSize; }
    // The root scaler's width-or-height match (0 width, 1 height).
    void SetScale(float value);
    void AdjustScale();

    engine::Transform* UIRoot() const;
    engine::Transform* UIBackground() const;
    engine::Transform* UIModule() const;
    engine::Transform* UIWindow() const;
    engine::Transform* UIPopup() const;
    engine::Transform* UIEffect() const;

private:
    engine::Ref<engine::GameObject> mUIRoot;
    engine::Ref<engine::GameObject> mUIBackground;
    engine::Ref<engine::GameObject> mUIModule;
    engine::Ref<engine::GameObject> mUIWindow;
    engine::Ref<engine::GameObject> mUIPopup;
    engine::Ref<engine::GameObject> mUIEffect;
    engine::Ref<engine::ui::CanvasScaler> mScaler;
    engine::Vector2 mScreenSize;
};

}  // namespace lumen
