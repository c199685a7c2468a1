// animation: LMSpriteAnimation, a character sheet cut into sprites when the component is made:
// one row per facing direction (Action, counted from the bottom of the texture), one column
// per frame. It plays the current direction's row on a UI image or a world sprite renderer at
// frame x speed frames per second and hides its object when a non-repeating pass ends. The
// sprites it cuts are its own and go with it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMSpriteAnimation : public GameFramework::GFBehaviour {
public:
    enum class Action : int32_t { Up = 0, Right = 1, Left = 2, Down = 3 };
    // The most cells a sheet is cut into.
    static constexpr int64_t MAX_CELLS = 4096;

    static void Describe(engine::TypeBuilder<LMSpriteAnimation>& t);

    engine::Ref<engine::Texture2D> texture;
    int32_t hCount = 4;
    int32_t VCount = 4;
    int32_t frame = 10;
    int32_t speed = 1;
    int32_t limit = 0;
    bool isNative = true;
    bool ui = false;
    bool loop = true;
    bool stop = false;
    Action aniTriget = Action::Down;
    Action lastAniTriget = Action::Down;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::render::SpriteRenderer> srenderer;
    float lastTime = 0;
    int32_t startC = 0;
    int32_t endC = 0;
    int32_t currentC = 0;

    // Seconds of one pass and of one frame (0 while the rate cannot advance).
    float onceTime() const;
    float space() const;

    void SetComponent() { SetComponent(0, 0); }
    void SetComponent(float _width, float _heigth);
    void Play();
    void SetStop(bool _flag) { stop = _flag; }
    void SetAction(int32_t act);

    const std::vector<engine::Sprite*>& sprites() const { return mSpriteList; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Cuts the sheet; answers false (and builds nothing) without a usable texture and counts.
    bool Build();
    void Calc(bool _force);
    void ChangeFrame(int32_t index);
    void CheckLimit();
    void End();
    engine::Sprite* SpriteAt(int32_t index) const;
    int32_t RowStart(Action act) const;
    int32_t SpriteCount() const { return static_cast<int32_t>(mSpriteList.size()); }

    std::vector<std::unique_ptr<engine::Sprite>> mOwned;
    std::vector<engine::Sprite*> mSpriteList;
};

}  // namespace LM_Game
