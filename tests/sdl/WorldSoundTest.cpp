/*
 * Checks where the game's sounds are heard from, without playing any. The fixture hands the audio
 * system an output that only records the clip and parameters of each voice started. Tests create
 * templates or move objects, step the engine so that sources start, then turn the recorded
 * parameters into an angle and a distance with the SDL output's own Placement. The scene test
 * instead reads each source's spatial blend.
 */
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "enemies/Enemy.h"
#include "platform/sdl/SdlAudio.h"
#include "state/Provider.h"
#include "support/TestEngine.h"
#include "world/Lights.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Borrowed from the fixture, because the output itself is given away to the audio system. The
    // vector must outlive every Play call.
    std::vector<Voice>* voices;
    explicit RecordingOutput(std::vector<Voice>* v) : voices(v) {}
    uint64_t Play(const AudioClipRef& clip, const VoiceParams& p) override {
        voices->push_back({clip->name(), p});
        // The count after the push serves as the id, so the first voice is 1 and 0 is never
        // returned. Clearing the vector restarts the numbering, which is fine while Stop and the
        // setters ignore ids.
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
        // Drops voices of earlier calls so the count below covers this template alone. A failed
        // ASSERT leaves only this helper: the calling test goes on with angle and distance
        // unchanged.
        voices.clear();
        ASSERT_NE(Content::Instantiate(templ, at, Quat(1, 0, 0, 0)), nullptr) << templ;
        Step(1);
        ASSERT_EQ(voices.size(), 1u) << templ << " sounds once when it appears";
        sdl::SdlAudioOutput::Placement(voices[0].params, Vec3(0), Quat(1, 0, 0, 0), angle, distance);
    }
    std::vector<RecordingOutput::Voice> voices;
};

TEST_F(WorldSoundTest, EffectsSoundFromWhereTheyHappenAndFadeWithDistance) {
    for (const char* fx : {"fx/Fx_Explosion", "fx/Fx_ImpactSparks", "fx/Fx_ImpactDust", "fx/Fx_Blood"}) {
        int angle = -1, distance = -1;
        Place(fx, {2, 0, 0}, angle, distance);
        EXPECT_EQ(angle, 90) << fx << ": close by on the right is heard on the right";
        EXPECT_LT(distance, 40) << fx << ": and loud";
        Place(fx, {0, 0, -15}, angle, distance);
        EXPECT_EQ(angle, 180) << fx;
        EXPECT_GT(distance, 40) << fx << ": further off is quieter";
        Place(fx, {0, 0, 300}, angle, distance);
        EXPECT_EQ(distance, 255) << fx << ": far away is silent";
    }
}

// Every source of the shipped scenes, as the ears hear it: the interface, the music and what the player
// carries (steps, breath, firearms) flat; everything else from where it stands.
TEST_F(WorldSoundTest, EveryScenesWorldIsPlacedAndOnlyTheInterfaceMusicAndPlayerAreFlat) {
    GameObject::Create("Provider")->AddComponent<Provider>()->SetNewGameValues(Provider::GameDifficult::standart);
    const std::vector<std::string> flatRoots = {"/Player", "/UI", "/Canvas", "/HUB", "/_MUSIC_"};
    for (const char* scene : {"MainMenu", "Hub", "Level1New", "Level2", "Level3", "Level4", "DemonstrationLevel"}) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
        Step(2);
        AudioSystem* audio = engine->GetSystem<AudioSystem>();
        int placed = 0;
        for (AudioSource* s : FindObjectsOfType<AudioSource>(true)) {
            std::string path = s->gameObject().Path();
            // Flat by group or by root. The slash added to the root lets "/Player" match
            // "/Player/Gun" but not a neighbour such as "/PlayerSpawn".
            bool flat = s->group == AudioGroup::Music;
            for (const std::string& root : flatRoots)
                flat |= path == root || path.starts_with(root + "/");
            EXPECT_EQ(audio->SpatialBlend(*s), flat ? 0.f : 1.f) << scene << ": " << path;
            placed += flat ? 0 : 1;
        }
        // Keeps a level with no placed source from passing unnoticed; MainMenu and Hub are exempt
        // because their names lack "Level".
        if (std::string_view(scene).find("Level") != std::string_view::npos) EXPECT_GT(placed, 0) << scene;
    }
}

TEST_F(WorldSoundTest, AFlickeringTubeBuzzesOnlyWhileItIsLitAndTheGateSoundsFromTheGate) {
    GameObject* lamp = Content::Instantiate("world/FlickeringLamp", {0, 0, 4}, Quat(1, 0, 0, 0));
    ASSERT_NE(lamp, nullptr);
    auto* hum = lamp->GetComponent<LampHum>();
    auto* source = lamp->GetComponent<AudioSource>();
    ASSERT_TRUE(hum && source);
    int lit = 0, dark = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        bool on = hum->light->isActiveAndEnabled();
        (on ? lit : dark) += 1;
        // Compared after every frame, so the volume has to follow the light within the same step.
        EXPECT_FLOAT_EQ(source->volume, on ? hum->volume : 0.f) << "frame " << i;
    }
    // Both states must occur in the 120 frames (two seconds), or the volume check would have
    // proved only one of them.
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0);
    // Darkness mutes the hum through its volume; the looping source itself keeps playing.
    EXPECT_TRUE(source->isPlaying() && source->loop);

    voices.clear();
    GameObject* gate = Content::Instantiate("world/PassageGate", {-6, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(gate, nullptr);
    Step();
    gate->FindChild("Motor")->SetActive(true);
    Step();
    // Looked up by clip name, so other voices started meanwhile do not matter.
    auto opening = std::find_if(voices.begin(), voices.end(), [](auto& v) { return v.clip == "Gate_Open"; });
    ASSERT_NE(opening, voices.end());
    int angle = 0, distance = 0;
    sdl::SdlAudioOutput::Placement(opening->params, Vec3(0), Quat(1, 0, 0, 0), angle, distance);
    EXPECT_EQ(angle, 270) << "a gate on the left is heard on the left";
    EXPECT_GT(distance, 0);
}

TEST_F(WorldSoundTest, AWalkingEnemyStepsWhereItWalksAndADeadOneIsStill) {
    GameObject* biter = Content::Instantiate("enemies/Biter", {3, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(biter, nullptr);
    Step();
    auto steps = [&] {
        return std::count_if(voices.begin(), voices.end(), [](auto& v) { return v.clip == "Enemy_Step"; });
    };
    auto walk = [&](float metres) {
        Vec3 from = biter->transform().position();
        for (int i = 1; i <= 60; ++i) {
            biter->transform().SetPosition(from + Vec3(0, 0, metres * i / 60.f));
            Step();
        }
    };
    voices.clear();
    // Five steps need 6.5 m; the extra 0.2 m keeps rounding from losing the fifth and is too short
    // for a sixth.
    walk(6.7f);
    EXPECT_EQ(steps(), 5) << "one step each 1.3 m";
    for (auto& v : voices) {
        if (v.clip != "Enemy_Step") continue;
        int angle = 0, distance = 0;
        sdl::SdlAudioOutput::Placement(v.params, Vec3(0), Quat(1, 0, 0, 0), angle, distance);
        // With x fixed at 3 and z growing, the angle shrinks from about 67 degrees at 1.3 m to
        // about 25 at 6.5 m.
        EXPECT_GT(angle, 0);
        EXPECT_LT(angle, 90) << "ahead and to the right, as the enemy walks";
    }
    voices.clear();
    // The body is still moved after this, so the silence must come from the flag and not from
    // standing still.
    biter->GetComponent<Enemy>()->_death = true;
    walk(6.5f);
    EXPECT_EQ(steps(), 0);
}

}  // namespace
}  // namespace ash
