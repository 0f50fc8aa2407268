/*
 * Brings items and traps into contact with the player and checks what changes in the player, its
 * firearms, the level and the provider, and which notice the HUD is asked for. Most tests call the
 * player's trigger handler directly, with the item or trap placed far below so that physics adds
 * no contact of its own. The last one gives the player a body and lets the physics step find the
 * overlaps. SetUp has already built and started the player, so the tests change its fields
 * directly.
 */
#include "PlayerFixture.h"

#include "localization/QARNLocalizator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/CharacterController.h"
#include "player/PSI.h"
#include "progression/Achievements.h"
#include "world/Item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ash::test {
namespace {

// The HUD's notices, as the player asks for them.
class NoticeUI : public RecordingUI {
  public:
    std::vector<std::string> plain;                  // one-text notices
    std::vector<std::vector<std::string>> messages;  // six-text notices
    std::vector<std::string> pickups;                // pick-up notes
    // These overrides only record and do not call the base HUD, so the vectors hold exactly what
    // was asked for, in order.
    void ShowNotification(std::string text) override { plain.push_back(std::move(text)); }
    void ShowNotification(std::string ru, std::string en, std::string de, std::string fr, std::string es,
                          std::string ko) override {
        // The order of languages is fixed here: index 1 is English and index 5 Korean, which the
        // tests rely on.
        messages.push_back({ru, en, de, fr, es, ko});
    }
    void ShowPickupNotification(Sprite, Color, std::string count) override { pickups.push_back(count); }
};

class PickupTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The newest HUD takes the instance; the fixture's stays beside it on the same object.
        notices = ui->gameObject().AddComponent<NoticeUI>();
        // Created before the player starts, so that the numbered texts can be looked up during
        // pickups and in the expectations.
        GameObject::Create(QARNLocalizator::kObjectName)->AddComponent<QARNLocalizator>();
        MakePlayer();
        Step();
    }

    // The default place is 50 units down, out of the player's reach, so an item is taken only when
    // a test hands it over through Touch.
    Item* MakeItem(Item::Type type, int count, const Vec3& at = {0, -50, 0}) {
        GameObject* g = GameObject::Create("Pickup");
        g->tag = Item::kTag;
        g->layer = Layers::Pickup;
        g->transform().SetPosition(at);
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.5f;
        Item* item = g->AddComponent<Item>();
        item->type = type;
        item->count = count;
        return item;
    }
    // The player's collider entering the item's trigger.
    void Touch(Item* item) { player->OnTriggerEnter(*item->GetComponent<Collider>()); }
    // A taken item is switched off, not destroyed at once, so its pointer can still be read here.
    bool Taken(Item* item) const { return !item->gameObject().activeSelf(); }

    NoticeUI* notices = nullptr;
};

TEST_F(PickupTest, VitalsAreTakenOnlyWhileBelowTheirMaximum) {
    struct Case {
        Item::Type type;
        // A pointer to member lets the same steps run on health, energy and armour.
        float Player::*value;
        float start, after;
        int fullText;
        const char* note;
    };
    // Health 90 + 25 stops at the maximum of 100, and armour 10 + 25 gives 35. The note tells what
    // was offered, not what was gained: health still reads "+25". Energy rises from 40 to 50 and
    // its note reads "+1", although the item's count is 25.
    for (Case c : {Case{Item::Type::health, &Player::hp, 90, 100, 103, "+25"},
                   Case{Item::Type::energy, &Player::mp, 40, 50, 110, "+1"},
                   Case{Item::Type::armor, &Player::armor, 10, 35, 111, "+25"}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Notices pile up over the loop; clearing them lets the size checks below count this case
        // alone.
        notices->pickups.clear();
        notices->plain.clear();
        player->maxHp = 100;
        player->maxMp = 50;
        player->maxArmor = 50;
        player->*c.value = c.start;
        Item* item = MakeItem(c.type, 25);
        Touch(item);
        EXPECT_TRUE(Taken(item));
        EXPECT_FLOAT_EQ(player->*c.value, c.after);
        EXPECT_EQ(notices->pickups, (std::vector<std::string>{c.note}));

        // Full: the item stays and the table's "full" text shows.
        float full = c.type == Item::Type::health   ? player->maxHp
                     : c.type == Item::Type::energy ? player->maxMp
                                                    : player->maxArmor;
        player->*c.value = full;
        Item* second = MakeItem(c.type, 25);
        Touch(second);
        EXPECT_FALSE(Taken(second));
        ASSERT_EQ(notices->plain.size(), 1u);
        EXPECT_EQ(notices->plain[0], QARNLocalizator::Text(c.fullText));
        // The comparison above would also pass if the table had no such entry and both sides were
        // empty.
        EXPECT_FALSE(notices->plain[0].empty());
        // Still the one note from the first item: a refused item adds none.
        EXPECT_EQ(notices->pickups.size(), 1u);
    }
}

TEST_F(PickupTest, AmmunitionFillsTheBagToItsCapacityAndAFullBagLeavesTheItem) {
    Handgun* shotgun = Gun("Shotgun");
    Handgun* red = Gun("RedShotgun");
    // The two shotguns share their ammunition, so both components get the same figures. 30 + 8 is
    // cut to 32 in both, while the note still reads "+8".
    shotgun->maxAmmo = red->maxAmmo = 32;
    shotgun->bagAmmo = red->bagAmmo = 30;
    Item* shells = MakeItem(Item::Type::shotgunAMMO, 8);
    Touch(shells);
    EXPECT_TRUE(Taken(shells));
    EXPECT_EQ(shotgun->bagAmmo, 32);
    EXPECT_EQ(red->bagAmmo, 32);
    EXPECT_EQ(notices->pickups, (std::vector<std::string>{"+8"}));

    Item* more = MakeItem(Item::Type::shotgunAMMO, 8);
    Touch(more);
    EXPECT_FALSE(Taken(more));
    // A full bag refuses in silence, unlike full vitals, which show a text.
    EXPECT_TRUE(notices->plain.empty());
    EXPECT_EQ(notices->pickups.size(), 1u);

    // A firearm not owned still takes its rounds.
    Handgun* quasar = Gun("Quasar");
    player->quasar = false;
    quasar->maxAmmo = 20;
    quasar->bagAmmo = 0;
    Touch(MakeItem(Item::Type::quasarAMMO, 5));
    EXPECT_EQ(quasar->bagAmmo, 5);
}

TEST_F(PickupTest, CurrenciesCountOnceInTheLevelAndAddTheirValue) {
    auto* achievements = GameObject::Create("Achievements")->AddComponent<Achievements>();
    for (const char* key : {"NoLongerABeggar", "RichMan", "Collector", "Improver"}) {
        Achievement a;
        a.ident = key;
        // A target of 100 is far above the one or two steps made here, so no achievement completes
        // during the test.
        a.targetProgress = 100;
        achievements->achievementsBD.push_back(a);
    }
    provider->credit = 0;
    provider->ZPoint = 0;
    // The item's count of 7 plays no part: each credit adds a fixed 10 to the balance, 20 for two,
    // and 1 to the level's counter.
    for (int i = 0; i < 2; ++i) Touch(MakeItem(Item::Type::credit, 7));
    EXPECT_EQ(level->currCredit, 2);
    EXPECT_EQ(provider->credit, 20);

    Touch(MakeItem(Item::Type::SuperCredit, 0));
    EXPECT_TRUE(level->superCredit);
    // 20 + 250. The super credit sets its own level flag and shows both a message and a pickup
    // note.
    EXPECT_EQ(provider->credit, 270);
    ASSERT_EQ(notices->messages.size(), 1u);
    EXPECT_EQ(notices->messages[0][1], "Obtained 250 credits!");

    Touch(MakeItem(Item::Type::ZCoin, 0));
    EXPECT_EQ(level->currZ, 1);
    EXPECT_EQ(provider->ZPoint, 1);
    EXPECT_EQ(notices->pickups, (std::vector<std::string>{"+10", "+10", "+250", "+1"}));
    // Each credit and each Z coin is one step of its two achievements.
    for (auto [key, steps] :
         {std::pair{"NoLongerABeggar", 2}, {"RichMan", 2}, {"Collector", 1}, {"Improver", 1}})
        EXPECT_EQ(achievements->Find(key)->currProgress, steps) << key;
}

TEST_F(PickupTest, CardsSetTheLevelFlagAndShowTheirMessageInEveryMessageLanguage) {
    // The card's icon sits under PlayerStatus on the HUD object and starts switched off, so
    // finding it on afterwards proves the pickup did it.
    GameObject* status = GameObject::Create("PlayerStatus", &ui->gameObject());
    GameObject* green = GameObject::Create("GreenCard", status);
    green->SetActive(false);
    Item* card = MakeItem(Item::Type::greenCard, 1);
    int ran = 0;
    card->EventAfterPickup.AddListener([&] { ++ran; });
    Touch(card);
    EXPECT_TRUE(level->greenCard);
    EXPECT_FALSE(level->blueCard);
    EXPECT_TRUE(green->activeSelf());
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(notices->messages.size(), 1u);
    // A language left out of the card's message would show up here as an empty text.
    for (const std::string& text : notices->messages[0]) EXPECT_FALSE(text.empty());
    EXPECT_EQ(notices->messages[0][1], "Obtained green access card");
}

TEST_F(PickupTest, FirearmsAndPowersAreOwnedAtOnce) {
    // Ownership lives in the player and in the provider. Clearing these flags first makes the
    // checks show that a pickup writes to both.
    player->shotgun = player->redShotgun = player->automat = false;
    provider->shotgun = provider->automat = false;
    Touch(MakeItem(Item::Type::automat, 1));
    EXPECT_TRUE(player->automat);
    EXPECT_TRUE(provider->automat);
    // Picking up the automat also puts it in hand, whereas the red shotgun below leaves the
    // current firearm there.
    EXPECT_EQ(player->activeWeapon->name, "Automat");

    // The red shotgun is owned, the firearm in hand stays, and the shotgun's block comes with it.
    player->ChangeWeapon("Handgun");
    Touch(MakeItem(Item::Type::redShotgun, 1));
    EXPECT_TRUE(player->redShotgun);
    EXPECT_TRUE(provider->shotgun);
    EXPECT_EQ(player->activeWeapon->name, "Handgun");
    EXPECT_TRUE(player->Owns("RedShotgun"));
    // Holding the red shotgun makes Owns deny the plain one, even though the provider's shotgun
    // flag is set.
    EXPECT_FALSE(player->Owns("Shotgun"));

    PSI* psi = player->GetComponent<PSI>();
    // The fixture's player is built without this component, so it is added when absent.
    if (!psi) psi = player->gameObject().AddComponent<PSI>();
    psi->hellfireIcon = Sprite{"psi/HellFire"};
    Touch(MakeItem(Item::Type::HellFire, 1));
    EXPECT_TRUE(psi->hellfire);
    EXPECT_EQ(psi->activePsi, "HellFire");
    EXPECT_TRUE(provider->hellFire);
    EXPECT_EQ(provider->activePSI, "HellFire");
    // One message each for the automat, the red shotgun and the power, so the power's is at index
    // 2.
    ASSERT_EQ(notices->messages.size(), 3u);
    EXPECT_EQ(notices->messages[2][1], "Obtained skill - Hell Fire");
    EXPECT_EQ(notices->messages[2][5], "스킬 획득 - 헬파이어");
}

TEST_F(PickupTest, HazardsHitOnceByTheirTagAndADeathTriggerKillsThroughFullArmour) {
    struct Case {
        const char* tag;
        float damage;
    };
    // The tag alone decides the damage. The last two tags are harmless and must leave health at
    // 100.
    for (Case c : {Case{"SmokeTrap", 25}, Case{"SawTrap", 25}, Case{"FireTrap", 80}, Case{"Breath", 15},
                   Case{"AcidTrap", 15}, Case{"LaserTrap", 40}, Case{"Untagged", 0}, Case{"Trigger", 0}}) {
        SCOPED_TRACE(c.tag);
        // Armour is zeroed so that the whole damage falls on health, and health is reset so that
        // the cases do not add up.
        player->armor = 0;
        player->SetHealth(100);
        GameObject* trap = Box(c.tag, {0, -50, 0}, {1, 1, 1}, Layers::Trigger, true);
        trap->tag = c.tag;
        player->OnTriggerEnter(*trap->GetComponent<Collider>());
        EXPECT_FLOAT_EQ(player->hp, 100 - c.damage);
        EXPECT_FLOAT_EQ(Player::ContactDamage(c.tag), c.damage);
    }

    // The limit is above zero, so the missing resurrect panel at the end cannot be put down to a
    // limit of zero.
    provider->resurrectBonusLimit = 1;
    // The maximum is raised first, so that 750 counts as full armour rather than as more than the
    // player can hold.
    player->maxArmor = 750;
    player->SetArmor(750);
    player->SetHealth(100);
    GameObject* pit = Box("Pit", {0, -50, 0}, {1, 1, 1}, Layers::Trigger, true);
    pit->tag = "DeathTrigger";
    player->OnTriggerEnter(*pit->GetComponent<Collider>());
    EXPECT_TRUE(player->_death);
    EXPECT_EQ(ui->Count("ShowResurrectPanel"), 0);
}

TEST_F(PickupTest, ItemsCreatedInsideThePlayerAreTakenOnceThroughRealTriggers) {
    // The fixture's player has no collider of its own; this body is what the items' triggers can
    // meet.
    auto* body = player->gameObject().AddComponent<CharacterController>();
    body->radius = 0.4f;
    body->height = 1.8f;
    player->hp = 50;
    provider->credit = 0;
    // Two overlapping credits and a health pack, made where the player stands (a chest's take).
    Item* a = MakeItem(Item::Type::credit, 1, player->transform().position() - Vec3(0, 1, 0));
    Item* b = MakeItem(Item::Type::credit, 1, player->transform().position() - Vec3(0, 0.8f, 0));
    Item* h = MakeItem(Item::Type::health, 25, player->transform().position());
    // A second trigger on the same item: two entries in one step.
    auto* extra = h->gameObject().AddComponent<SphereCollider>();
    // The health pack now has two triggers around the player. At 50 health, one use gives 75 and a
    // double use would give 100.
    extra->isTrigger = true;
    extra->radius = 0.7f;
    Step(5);
    EXPECT_TRUE(Taken(a));
    EXPECT_TRUE(Taken(b));
    EXPECT_TRUE(Taken(h));
    EXPECT_EQ(provider->credit, 20);
    EXPECT_FLOAT_EQ(player->hp, 75);
    // Four triggers were entered but only three items exist, so three notes prove that each was
    // taken once.
    EXPECT_EQ(notices->pickups.size(), 3u);

    // A switched-off item offered again gives nothing.
    Touch(h);
    // Health still has room at 75, so the refusal comes from the item being switched off and not
    // from a full bar.
    EXPECT_FLOAT_EQ(player->hp, 75);
}

}  // namespace
}  // namespace ash::test
