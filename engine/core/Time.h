// core: frame timing as the runtime's current frame sees it.
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime();  // scaled; the fixed step inside fixed steps
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since start
    static float unscaledTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float value);
    static float timeScale();
    static void SetTimeScale(float value);
    static int frameCount();
    static float realtimeSinceStartup();
};

}  // namespace engine
