// Scene music: one player that outlives scenes and crossfades between their pieces.
#include "support/TestEngine.h"

#include "platform/audio/Audio.h"
#include "platform/audio/Music.h"
#include "platform/core/GameObject.h"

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

}  // namespace
}  // namespace ash::test
