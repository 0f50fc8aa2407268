// Sound sources, the play record, volumes, the output interface and clip files.
#include "support/TestEngine.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>

namespace ash::test {
namespace {

// A 16-bit PCM WAV file of `frames` frames.
void WriteWav(const std::string& path, int channels, int rate, int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    // Samples alternate between -16384 and 16384, which decode to -0.5 and 0.5 (16384 / 32768). In
    // a stereo file the samples interleave, so the whole left channel is -0.5 and the right one
    // 0.5.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? 16384 : -16384;
    std::ofstream(path, std::ios::binary) << AudioClip::EncodeWav(samples, rate, channels);
}

// Stands in for the sound device: each call becomes a line of text in the caller's list, so a test
// can compare the exact sequence. A pitch call leaves no line.
struct FakeOutput : AudioOutput {
    std::vector<std::string>* calls;
    explicit FakeOutput(std::vector<std::string>* c) : calls(c) {}
    // Voice numbers start at 1 for each new output, so the first sound played after a restart is
    // voice 1 in the expected lines.
    uint64_t next = 1;
    uint64_t Play(const AudioClipRef& clip, const VoiceParams& p) override {
        calls->push_back("play " + clip->name() + " " + NumberFormat::Invariant(p.volume) +
                         (p.loop ? " loop" : ""));
        return next++;
    }
    void Stop(uint64_t v) override { calls->push_back("stop " + std::to_string(v)); }
    void SetPaused(uint64_t v, bool p) override {
        calls->push_back((p ? "pause " : "resume ") + std::to_string(v));
    }
    void SetVolume(uint64_t v, float vol) override {
        calls->push_back("volume " + std::to_string(v) + " " + NumberFormat::Invariant(vol));
    }
    void SetPitch(uint64_t, float) override {}
};

// Gives each test a temporary asset folder with two known clips and an engine restarted on it.
class AudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assetsDir = MakeTempDir("ashvale-audio");
        std::filesystem::create_directories(assetsDir + "/audio/sfx");
        WriteWav(assetsDir + "/audio/sfx/shot.wav", 1, 8000, 4000);  // half a second
        WriteWav(assetsDir + "/audio/music.wav", 2, 8000, 16000);    // two seconds, stereo
        RestartEngine();
        // Taken after the restart; a test that restarts the engine itself has to fetch it again.
        sys = AudioSystem::Current();
    }
    void TearDown() override {
        // The factory is static and would otherwise carry over into the next test.
        AudioSystem::SetOutputFactory(nullptr);
        EngineTest::TearDown();
        std::filesystem::remove_all(assetsDir);
    }
    // EXPECT is used because a gtest ASSERT cannot return a value; after a failed load the caller
    // gets null.
    AudioClipRef Load(const char* name) {
        std::string err;
        auto c = AudioClip::Load(name, err);
        EXPECT_TRUE(c) << err;
        return c;
    }
    AudioSource* MakeSource(const char* name, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        auto* s = g->AddComponent<AudioSource>();
        // Off, so the play counts hold just the plays a test asks for.
        s->playOnAwake = false;
        return s;
    }
    AudioSystem* sys = nullptr;
};

TEST_F(AudioTest, ClipFilesLoadByNameAndDecode) {
    auto shot = Load("sfx/shot");
    EXPECT_FLOAT_EQ(shot->length(), 0.5f);
    EXPECT_EQ(shot->channels(), 1);
    ASSERT_EQ(shot->samples().size(), 4000u);
    EXPECT_NEAR(shot->samples()[0], -0.5f, 1e-4f);
    EXPECT_NEAR(shot->samples()[1], 0.5f, 1e-4f);
    // The same pointer comes back because `shot` still holds the clip.
    EXPECT_EQ(Load("sfx/shot").get(), shot.get()) << "one copy while in use";
    EXPECT_FLOAT_EQ(Load("music")->length(), 2.f);
    // Names are relative to the audio folder: climbing out of it, an absolute path or a doubled
    // slash must fail with an error text, just as a missing file does.
    for (const char* bad : {"sfx/missing", "../audio/music", "/etc/passwd", "sfx//shot", ""}) {
        std::string err;
        EXPECT_FALSE(AudioClip::Load(bad, err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    // The generator returns 2 for the first 0.1 s, so the first sample shows the clamp to 1.
    auto tone = AudioClip::Generate("beep", 0.25f, 1000, [](float t) { return t < 0.1f ? 2.f : 0.f; });
    EXPECT_FLOAT_EQ(tone->length(), 0.25f);
    EXPECT_FLOAT_EQ(tone->samples()[0], 1.f) << "samples stay in -1..1";
}

TEST_F(AudioTest, EveryPlayIsRecordedAndEndsWithItsClip) {
    GameObject* player = GameObject::Create("Player");
    AudioSource* s = MakeSource("Audio", player);
    s->clip = Load("sfx/shot");
    s->pitch = 0.9f;
    s->volume = 0.5f;
    EXPECT_EQ(sys->CountPlays(), 0u);
    s->Play();
    s->PlayOneShot(Load("music"), 0.5f);
    ASSERT_EQ(sys->log().size(), 2u);
    const PlayRecord& r = sys->log()[0];
    EXPECT_EQ(r.source, "/Player/Audio");
    EXPECT_EQ(r.clip, "sfx/shot");
    EXPECT_FLOAT_EQ(r.pitch, 0.9f);
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    EXPECT_FALSE(r.oneShot);
    EXPECT_TRUE(sys->log()[1].oneShot);
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(sys->log()[1].volume, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    Time::SetTimeScale(0);  // sound runs on real time
    // At 60 frames a second 30 steps are 0.5 s, while the clip needs 0.5 / 0.9 = 0.56 s; the next
    // ten steps pass its end.
    Step(30);
    EXPECT_TRUE(s->isPlaying()) << "0.5 s at pitch 0.9 lasts longer than 0.5 s";
    Step(10);
    // The two-second one-shot is still sounding here, so isPlaying follows the source's own clip
    // and not its one-shots.
    EXPECT_FALSE(s->isPlaying());
    s->loop = true;
    s->Play();
    // Two seconds is more than three rounds of the clip, so only looping can keep it playing.
    Step(120);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // The first play and the looped one; rounds of a loop add no records.
    EXPECT_EQ(sys->CountPlays("sfx/shot", "/Player/Audio"), 2u);
}

TEST_F(AudioTest, InactiveSourcesStaySilentAndActivationPlaysOnAwake) {
    AudioSource* s = MakeSource("Roar");
    s->clip = Load("sfx/shot");
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_EQ(sys->CountPlays(), 0u);
    // Play and PlayOneShot each log the refusal, and neither leaves a play record.
    EXPECT_EQ(Log::Count("cannot play a disabled audio source"), 2u);
    s->SetEnabled(true);
    // Set after the source is enabled again, so the single play counted below comes from
    // reactivating the object.
    s->playOnAwake = true;
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "switching the object off stops it";
    EXPECT_EQ(sys->CountPlays(), 1u);
}

TEST_F(AudioTest, GroupsListenerAndMuteScaleWhatTheOutputHears) {
    std::vector<std::string> calls;
    // Must be set before the restart, which is when the new audio system takes its output.
    AudioSystem::SetOutputFactory([&calls] { return std::make_unique<FakeOutput>(&calls); });
    RestartEngine();
    sys = AudioSystem::Current();
    AudioSource* music = MakeSource("Music");
    music->clip = Load("music");
    music->group = AudioGroup::Music;
    music->loop = true;
    sys->SetGroupVolume(AudioGroup::Music, 0.5f);
    music->Play();
    // Nothing has changed since Play, so this frame sends no volume call; the output hears changes
    // only.
    Step();
    AudioListener::SetVolume(0.5f);
    Step();
    music->mute = true;
    Step();
    AudioListener::SetPause(true);
    music->Stop();
    // Group 0.5 gives 0.5, the listener's 0.5 halves it to 0.25, and mute makes it 0. Pause and
    // stop arrive without a further step.
    EXPECT_THAT(calls, ::testing::ElementsAre("play music 0.5 loop", "volume 1 0.25", "volume 1 0", "pause 1",
                                              "stop 1"));
    // The record keeps the volume from the moment of the play, untouched by the later listener and
    // mute changes.
    EXPECT_FLOAT_EQ(sys->log()[0].effectiveVolume, 0.5f);
}

TEST_F(AudioTest, SourcesComeFromData) {
    GameObject* g = GameObject::Create("Chest");
    auto* s = g->AddComponent<AudioSource>();
    const TypeInfo* t = s->typeInfo();
    std::string err;
    // In data a clip is given by its name and a group by its lower-case name.
    ASSERT_TRUE(t->FindField("clip")->fromJson(*s, "sfx/shot", err)) << err;
    ASSERT_TRUE(t->FindField("group")->fromJson(*s, "music", err)) << err;
    EXPECT_FALSE(t->FindField("clip")->fromJson(*s, "sfx/nothing", err));
    EXPECT_THAT(err, ::testing::HasSubstr("sfx/nothing.wav"));
    GameObject* copy = Instantiate(*g);
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->clip.get(), s->clip.get());
    EXPECT_EQ(c->group, AudioGroup::Music);
    std::string result;
    // The string argument is turned into a clip by name, and the volume scale may be left out.
    ASSERT_TRUE(Registry::Invoke(*c, "PlayOneShot", std::vector<Arg>{std::string("music")}, result, err))
        << err;
    // The copy keeps the original's name, so its plays are found under the same path.
    EXPECT_EQ(sys->CountPlays("music", "/Chest"), 1u);
}

}  // namespace
}  // namespace ash::test
