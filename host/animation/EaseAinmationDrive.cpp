/*
 * Converts elapsed time into a position between startNum and overNum and eases that position, so
 * the two numbers bound the curve's input rather than its output.
 */
#include "host/animation/EaseAinmationDrive.h"

#include <algorithm>

namespace EasyAnimationSpace {

EaseAinmationDrive::EaseAinmationDrive(float maxTime_, float startNum_, float overNum_, EaseActionMethod easeType_)
    : maxTime(maxTime_),
      startNum(startNum_),
      overNum(overNum_),
      startVector(engine::Vector3{1, 1, 1} * startNum_),
      overVector(engine::Vector3{1, 1, 1} * overNum_),
      easeType(easeType_) {}

float EaseAinmationDrive::getProgress(float time) const {
    // With maxTime 2, time 0.5 gives tau = 0.25.
    float tau = maxTime > 0 ? std::clamp(time, 0.0f, maxTime) / maxTime : 1.0f;
    return EaseAction::GetEaseAction(easeType, startNum + tau * (overNum - startNum));
}

}  // namespace EasyAnimationSpace
