/*
 * Draws all numbers from one shared generator with a fixed starting seed, so the same calls in the
 * same order repeat the same results; each draw moves the sequence on for the others.
 */
#include "platform/core/Random.h"

#include <random>

namespace ash {
namespace {
std::mt19937& Gen() {
    static std::mt19937 g(12345u);
    return g;
}
}  // namespace

void Random::Seed(uint32_t seed) {
    Gen().seed(seed);
}
uint32_t Random::Next() {
    return Gen()();
}
float Random::value() {
    return static_cast<float>(Gen()() / 4294967295.0);
}
float Random::Range(float min, float max) {
    return min + (max - min) * value();
}
int Random::Range(int min, int max) {
    // An empty or reversed range gives min without consuming a draw.
    if (max <= min) return min;
    return min + static_cast<int>(Gen()() % static_cast<uint32_t>(max - min));
}

}  // namespace ash
