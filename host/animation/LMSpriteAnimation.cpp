/*
 * Build cuts the texture into one list of sprites, row after row, and playing is a walk of
 * currentC through the part of that list that belongs to the current direction. Calc turns the
 * direction into the range from startC up to, but not including, endC; Update advances currentC by
 * time and ChangeFrame shows the sprite. The drawing component, UI image or world renderer, is
 * found or added by SetComponent. Nothing plays until Build has succeeded, so Play tries it again
 * when the list is empty.
 */
#include "host/animation/LMSpriteAnimation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "host/core/UtilLog.h"

namespace LM_Game {

float LMSpriteAnimation::space() const {
    // The defaults, 10 frames at speed 1, give 0.1 seconds; speed 2 gives 0.05. The 0 for a bad
    // rate also avoids a division by zero, and Update takes it as standing still.
    if (frame <= 0 || speed <= 0) return 0;
    return (1.0f / static_cast<float>(frame)) / static_cast<float>(speed);
}

float LMSpriteAnimation::onceTime() const { return space() * static_cast<float>(hCount); }

bool LMSpriteAnimation::Build() {
    engine::Texture2D* tex = texture.Get();
    if (!tex) return false;
    if (hCount < 1 || VCount < 1) {
        lumen::Util::LogWarning("LMSpriteAnimation: a sheet of " + std::to_string(hCount) + " x " + std::to_string(VCount) +
                                " cells is refused, both counts must be at least 1");
        return false;
    }
    // Whole-pixel division: a width of 130 in 4 columns gives cells of 32, and the last 2 pixels
    // belong to no cell.
    int32_t w = tex->width() / hCount;
    int32_t h = tex->height() / VCount;
    // Every cell is a sprite of its own: cells under a pixel, or more than a sheet can sensibly
    // hold, would only spend memory.
    if (w < 1 || h < 1 || static_cast<int64_t>(hCount) * VCount > MAX_CELLS) {
        lumen::Util::LogWarning("LMSpriteAnimation: a sheet of " + std::to_string(hCount) + " x " + std::to_string(VCount) +
                                " cells is refused for a texture of " + std::to_string(tex->width()) + " x " +
                                std::to_string(tex->height()));
        return false;
    }
    // All refusals come before this point, so a refused sheet leaves the earlier sprites in place.
    // The plain pointers go before their owners, so the list never holds a deleted sprite.
    mSpriteList.clear();
    mOwned.clear();
    mOwned.reserve(static_cast<size_t>(hCount) * static_cast<size_t>(VCount));
    for (int32_t r = 0; r < VCount; ++r)
        for (int32_t c = 0; c < hCount; ++c) {
            // With 4 columns, row 3 column 1 is index 13; RowStart counts in the same order.
            int32_t i = r * hCount + c;
            engine::Rect rect{static_cast<float>(c * w), static_cast<float>(r * h), static_cast<float>(w),
                              static_cast<float>(h)};
            mOwned.push_back(std::make_unique<engine::Sprite>(tex, rect, engine::Vector2{0.5f, 0.5f}, engine::Vector4{},
                                                              std::to_string(i)));
            mSpriteList.push_back(mOwned.back().get());
        }
    SetComponent(static_cast<float>(w), static_cast<float>(h));
    return true;
}

void LMSpriteAnimation::Awake() {
    if (Build()) Play();
}

engine::Sprite* LMSpriteAnimation::SpriteAt(int32_t index) const {
    return index >= 0 && index < SpriteCount() ? mSpriteList[index] : nullptr;
}

int32_t LMSpriteAnimation::RowStart(Action act) const {
    // A negative direction, or a row the sheet lacks, plays the first row.
    int64_t start = static_cast<int64_t>(act) * hCount;
    return start < 0 || start >= SpriteCount() ? 0 : static_cast<int32_t>(start);
}

void LMSpriteAnimation::SetComponent(float _width, float _heigth) {
    engine::GameObject* go = gameObject();
    if (!go) return;
    // An object draws with one of the two components: choosing one destroys the other if this
    // component holds it.
    if (!ui) {
        if (image) engine::Destroy(image.Get());
        image = nullptr;
        srenderer = go->GetComponent<engine::render::SpriteRenderer>();
        if (!srenderer) srenderer = go->AddComponent<engine::render::SpriteRenderer>();
        srenderer->SetSprite(SpriteAt(0));
        return;
    }
    if (srenderer) engine::Destroy(srenderer.Get());
    srenderer = nullptr;
    image = go->GetComponent<engine::ui::Image>();
    if (!image) image = go->AddComponent<engine::ui::Image>();
    image->SetRaycastTarget(false);
    image->SetSprite(SpriteAt(0));
    // The overload without arguments passes zeros, which leaves the size alone.
    if (_width > 0 && _heigth > 0)
        if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) rt->SetSizeDelta({_width, _heigth});
}

void LMSpriteAnimation::Calc(bool _force) {
    // aniTriget can also be written directly, without SetAction; the unforced call from Update
    // notices that and moves to the new row's first frame.
    if (!_force && aniTriget == lastAniTriget) return;
    lastAniTriget = aniTriget;
    int32_t start = RowStart(aniTriget);
    startC = start;
    endC = start + hCount;
    currentC = start;
}

void LMSpriteAnimation::Play() {
    if (mSpriteList.empty() && !Build()) return;  // a texture given after creation is cut here
    Calc(true);
    // End hides the object, so playing again has to show it.
    if (gameObject()) gameObject()->SetActive(true);
}

void LMSpriteAnimation::SetAction(int32_t act) {
    auto a = static_cast<Action>(act);
    // Asking for the current direction again does not restart its row.
    if (a == aniTriget) return;
    aniTriget = a;
    Calc(true);
    ChangeFrame(currentC);
}

void LMSpriteAnimation::ChangeFrame(int32_t index) {
    if (mSpriteList.empty()) return;  // inert without a sheet
    engine::Sprite* s = SpriteAt(index);
    if (ui) {
        // Also reached when ui was switched after creation: the missing component is made on the
        // first frame that needs it.
        if (!image) SetComponent();
        if (!image) return;
        image->SetSprite(s);
        if (isNative && s) image->SetNativeSize();
        // Runs after the native size is set, since that would undo the limit.
        CheckLimit();
    } else {
        if (!srenderer) SetComponent();
        if (!srenderer) return;
        srenderer->SetSprite(s);
    }
}

void LMSpriteAnimation::CheckLimit() {
    if (!ui || limit <= 0 || !image) return;
    auto* rt = image->rectTransform();
    if (!rt) return;
    engine::Vector2 size = rt->sizeDelta();
    auto l = static_cast<float>(limit);
    // Both sides shrink by one factor, which keeps the aspect. With a limit of 100, 200 x 400
    // becomes 100 x 200 here and 50 x 100 in the next step.
    if (size.x > l) size = size * (l / size.x);
    if (size.y > l) size = size * (l / size.y);
    rt->SetSizeDelta(size);
}

void LMSpriteAnimation::End() {
    if (gameObject()) gameObject()->SetActive(false);
}

void LMSpriteAnimation::Update() {
    if (mSpriteList.empty()) return;
    if (stop) {
        // currentC is left alone, so playing goes on from the old frame once stop is cleared,
        // unless the direction changed.
        ChangeFrame(RowStart(aniTriget));
        return;
    }
    Calc(false);
    float now = engine::Time::time();
    float step = space();
    if (step <= 0) return;  // a rate of 0 or less does not advance
    if (!(now - lastTime > step)) return;
    // Set to now rather than moved on by one step: a long delay advances one frame and the extra
    // time is dropped.
    lastTime = now;
    ++currentC;
    if (currentC >= endC) {
        if (!loop) {
            // currentC stays at endC after a single pass; Play sets it back through Calc.
            End();
            return;
        }
        currentC = startC;
    }
    ChangeFrame(currentC);
}

}  // namespace LM_Game
