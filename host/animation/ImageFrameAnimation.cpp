/*
 * Plays a list of sprites on an image like a flip-book. The play methods set the direction and
 * running flags, and Update adds up time and steps the frame, which SetSprite shows. Stop and
 * Rewind also go back to frame 0 at once.
 */
#include "host/animation/ImageFrameAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace lumen {

void ImageFrameAnimation::Awake() { ImageSource = GetComponent<engine::ui::Image>(); }

void ImageFrameAnimation::OnEnable() {
    IsPlaying = AutoPlay;
    if (AutoPlay) Foward = true;
}

void ImageFrameAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void ImageFrameAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void ImageFrameAnimation::Pause() { IsPlaying = false; }

void ImageFrameAnimation::Resume() { IsPlaying = true; }

void ImageFrameAnimation::Stop() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void ImageFrameAnimation::Rewind() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = true;
    Foward = true;
}

void ImageFrameAnimation::SetSprite(int32_t idx) {
    if (!ImageSource) return;
    // An index outside the list clears the sprite, which is what Stop and Rewind do when there are
    // no frames.
    engine::Sprite* s = idx >= 0 && idx < FrameCount() ? SpriteFrames[static_cast<size_t>(idx)].Get() : nullptr;
    ImageSource->SetSprite(s);
    if (s) ImageSource->SetNativeSize();
}

void ImageFrameAnimation::Update() {
    if (!IsPlaying || FrameCount() == 0 || !ImageSource) return;
    if (FPS <= 0) return;  // a rate of 0 or less does not advance
    mDelta += engine::Time::deltaTime();
    // At 10 FPS a step needs more than 0.1 seconds. Time beyond that is dropped below, so an
    // update moves one frame at most.
    if (mDelta <= 1 / FPS) return;
    mCurFrame += Foward ? 1 : -1;
    mDelta = 0;
    if (mCurFrame >= FrameCount()) {
        if (!Loop) {
            // Steps back into range and returns before SetSprite, so the image keeps the sprite it
            // has.
            mCurFrame = FrameCount() - 1;
            IsPlaying = false;
            return;
        }
        mCurFrame = 0;
    }
    if (mCurFrame < 0) {
        if (!Loop) {
            mCurFrame = 0;
            IsPlaying = false;
            return;
        }
        mCurFrame = FrameCount() - 1;
    }
    SetSprite(mCurFrame);
}

}  // namespace lumen
