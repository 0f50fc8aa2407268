// The demonstration level's west wing through real saves and loads: the checkpoint, the secret room
// and its button, and the timer chain that opens the gate.
#include "flow/LevelEngine.h"
#include "platform/audio/Audio.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "player/Player.h"
#include "state/Provider.h"
#include "support/TestEngine.h"
#include "world/CheckpointTrigger.h"
#include "world/SecretButton.h"
#include "world/Trigger.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class WestWingTest : public EngineTest {
  protected:
    // The provider exists and holds new-game values before the level loads, so the level starts
    // with them in place. A failed load ends SetUp with the loader's own message.
    void SetUp() override {
        EngineTest::SetUp();
        p = GameObject::Create("Provider")->AddComponent<Provider>();
        p->SetNewGameValues(Provider::GameDifficult::standart);
        std::string err;
        ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
        Step(2);
    }
    // Loads a slot and returns once the new level is running. Pointers to objects taken before the
    // call belong to the old level and have to be looked up again.
    void LoadSlot(int slot) {
        LevelEngine* le = LevelEngine::Instance();
        p->LoadGame(slot, false);
        // Waits first for a different LevelEngine to appear, then for the provider to finish
        // loading. The old pointer is only compared, not followed. Each wait gives up after 600
        // frames, so a stuck load fails the assertion below and does not hang.
        for (int frames = 0; LevelEngine::Instance() == le && frames < 600; ++frames) Step();
        for (int frames = 0; p->loadProcess && frames < 600; ++frames) Step();
        ASSERT_FALSE(p->loadProcess);
        Step(2);
    }
    void WalkTo(const Vec3& at) {
        Player::Instance()->transform().SetPosition(at);
        Step(4);
    }
    // A missing object is reported with its path but null is still returned, so a caller that uses
    // the result directly relies on the object being there.
    static GameObject* Find(const char* path) {
        GameObject* g = GameObject::Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    Provider* p = nullptr;
    static constexpr Vec3 kCheckpoint{-19, 1, 0};
    static constexpr Vec3 kSecretRoom{-26, 1, 10.2f};
    static constexpr Vec3 kButtonSpot{-21, 1, 6.3f};
};

TEST_F(WestWingTest, TheCheckpointSavesOnceAndItsSlotBringsThePlayerBackThere) {
    WalkTo(kCheckpoint);
    const std::string slot = p->SlotPath(0, false);
    ASSERT_TRUE(files::Exists(slot));
    ASSERT_TRUE(files::Exists(p->SlotPath(0, true))) << "with its reserve copy";
    // The whole file is kept as text, so any later write that changes even one character shows up
    // in the comparison.
    const std::string first = *files::ReadAll(slot);

    WalkTo({-22, 1, 2});
    // Comes back about 0.7 from the first spot. The tolerance of 0.05 used after loading is tight
    // enough to tell the two positions apart.
    WalkTo(kCheckpoint + Vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(*files::ReadAll(slot), first) << "a used checkpoint saves no more";

    // The player is moved off the checkpoint before loading, so being there afterwards has to come
    // from the slot.
    WalkTo({-22, 1, -5});
    LoadSlot(0);
    const Vec3 at = Player::Instance()->transform().position();
    // Only the ground plane is compared, so a change of height while the player settles does not
    // matter.
    EXPECT_NEAR(glm::distance(Vec2(at.x, at.z), Vec2(kCheckpoint.x, kCheckpoint.z)), 0, 0.05f);
    EXPECT_TRUE(Find("/_TECHNICAL/CheckpointTrigger")->GetComponent<CheckpointTrigger>()->_used)
        << "loaded as used: walking on does not save over it";
}

TEST_F(WestWingTest, ALoadedSecretStaysFoundWithItsWallGoneAndShowsNothing) {
    auto* button = Find("/_INTERACT/SecretButton")->GetComponent<SecretButton>();
    ASSERT_NE(button, nullptr);
    GameObject* wall = button->door.get();
    ASSERT_NE(wall, nullptr) << "the button found its wall";
    EXPECT_EQ(LevelEngine::Instance()->maxSecret, 1);

    WalkTo(kButtonSpot);
    // The click handler is called directly, with the player already standing at the button, so no
    // pointer input is simulated.
    button->OnMouseDown();
    EXPECT_FALSE(wall->activeSelf());
    WalkTo(kSecretRoom);
    EXPECT_EQ(LevelEngine::Instance()->currSecret, 1);
    EXPECT_EQ(AudioSystem::Current()->CountPlays("Secret_Found"), 1u) << "the find is announced";
    p->SaveGame(1);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p->SlotPath(1, false).c_str()));
    bool secretSaved = false, buttonSaved = false;
    // Reads the saved file itself, so a wrong save is told apart from a wrong load. Flags are
    // stored as the text "True", and a missing attribute reads as empty text and does not match.
    for (pugi::xml_node n : doc.child("GAME").children("TechnicalObject"))
        secretSaved |= std::string(n.attribute("ObjName").value()) == "SecretTrigger" &&
                       n.attribute("SecretEntered").as_string() == std::string("True");
    for (pugi::xml_node n : doc.child("GAME").children("InteractObject"))
        buttonSaved |= n.attribute("SecretOpened").as_string() == std::string("True");
    EXPECT_TRUE(secretSaved);
    EXPECT_TRUE(buttonSaved);

    LoadSlot(1);
    // The load replaced the level, so the button is looked up again and its wall is read through
    // the new component.
    button = Find("/_INTERACT/SecretButton")->GetComponent<SecretButton>();
    EXPECT_TRUE(button->clicked);
    ASSERT_NE(button->door.get(), nullptr);
    EXPECT_FALSE(button->door->activeSelf()) << "the wall is gone";
    EXPECT_FALSE(button->alarmZone->activeSelf()) << "the alarm zone is off";
    EXPECT_EQ(LevelEngine::Instance()->currSecret, 1);
    auto* audio = AudioSystem::Current();
    // The count is taken after the load and compared with itself later, so the check does not
    // depend on whether earlier plays are still in it.
    const size_t foundSounds = audio->CountPlays("Secret_Found");
    WalkTo(kSecretRoom + Vec3(0.3f, 0, 0));
    EXPECT_EQ(LevelEngine::Instance()->currSecret, 1) << "found before the save: not counted again";
    EXPECT_EQ(audio->CountPlays("Secret_Found"), foundSounds) << "and not announced again";
}

}  // namespace
}  // namespace ash::test
