// core: the engine's random numbers, one seedable generator for the process.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // min <= result < max; answers min when max <= min.
    static int Range(int min, int max);
    // min <= result <= max.
    static float Range(float min, float max);
    // 0 <= result <= 1.
    static float value();
};

}  // namespace engine
