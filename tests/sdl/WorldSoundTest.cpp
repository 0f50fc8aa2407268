/*
 * Checks that effect templates make their sound at the place where they appear. A recording output
 * stands in for the mixer and notes each voice's clip and parameters; the parameters then go
 * through the SDL output's own placement function, which needs no device. The result is the angle
 * and distance a player at the origin would hear.
 */
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/sdl/SdlAudio.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace ash {
namespace {

// Keeps what each voice was started with.
class RecordingOutput : public AudioOutput {
  public:
    struct Voice {
        std::string clip;
        VoiceParams params;
    };
    std::vector<Voice>* voices;
    // The list belongs to the caller and has to outlive this output, which writes to it on each
    // Play.
    explicit RecordingOutput(std::vector<Voice>* v) : voices(v) {}
    // The voice number is the new length of the list, so the first is 1 and a successful start
    // never returns 0.
    uint64_t Play(const AudioClipRef& clip, const VoiceParams& p) override {
        voices->push_back({clip->name(), p});
        return voices->size();
    }
    void Stop(uint64_t) override {}
    void SetPaused(uint64_t, bool) override {}
    void SetVolume(uint64_t, float) override {}
    void SetPitch(uint64_t, float) override {}
};

class WorldSoundTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetSystem<AudioSystem>()->SetOutput(std::make_unique<RecordingOutput>(&voices));
    }
    // Where the mixer would put the sound of `templ` made at `at`, for a listener at the origin
    // looking along +Z.
    void Place(const char* templ, Vec3 at, int& angle, int& distance) {
        // Emptied first, so the count below covers this one effect only.
        voices.clear();
        // A failed assertion leaves only Place and not the calling test, so angle and distance
        // then keep their earlier values.
        ASSERT_NE(Content::Instantiate(templ, at, Quat(1, 0, 0, 0)), nullptr) << templ;
        Step(1);
        ASSERT_EQ(voices.size(), 1u) << templ << " sounds once when it appears";
        sdl::SdlAudioOutput::Placement(voices[0].params, Vec3(0), Quat(1, 0, 0, 0), angle, distance);
    }
    std::vector<RecordingOutput::Voice> voices;
};

TEST_F(WorldSoundTest, EffectsSoundFromWhereTheyHappenAndFadeWithDistance) {
    for (const char* fx : {"fx/Fx_Explosion", "fx/Fx_ImpactSparks", "fx/Fx_ImpactDust", "fx/Fx_Blood"}) {
        // Starting at -1, a value no placement gives, so a call that wrote nothing would not pass
        // for straight ahead.
        int angle = -1, distance = -1;
        Place(fx, {2, 0, 0}, angle, distance);
        EXPECT_EQ(angle, 90) << fx << ": close by on the right is heard on the right";
        EXPECT_LT(distance, 40) << fx << ": and loud";
        // Fifteen units straight behind the listener, which is 180 degrees.
        Place(fx, {0, 0, -15}, angle, distance);
        EXPECT_EQ(angle, 180) << fx;
        EXPECT_GT(distance, 40) << fx << ": further off is quieter";
        Place(fx, {0, 0, 300}, angle, distance);
        EXPECT_EQ(distance, 255) << fx << ": far away is silent";
    }
}

}  // namespace
}  // namespace ash
