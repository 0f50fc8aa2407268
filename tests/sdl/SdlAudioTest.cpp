/*
 * Checks the SDL_mixer audio output at three depths: the pure calculations (resampling, and
 * turning a position into angle and distance), the state of the mixer's voices, and the samples
 * that come out of the mix. The first two tests call static functions and need neither engine nor
 * device. The others share a fixture that hands an output to the engine's audio system and keeps a
 * pointer to it, so a test can change a source, advance the engine with Step and then ask the
 * output what happened.
 */
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/sdl/SdlAudio.h"
#include "support/TestEngine.h"

#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace ash::sdl {
namespace {

TEST(SdlAudioConvertTest, ResamplesToTheDeviceAndForPitch) {
    auto clip = AudioClip::Generate("tone", 1.f, 22050,
                                    [](float t) { return std::sin(t * 2 * 3.14159f * 441) * 0.5f; });
    // Arguments are clip, pitch, device rate and channels. One second at 22050 Hz becomes 44100
    // stereo frames, and samples are interleaved, hence the division by 2; the half-pitch check
    // below asks for one channel and compares the size directly.
    auto same = SdlAudioOutput::Convert(*clip, 1, 44100, 2);
    EXPECT_NEAR(same.size() / 2.0, 44100, 2);
    for (size_t f = 0; f < same.size() / 2; f += 997)
        EXPECT_EQ(same[2 * f], same[2 * f + 1]) << "mono on both sides";
    EXPECT_NEAR(SdlAudioOutput::Convert(*clip, 2, 44100, 2).size() / 2.0, 22050, 2)
        << "twice the pitch, half as long";
    EXPECT_NEAR(SdlAudioOutput::Convert(*clip, 0.5f, 44100, 1).size(), 88200, 3);
    int peak = 0;
    for (int16_t s : same) peak = std::max(peak, std::abs(int(s)));
    // The tone's amplitude of 0.5 is half of the 16-bit full scale, about 16384, so resampling
    // must neither clip nor weaken it.
    EXPECT_NEAR(peak, 16384, 200);
}

TEST(SdlAudioConvertTest, PositionedVoicesPanAndFadeWithDistance) {
    // Angles run clockwise from the listener's forward +Z, and distance runs from 0 (near) to 255
    // (far). With the range 5 to 105, a source at 55 is (55 - 5) / 100 = half way, so 128; a blend
    // of 0.5 halves that to 64, and a blend of 0 drops the angle too.
    struct Case {
        Vec3 at;
        float blend;
        int angle, distance;
    } cases[] = {{{0, 0, 5}, 1, 0, 0},      {{5, 0, 0}, 1, 90, 0},   {{0, 0, -5}, 1, 180, 0},
                 {{-5, 0, 0}, 1, 270, 0},   {{0, 0, 55}, 1, 0, 128}, {{0, 0, 200}, 1, 0, 255},
                 {{0, 0, 55}, 0.5f, 0, 64}, {{5, 0, 0}, 0, 0, 0}};
    for (auto& c : cases) {
        AudioOutput::VoiceParams p;
        p.position = c.at;
        p.spatialBlend = c.blend;
        p.minDistance = 5;
        p.maxDistance = 105;
        // No case expects an angle of -1, so a call that left it unwritten would fail.
        int angle = -1, distance = -1;
        SdlAudioOutput::Placement(p, Vec3(0), Quat(1, 0, 0, 0), angle, distance);
        EXPECT_EQ(angle, c.angle) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(distance, c.distance, 1) << c.at.x << "," << c.at.z;
    }
    // Turned right by 90 degrees, a sound straight ahead in the world is on the listener's left.
    AudioOutput::VoiceParams p;
    p.position = {0, 0, 5};
    p.spatialBlend = 1;
    int angle = 0, distance = 0;
    SdlAudioOutput::Placement(p, Vec3(0), math::Euler({0, 90, 0}), angle, distance);
    EXPECT_EQ(angle, 270);
}

class SdlAudioTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This has to come before the
        // output is constructed, which is when the device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        test::EngineTest::SetUp();
        auto out = std::make_unique<SdlAudioOutput>();
        if (!out->ok()) GTEST_SKIP() << "no SDL audio device, even the dummy one";
        // The audio system takes ownership on the next line, so this pointer is taken before the
        // move and must not be deleted or used once the system drops the output.
        output = out.get();
        engine->GetSystem<AudioSystem>()->SetOutput(std::move(out));
    }
    SdlAudioOutput* output = nullptr;
};

TEST_F(SdlAudioTest, SourcesPlayPauseAndStopOnTheMixer) {
    auto* go = GameObject::Create("Speaker");
    // Kept inactive until the clip and playOnAwake are set, so activation cannot start a voice
    // that would upset the counts below.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Generate("hum", 2.f, 22050, [](float t) { return std::sin(t * 900) * 0.3f; });
    s->loop = true;
    s->playOnAwake = false;
    go->SetActive(true);
    auto direct = output->Play(s->clip, {});
    ASSERT_NE(direct, 0u);
    EXPECT_TRUE(output->IsPlaying(direct));
    output->SetPaused(direct, true);
    EXPECT_FALSE(output->IsPlaying(direct));
    output->SetPaused(direct, false);
    EXPECT_TRUE(output->IsPlaying(direct));
    output->Stop(direct);
    EXPECT_FALSE(output->IsPlaying(direct));
    output->Stop(direct);  // twice is harmless

    // Many voices at once take more mixer channels instead of failing.
    std::vector<uint64_t> voices;
    // SDL_mixer starts with 8 channels, so 40 voices can only all play if more are allocated.
    for (int i = 0; i < 40; ++i) voices.push_back(output->Play(s->clip, {}));
    for (uint64_t v : voices) EXPECT_TRUE(output->IsPlaying(v));
    for (uint64_t v : voices) output->Stop(v);
    // -1 asks for the number of playing channels over the whole mixer; it must be 0 here for the
    // count of 1 below to mean the source's own voice.
    EXPECT_EQ(Mix_Playing(-1), 0);

    // Through the engine: a source's play and stop reach the mixer.
    s->Play();
    Step();
    EXPECT_EQ(Mix_Playing(-1), 1);
    s->Stop();
    Step();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, DistantSourcesFadeToSilenceAndFollowTheirObject) {
    auto* listener = GameObject::Create("Ears");
    listener->AddComponent<AudioListener>();
    auto* go = GameObject::Create("Engine");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Generate("hum", 2.f, 22050, [](float t) { return std::sin(t * 900) * 0.3f; });
    s->loop = true;
    s->playOnAwake = false;
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 22;
    go->SetActive(true);
    go->transform().SetPosition({0, 0, 1});
    s->Play();
    Step();
    uint64_t voice = 0;
    // The voice was started by the source, so its id is found by trying small ones; this works
    // because nothing else is playing. 0 is skipped, as it means no voice.
    for (uint64_t v = 1; v < 64 && !voice; ++v)
        if (output->IsPlaying(v)) voice = v;
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(output->MixerVolume(voice), MIX_MAX_VOLUME) << "inside the near distance: full";
    go->transform().SetPosition({0, 0, 12});
    Step();
    // With a range of 2 to 22, (12 - 2) / 20 is half way, so about 64 of the mixer's 128.
    EXPECT_NEAR(output->MixerVolume(voice), MIX_MAX_VOLUME / 2, 2) << "half way: half";
    go->transform().SetPosition({0, 0, 80});
    Step();
    EXPECT_EQ(output->MixerVolume(voice), 0) << "past the far distance: silent, not merely quiet";
    s->volume = 0.5f;
    go->transform().SetPosition({0, 0, 1});
    Step();
    EXPECT_NEAR(output->MixerVolume(voice), MIX_MAX_VOLUME / 2, 1) << "the source's volume still counts";
}

// What reaches the device, not what was asked for: a positioned source's loudness on each side of the
// mixed output, for a listener at the origin looking along +Z.
TEST_F(SdlAudioTest, TheMixedOutputIsLouderOnTheSourcesSideAndFadesWithDistance) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    auto* go = GameObject::Create("Hum");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Generate("hum", 1.f, 22050, [](float t) { return std::sin(t * 2 * 3.14159f * 441) * 0.5f; });
    s->loop = true;
    s->minDistance = 1;
    s->maxDistance = 30;
    // Play is not called before the first listen, so the source has to start by itself here, with
    // its clip and loop already set.
    go->SetActive(true);
    struct Side {
        double left = 0, right = 0;
    };
    // The output's loudness on each side while the source stands at `at` (a quarter second, the first
    // buffers after the move left out).
    auto listen = [&](Vec3 at) {
        go->transform().SetPosition(at);
        Step();
        output->StartCapture(2);
        // The mixer runs in real time, so the loop really sleeps, about 384 ms in total, while
        // stepping the engine.
        for (int i = 0; i < 24; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            Step();
        }
        std::vector<int16_t> pcm = output->Captured();
        Side side;
        // A twentieth of a second is skipped. Multiplying by 2 after the division keeps the index
        // even, so it starts on a left sample: at 44100 Hz, 2205 frames or 4410 samples.
        size_t skip = static_cast<size_t>(output->deviceRate() / 20) * 2, frames = 0;
        for (size_t i = skip; i + 1 < pcm.size(); i += 2, ++frames) {
            side.left += double(pcm[i]) * pcm[i];
            side.right += double(pcm[i + 1]) * pcm[i + 1];
        }
        // Root mean square per side; a capture too short to pass the skipped part leaves both
        // sides at 0.
        if (frames) side.left = std::sqrt(side.left / frames), side.right = std::sqrt(side.right / frames);
        return side;
    };
    Side right = listen({4, 0, 0});
    if (right.left + right.right == 0) GTEST_SKIP() << "the audio device mixes nothing here";
    EXPECT_GT(right.right, right.left * 2) << "a source on the right is heard on the right";
    Side left = listen({-4, 0, 0});
    EXPECT_GT(left.left, left.right * 2) << "and one on the left on the left";
    Side near = listen({0, 0, 2}), far = listen({0, 0, 22});
    EXPECT_NEAR(near.left, near.right, near.left * 0.1) << "straight ahead: both sides alike";
    EXPECT_LT(far.left, near.left * 0.45) << "further off is quieter";
    Side gone = listen({0, 0, 40});
    EXPECT_EQ(gone.left + gone.right, 0) << "past the far distance: silence";
    output->StopCapture();

    // The same source marked flat is heard the same on both sides wherever it stands.
    s->spatialBlend = 0;
    s->Play();
    Side flat = listen({8, 0, 0});
    EXPECT_NEAR(flat.left, flat.right, flat.left * 0.05);
    // At 8 units a fully positioned source would have lost about a quarter of its level, so this
    // shows distance is ignored as well as direction.
    EXPECT_GT(flat.left, near.left * 0.9);
}

}  // namespace
}  // namespace ash::sdl
