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
#include "engine/core/DocText.h"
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

    static void Describe(auto& t) {
        using L = LMSpriteAnimation;
        using engine::Face;
        t.Doc("Cuts a character sheet into one row per direction and plays the current row.")
            .Base(engine::As<GameFramework::GFBehaviour>);
        t.Field("texture", &L::texture, "The character sheet; cut into sprites at creation, or at Play when none were cut.")
            .Field("hCount", &L::hCount, "Columns of the sheet, the frames of one direction; 4 by default.")
            .Field("VCount", &L::VCount, "Rows of the sheet, one per direction; 4 by default.")
            .Field("frame", &L::frame, "Base frame rate in frames per second; 10 by default.")
            .Field("speed", &L::speed, "Multiplier of the frame rate; 1 by default.")
            .Field("limit", &L::limit, "Largest width and height of the UI image, keeping its aspect; 0 or less means none.")
            .Field("isNative", &L::isNative, "True resizes the UI image to each sprite's native size.")
            .Field("ui", &L::ui, "True draws with a UI image, false with a world sprite renderer; see SetComponent.")
            .Field("loop", &L::loop, "True repeats the row; false hides the object when the row ends.")
            .Field("stop", &L::stop, "True holds the first frame of the direction's row (SetStop).", Face::TemplateOnly)
            // Scripts read and write it as a number (bind_animation.cpp).
            .Field("aniTriget", &L::aniTriget,
                   "Direction shown: 0 up, 1 right, 2 left, 3 down (default); a missing row plays row 0.",
                   Face::TemplateOnly);
    }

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
