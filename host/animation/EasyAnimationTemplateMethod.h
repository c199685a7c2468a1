// animation: EasyAnimationTemplateMethod, a timed animation run as a staged task, with
// auto-play, reverse, there-and-back and loop options and start and end listeners. What it
// animates is left to four virtual steps.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Vector3.h"
#include "host/animation/EaseAinmationDrive.h"

namespace EasyAnimationSpace {

class EasyAnimationTemplateMethod : public engine::Behaviour {
public:
    // A listener; removal finds it by identity.
    using Listener = std::shared_ptr<std::function<void()>>;

    // The fields every concrete animation has, which its descriptor takes over (`Base`).
    static void Describe(auto& t) {
        using E = EasyAnimationTemplateMethod;
        t.Field("isAutoPlay", &E::isAutoPlay, "True plays from the start each time the component is enabled.")
            .Field("isReverse", &E::isReverse, "True plays each pass backwards, from the end value to the start value.")
            .Field("isBack", &E::isBack, "True plays each pass there and back, ending where it started.")
            .Field("isLoop", &E::isLoop, "True starts a new pass at the end of each one, until stopped.")
            .Field("easetype", &E::easetype, "The easing curve of a pass, an EaseActionMethod value.")
            .Field("animationTime", &E::animationTime,
                   "Seconds of one pass one way; 0 or less shows the end value at once.");
    }

    bool isAutoPlay = false;
    bool isReverse = false;
    bool isBack = false;
    bool isLoop = false;
    EaseActionMethod easetype = EaseActionMethod::Linear;
    float animationTime = 0.25f;
    float animationNowTime = 0;
    std::optional<EaseAinmationDrive> ead;
    engine::Vector3 initPostion{};
    engine::Vector3 initRotation{};
    engine::Vector3 initScale{1, 1, 1};
    float playSpeed = 1;
    bool isInit = false;
    bool isPlaying = false;

    void Play();
    void rPlay();
    void Stop();
    void initAction();
    void addListener(Listener e, PlayActionType type);
    void removeListener(const Listener& e, PlayActionType type);
    virtual void Rese();

protected:
    virtual void Easy_Animation_Awake() {}
    virtual bool PrimitiveOperation_UpDate(float) { return false; }
    virtual void PrimitiveOperation_Start() {}
    void play_end();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Co animationDrive();
    float getPlayValue(float value, float max) const { return isReverse ? max - value : value; }
    void TemplateMethod();
    static void RunAll(const std::vector<Listener>& list);

    std::vector<Listener> start_Actions;
    std::vector<Listener> end_Actions;
    engine::CoHandle mTask;
};

}  // namespace EasyAnimationSpace
