// The player's part of a level save, through a real save and a real two-phase load.
#include "flow/LevelEngine.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "player/Player.h"
#include "state/Provider.h"
#include "support/TestEngine.h"
#include "player/Handgun.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Works in a loaded level scene rather than on the hand-built player of the other tests, so the
// player comes from the scene and is reached through Player::Instance.
class PlayerSaveTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        p = GameObject::Create("Provider")->AddComponent<Provider>();
        // Set before the scene loads, so that the level's player starts out owning the plasmer and
        // can switch to it.
        p->plasmer = true;
        p->plasmerCurrAmmo = 20;
        p->plasmerBagAmmo = 40;
        std::string err;
        ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
        Step(2);
    }
    // Waits in two stages: first until another level engine has replaced the old one, then until
    // the provider reports the load finished. The old pointer is only compared, not used. Each
    // wait ends after 600 frames, so a stuck load fails the check instead of hanging the run.
    void LoadSlot(int slot) {
        LevelEngine* le = LevelEngine::Instance();
        p->LoadGame(slot, false);
        for (int frames = 0; LevelEngine::Instance() == le && frames < 600; ++frames) Step();
        for (int frames = 0; p->loadProcess && frames < 600; ++frames) Step();
        ASSERT_FALSE(p->loadProcess);
    }
    Provider* p = nullptr;
};

TEST_F(PlayerSaveTest, ALevelSaveBringsBackVitalsKitAndPlace) {
    Player* pl = Player::Instance();
    ASSERT_NE(pl, nullptr);
    // The hit comes before the armour is given, so health takes all 20 of it.
    pl->Hit(20, nullptr);  // 100 -> 80
    pl->ChangeArmor(15);
    pl->redShotgun = pl->shotgun = true;
    // Set through the red shotgun and read back below from the plain one, as the two share a clip.
    pl->WeaponComponent("RedShotgun")->SetCurrAmmo(2);
    pl->ChangeWeapon("Plasmer");
    Handgun* plasmer = pl->WeaponComponent("Plasmer");
    plasmer->totalShoot = 17;
    plasmer->SetAmmo(33);
    pl->WeaponComponent("Handgun")->SetCurrAmmo(4);
    pl->transform().SetPosition({2, 0.9f, 3});
    p->SaveGame(1);

    pugi::xml_document doc;
    // The file is examined before loading, so a value that was never written can be told from one
    // that was not read back.
    ASSERT_TRUE(doc.load_file(p->SlotPath(1, false).c_str()));
    pugi::xml_node rec = doc.child("GAME").child("Player");
    EXPECT_STREQ(rec.attribute("CurrWeapon").value(), "Plasmer");
    EXPECT_STREQ(rec.attribute("HasRedShotgun").value(), "True");
    EXPECT_STREQ(rec.attribute("PlasmerTotalShoot").value(), "17");

    LoadSlot(1);
    // The load replaces the level and its player, so pointers taken before it must not be used;
    // everything is fetched again.
    pl = Player::Instance();
    ASSERT_NE(pl, nullptr);
    EXPECT_FLOAT_EQ(pl->hp, 80);
    EXPECT_FLOAT_EQ(pl->armor, 15);
    // The tolerance of 0.05 leaves room for the body to settle in the frames run during the load.
    EXPECT_NEAR(glm::length(pl->transform().position() - Vec3(2, 0.9f, 3)), 0, 0.05f);
    ASSERT_TRUE(pl->activeWeapon);
    EXPECT_EQ(pl->activeWeapon->name, "Plasmer");
    EXPECT_TRUE(pl->redShotgun);
    EXPECT_EQ(pl->WeaponComponent("Shotgun")->currAmmo, 2);
    EXPECT_EQ(pl->WeaponComponent("Plasmer")->bagAmmo, 33);
    EXPECT_EQ(pl->WeaponComponent("Plasmer")->totalShoot, 17);
    EXPECT_EQ(pl->WeaponComponent("Handgun")->currAmmo, 4);
    // The counter has to come back in the game state as well as in the firearm.
    EXPECT_EQ(p->plasmerTotalShoot, 17);
}

// Older files lack the quasar, the hell fire and the counters: they still load, and the game state
// keeps what the "Provider" element gave it.
TEST_F(PlayerSaveTest, AnOlderSaveWithoutTheQuasarOrCountersStillLoads) {
    p->quasar = true;
    p->quasarBagAmmo = 9;
    p->gunTotalKill = 5;
    Player::Instance()->transform().SetPosition({-3, 0.9f, 4});  // only the "Player" element holds it
    p->SaveGame(2);
    // The slot has a main and a reserve file. Both are stripped, so neither can supply the removed
    // attributes.
    for (bool reserve : {false, true}) {
        std::string path = p->SlotPath(2, reserve);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(path.c_str()));
        pugi::xml_node rec = doc.child("GAME").child("Player");
        for (const char* a :
             {"HasQuasar", "QuasarBagAmmo", "QuasarCurrAmmo", "QuasarTotalKill", "QuasarTotalShoot",
              "QuasarTotalHit", "QuasarTotalMiss", "GunTotalKill", "HellFire"})
            rec.remove_attribute(a);
        ASSERT_TRUE(doc.save_file(path.c_str()));
    }
    // Wiped after saving, so the values checked below can only have come from the file.
    p->quasar = false;
    p->gunTotalKill = 0;
    LoadSlot(2);
    EXPECT_TRUE(p->quasar);
    EXPECT_EQ(p->quasarBagAmmo, 9);
    EXPECT_EQ(p->gunTotalKill, 5);
    // The restored game state also has to reach the player's firearms, though the "Player" element
    // no longer has these values.
    EXPECT_EQ(Player::Instance()->WeaponComponent("Quasar")->bagAmmo, 9);
    EXPECT_EQ(Player::Instance()->WeaponComponent("Handgun")->totalKill, 5);
    // Shows that the stripped "Player" element was still read and not skipped as a whole.
    EXPECT_NEAR(glm::length(Player::Instance()->transform().position() - Vec3(-3, 0.9f, 4)), 0, 0.05f);
}

}  // namespace
}  // namespace ash::test
