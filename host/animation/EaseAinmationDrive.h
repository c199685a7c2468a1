// animation: EaseAinmationDrive maps a time within a duration to an eased value.
#pragma once
#include "engine/core/Vector3.h"
#include "host/animation/EaseAction.h"

namespace EasyAnimationSpace {

class EaseAinmationDrive {
public:
    EaseAinmationDrive(float maxTime, float startNum, float overNum, EaseActionMethod easeType);

    // The eased value at `time`, limited to the duration; a duration of 0 or less reads as the
    // end of the curve instead of dividing by zero.
    float getProgress(float time) const;

    float maxTime;
    float startNum;
    float overNum;
    engine::Vector3 startVector;
    engine::Vector3 overVector;
    EaseActionMethod easeType;
};

}  // namespace EasyAnimationSpace
