#pragma once
// The engine's one random source; seeded from the command line in tests and replays.
#include <cstdint>

namespace ash {

class Random {
  public:
    static void Seed(uint32_t seed);
    static float value();                      // [0, 1]
    static float Range(float min, float max);  // [min, max]
    static int Range(int min, int max);        // [min, max)
    static uint32_t Next();
};

}  // namespace ash
