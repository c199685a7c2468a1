// animation: EasyAnimationTemplateMethod, a timed animation run as a staged task, with
// auto-play, reverse, there-and-back and loop options and start and end listeners. What it
// animates is left to four virtual steps.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "host/animation/EaseAinmationDrive.h"

namespace EasyAnimationSpace {

class EasyAnimationTemplateMethod : public engine::Behaviour {
public:
    // A listener; removal finds it by identity.
    using Listener = std::shared_ptr<std::function<void()>>;

    // The serialised fields, for the concrete types to describe as theirs.
    template <class T>
    static void DescribeFields(engine::TypeBuilder<T>& t) {
        t.Field("isAutoPlay", &EasyAnimationTemplateMethod::isAutoPlay)
            .Field("isReverse", &EasyAnimationTemplateMethod::isReverse)
            .Field("isBack", &EasyAnimationTemplateMethod::isBack)
            .Field("isLoop", &EasyAnimationTemplateMethod::isLoop)
            .Field("easetype", &EasyAnimationTemplateMethod::easetype)
            .Field("animationTime", &EasyAnimationTemplateMethod::animationTime);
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
