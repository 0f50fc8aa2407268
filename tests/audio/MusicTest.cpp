// Scene music: one player that outlives scenes and crossfades between their pieces.
#include "support/TestEngine.h"

#include "platform/audio/Audio.h"
#include "platform/audio/Music.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "player/Player.h"
#include "state/Provider.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class MusicTest : public EngineTest {
  protected:
    AudioClipRef Tone(const char* name) {
        return AudioClip::Generate(name, 4.f, 8000, [](float t) { return t < 2 ? 0.5f : -0.5f; });
    }
    SceneMusic* SceneAsks(const AudioClipRef& clip, float crossfade = 1) {
        auto* m = GameObject::Create("Music")->AddComponent<SceneMusic>();
        m->clip = clip;
        m->crossfade = crossfade;
        return m;
    }
};

TEST_F(MusicTest, ScenesCrossfadeAndTheSamePieceCarriesOn) {
    AudioClipRef menu = Tone("Music_Menu"), level = Tone("Music_Level");
    SceneAsks(menu, 0);
    Step(1);
    MusicPlayer* player = MusicPlayer::Get(false);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->current(), menu);
    EXPECT_FLOAT_EQ(player->incoming()->volume, 1);
    EXPECT_EQ(player->incoming()->group, AudioGroup::Music);

    // The next scene's piece fades in over a second while the first fades out.
    GameObject::Find("Music")->SetActive(false);
    SceneAsks(level, 1);
    Step(31);
    ASSERT_NE(player->outgoing(), nullptr);
    EXPECT_EQ(player->outgoing()->clip, menu);
    EXPECT_NEAR(player->incoming()->volume, 0.5f, 0.05f);
    EXPECT_NEAR(player->outgoing()->volume, 0.5f, 0.05f);
    EXPECT_TRUE(player->outgoing()->isPlaying());
    Step(40);
    EXPECT_EQ(player->outgoing(), nullptr);
    EXPECT_EQ(player->current(), level);
    EXPECT_FLOAT_EQ(player->incoming()->volume, 1);
    EXPECT_EQ(AudioSystem::Current()->CountPlays("Music_Menu"), 1u);
    EXPECT_EQ(AudioSystem::Current()->CountPlays("Music_Level"), 1u);
    size_t sources = player->gameObject().GetComponents<AudioSource>().size();

    // A scene with the same piece lets it play on; one with none fades it out.
    SceneAsks(level, 1);
    Step(70);
    EXPECT_EQ(AudioSystem::Current()->CountPlays("Music_Level"), 1u) << "not restarted";
    SceneAsks(nullptr, 0.5f);
    Step(40);
    EXPECT_EQ(player->current(), nullptr);
    SceneAsks(menu, 0);
    Step(1);
    EXPECT_EQ(player->current(), menu);
    EXPECT_EQ(player->gameObject().GetComponents<AudioSource>().size(), sources) << "sources are reused";
}

// The shipped scenes, in the order a campaign goes through them: each scene change hands the music over
// with the piece that plays fading out while the next one fades in, frame by frame, never both silent.
TEST_F(MusicTest, TheMenuLevelAndHubPiecesCrossfadeAsTheScenesChange) {
    GameObject::Create("Provider")->AddComponent<Provider>()->SetNewGameValues(Provider::GameDifficult::standart);
    struct Change {
        const char* scene;
        const char* piece;
    } changes[] = {{"MainMenu", "Music_Menu"}, {"Level1New", "Music_Level"}, {"Hub", "Music_Hub"},
                   {"Level2", "Music_Level"}};
    AudioSource* before = nullptr;
    for (const Change& c : changes) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene, &error)) << error;
        Step();
        // The menu switches its music on after its opening.
        for (int i = 0; i < 300 && !MusicPlayer::Get(false); ++i) Step();
        MusicPlayer* player = MusicPlayer::Get(false);
        ASSERT_NE(player, nullptr) << c.scene;
        AudioSource* in = player->incoming();
        ASSERT_NE(in, nullptr) << c.scene;
        ASSERT_NE(in->clip, nullptr);
        EXPECT_EQ(in->clip->name(), c.piece) << c.scene;
        if (before) EXPECT_EQ(player->outgoing(), before) << c.scene << ": the last scene's piece fades out";
        float lastIn = -1, lastOut = 2, target = 0;
        int frames = 0;
        for (; frames < 600 && (player->outgoing() || in->volume != lastIn); ++frames) {
            AudioSource* out = player->outgoing();
            EXPECT_GE(in->volume, lastIn) << c.scene << " frame " << frames << ": the new piece only grows";
            if (out) {
                EXPECT_LE(out->volume, lastOut) << c.scene << " frame " << frames << ": the old one only fades";
                EXPECT_GT(in->volume + out->volume, 0.2f) << c.scene << " frame " << frames;
                lastOut = out->volume;
            }
            lastIn = in->volume;
            Step();
        }
        target = in->volume;
        EXPECT_GT(target, 0.3f) << c.scene;
        if (before) EXPECT_GT(frames, 60) << c.scene << ": a crossfade, not a cut";
        EXPECT_EQ(player->outgoing(), nullptr) << c.scene;
        EXPECT_TRUE(in->isPlaying());
        before = in;
    }
    // A death in the level stops its music.
    ASSERT_NE(Player::InstanceOrNull(), nullptr);
    Player::Instance()->Death();
    Step();
    EXPECT_EQ(MusicPlayer::Get(false)->current(), nullptr);
}

}  // namespace
}  // namespace ash::test
