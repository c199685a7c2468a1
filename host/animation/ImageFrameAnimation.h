// animation: ImageFrameAnimation plays a list of sprites on the UI image of its object,
// forwards or backwards, once or in a loop. A frame change resets the time accumulator (time
// beyond one interval is dropped) and resizes the image to the sprite's own size.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/asset/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace lumen {

class ImageFrameAnimation : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        using I = ImageFrameAnimation;
        t.Doc("Plays a list of sprites on the UI image of its object, forwards or backwards, once or in a loop.");
        t.Field("SpriteFrames", &I::SpriteFrames, "The frames, in order; each shown at its own size.")
            .Field("FPS", &I::FPS, "Frames per second; 0 or less stops the advance.")
            .Field("Foward", &I::Foward, "True plays forwards, false backwards; an enable with AutoPlay plays forwards.")
            .Field("AutoPlay", &I::AutoPlay, "True starts playing, forwards, whenever the component is enabled.")
            .Field("Loop", &I::Loop, "True goes round again at the end; false stops on the last frame.");
    }

    engine::Ref<engine::ui::Image> ImageSource;
    int32_t mCurFrame = 0;
    float mDelta = 0;
    std::vector<engine::Ref<engine::Sprite>> SpriteFrames;
    float FPS = 5;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;

    int32_t FrameCount() const { return static_cast<int32_t>(SpriteFrames.size()); }

    void Play();
    void PlayReverse();
    void Pause();
    void Resume();
    void Stop();
    void Rewind();
    // An index outside the frame list shows nothing.
    void SetSprite(int32_t idx);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace lumen
