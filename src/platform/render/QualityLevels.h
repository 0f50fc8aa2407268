#pragma once
// How much of the costly look a machine draws, kept as preferences:
//   "ShadowQuality" 0 no shadows, 1 the sun's only, 2 the sun's and spot lights' (default)
//   "EffectQuality" 0 a quarter of each effect's particles, 1 half, 2 all (default)
// Only drawing follows them; simulations (and so headless runs) are the same at every level.
namespace ash {

struct QualityLevels {
    static constexpr const char* kShadowKey = "ShadowQuality";
    static constexpr const char* kEffectKey = "EffectQuality";
    static constexpr int kHighest = 2;

    int shadows = kHighest;
    int effects = kHighest;

    // The stored levels, clamped to 0..2; a missing key means the highest level.
    static QualityLevels FromPrefs();
    // Whether a first start has chosen the levels yet.
    static bool Chosen();
    void Store() const;
    // Every how many particles of an effect one is drawn.
    int particleStride() const { return effects >= 2 ? 1 : effects == 1 ? 2 : 4; }
    bool sunShadows() const { return shadows >= 1; }
    bool spotShadows() const { return shadows >= 2; }
};

}  // namespace ash
