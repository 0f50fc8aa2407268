/*
 * Checks the sound generator that turns JSON descriptions into samples. The committed WAV files
 * are compared with a fresh rendering of the description beside each one; other tests check that
 * rendering is repeatable, that filter, decay and volume have their effect, and that bad input is
 * refused. Render returns the samples and reports the rate and error text through references, and
 * an empty result is its sign of failure.
 */
#include "SoundGen.h"
#include "platform/core/Files.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash::soundgen {
namespace {

TEST(SoundGenTest, CommittedSoundsMatchTheirDescriptions) {
    auto list = files::List(test::AssetsDir() + "/audio", "*.json", false);
    // Without a lower bound, a wrong or empty directory would leave the loop nothing to check and
    // the test would pass.
    ASSERT_GE(list.size(), 40u);
    for (const std::string& json : list) {
        int rate = 0;
        std::string error;
        std::vector<float> made = Render(files::ReadAll(json).value_or(""), rate, error);
        ASSERT_FALSE(made.empty()) << json << ": " << error;
        // Drops the 5 characters of ".json", so step.json is paired with step.wav.
        std::string wav = json.substr(0, json.size() - 5) + ".wav";
        std::vector<int16_t> stored;
        int storedRate = 0;
        ASSERT_TRUE(DecodeWav(files::ReadAll(wav).value_or(""), stored, storedRate))
            << wav << " is missing or not ours: run the 'sounds' build target";
        ASSERT_EQ(storedRate, rate) << wav;
        ASSERT_EQ(stored.size(), made.size()) << wav;
        int worst = 0;
        // The float samples are scaled to 16 bits before comparing, so 1.0 becomes 32767, and the
        // largest difference is kept.
        for (size_t i = 0; i < made.size(); ++i)
            worst = std::max(worst, std::abs(int(std::lround(made[i] * 32767)) - stored[i]));
        EXPECT_LE(worst, 2) << wav << " differs from its description: run the 'sounds' build target";
    }
}

TEST(SoundGenTest, SameDescriptionSameSoundAndFiltersShapeIt) {
    const char* noise = R"({"duration": 0.5, "layers": [{"wave": "noise", "seed": 3}]})";
    // Same noise and seed as above with only the filter added, so any difference in the result
    // comes from the filter.
    const char* dull = R"({"duration": 0.5, "layers": [{"wave": "noise", "seed": 3, "lowpass": 300}]})";
    int rate = 0;
    std::string err;
    auto a = Render(noise, rate, err), b = Render(noise, rate, err), c = Render(dull, rate, err);
    // Half a second without a rate in the description: 0.5 * 22050 = 11025 samples.
    ASSERT_EQ(a.size(), 11025u);
    EXPECT_EQ(a, b);
    auto crossings = [](const std::vector<float>& v) {
        int n = 0;
        // Adds one for each change of sign between neighbours, a rough measure of high
        // frequencies; zero counts as positive.
        for (size_t i = 1; i < v.size(); ++i) n += (v[i - 1] < 0) != (v[i] < 0);
        return n;
    };
    EXPECT_LT(crossings(c) * 3, crossings(a)) << "a low-pass filter removes the fast wiggles";

    // A decaying tone is loud first and quiet later; peaks are normalised to the volume.
    auto tone =
        Render(R"({"duration": 1, "volume": 0.5, "layers": [{"wave": "sine", "freq": 440, "decay": 0.1}]})",
               rate, err);
    float peak = 0, early = 0, late = 0;
    // The first quarter of the one-second tone counts as early and the remaining three quarters as
    // late.
    for (size_t i = 0; i < tone.size(); ++i) {
        peak = std::max(peak, std::abs(tone[i]));
        (i < tone.size() / 4 ? early : late) =
            std::max(i < tone.size() / 4 ? early : late, std::abs(tone[i]));
    }
    EXPECT_NEAR(peak, 0.5f, 1e-4);
    EXPECT_LT(late, early * 0.2f);
}

TEST(SoundGenTest, BadDescriptionsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        // Only a part of the error text, so the rest of a message can be reworded without breaking
        // the test.
        const char* reason;
    } cases[] = {
        {"nonsense", "JSON"},
        {R"({"duration": 0, "layers": [{}]})", "duration"},
        {R"({"duration": 1, "layers": []})", "no layers"},
        {R"({"duration": 1, "layers": [{"wave": "organ"}]})", "unknown wave"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "pitch": 3}]})", "unknown layer key 'pitch'"}};
    for (auto& c : cases) {
        int rate = 0;
        std::string err;
        EXPECT_TRUE(Render(c.json, rate, err).empty()) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " -> " << err;
    }
}

}  // namespace
}  // namespace ash::soundgen
