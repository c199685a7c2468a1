/*
 * Draws every number from one process-wide Mersenne Twister, which has no lock of its own.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    // Seeded from random_device on first use; InitState makes the sequence repeatable.
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends: Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Gen());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Both bounds included: draw on a closed grid of 2^24 steps.
    std::uniform_int_distribution<uint32_t> dist(0, 1u << 24);
    float t = static_cast<float>(dist(Gen())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
