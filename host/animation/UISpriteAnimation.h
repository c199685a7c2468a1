// animation: UISpriteAnimation, a frame animation that swaps whole sprites on the UI image of
// its object, with the sheet animation's time accumulator and a repeat flag.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/asset/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace lumen {

// Time and position are kept apart from the play flag, so pausing and resuming goes on where it
// left off, while Play goes back to the first index.
class UISpriteAnimation : public engine::Behaviour {
public:
    // Templates write the stored fields (m_...); scripts reach them through the properties of
    // bind_animation.cpp, whose writes rebuild the frame.
    static void Describe(auto& t) {
        using A = UISpriteAnimation;
        using engine::Face;
        t.Doc("Plays a list of sprites on the UI image of its object.").Base(engine::As<engine::Behaviour>);
        t.Field("m_Sprites", &A::m_Sprites, "The frames, in order; the first shows at start.", Face::TemplateOnly)
            .Field("m_FPS", &A::m_FPS, "Frames per second; 0 or less stops the advance.", Face::TemplateOnly)
            .Field("m_IsPlay", &A::m_IsPlay, "True while the animation advances.", Face::TemplateOnly)
            .Field("m_IsLoop", &A::m_IsLoop, "True repeats for ever; false stops on the last sprite and calls onComplete.",
                   Face::TemplateOnly)
            .Field("m_IsSnap", &A::m_IsSnap, "True resizes the image to each sprite's native size.", Face::TemplateOnly);
    }

    // Builds a new list on each call; changing the result does not change the animation.
    std::vector<engine::Sprite*> sprites() const;
    // Shows the first sprite of the new list but leaves m_Index alone, so a running animation goes
    // on from its old position.
    void SetSpritesProperty(const std::vector<engine::Sprite*>& value);
    int32_t fps() const { return m_FPS; }
    void SetFps(int32_t value);
    bool isPlay() const { return m_IsPlay; }
    // Unlike Play, keeps the current index.
    void SetIsPlay(bool v) { m_IsPlay = v; }
    bool isLoop() const { return m_IsLoop; }
    // Read only when a pass ends, so a change during a pass decides what happens at its end.
    void SetIsLoop(bool v) { m_IsLoop = v; }
    bool isSnap() const { return m_IsSnap; }
    // Takes effect at the next sprite shown; the present size is not touched.
    void SetIsSnap(bool v) { m_IsSnap = v; }
    float Length() const;

    void RebuildData();
    void RebuildSprite();
    void RebuildAll();
    void SetSprites(const std::vector<engine::Sprite*>& value);
    void Play();
    void Stop();

    // Not called while looping; cleared when the component is destroyed.
    std::function<void()> onComplete;

    int32_t index() const { return m_Index; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Store(const std::vector<engine::Sprite*>& value);
    bool LookupImage();
    void ChangeFrame(int32_t index);

    std::vector<engine::Ref<engine::Sprite>> m_Sprites;
    int32_t m_FPS = 8;
    bool m_IsPlay = true;
    bool m_IsLoop = true;
    bool m_IsSnap = true;
    // Neither Play nor Stop resets it, so part of a frame's time may carry into the next run.
    float m_DeltaTime = 0;
    // Derived from m_FPS (8 gives 0.125 seconds), so a change of rate must be followed by
    // RebuildData, as SetFps does.
    float m_FStep = 0;
    int32_t m_Index = 0;
    engine::Ref<engine::ui::Image> m_Image;
};

}  // namespace lumen
