// What the player's collider does on entering a trigger: takes the item it touches, or takes a
// hazard's one blow. Everything else (level triggers) has handlers of its own.
#include "flow/LevelEngine.h"
#include "flow/Vibration.h"
#include "hud/UI.h"
#include "localization/QARNLocalizator.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "player/Handgun.h"
#include "player/PSI.h"
#include "player/Player.h"
#include "progression/Achievements.h"
#include "state/Provider.h"
#include "world/Item.h"

#include <array>
#include <string>

namespace ash {

namespace {

// The damage must be above 0: OnTriggerEnter reads a 0 from ContactDamage as "not a hazard", so an
// entry with 0 would be ignored.
struct Hazard {
    const char* tag;
    float damage;
};
// Contact hazards: one blow on entry. A death trigger's 1000 kills through full armour.
constexpr std::array<Hazard, 7> kHazards{{{"SmokeTrap", 25},
                                          {"SawTrap", 25},
                                          {"FireTrap", 80},
                                          {"DeathTrigger", 1000},
                                          {"Breath", 15},
                                          {"AcidTrap", 15},
                                          {"LaserTrap", 40}}};

// Seconds of game time passed as the save delay. Progress added again within it restarts the wait,
// so a row of coins picked up quickly ends in one save, 3 seconds after the last one that counted.
constexpr float kAchievementSaveDelay = 3;

// The pick-up messages live in the language table; the six message languages are passed to the HUD,
// which picks the player's. The English text stands in when the table lacks the record.
void Message(const char* key, const char* english) {
    // Without a HUD the message is dropped. The callers have already granted the item or go on to
    // do so, so nothing but the text is lost.
    UI* ui = UI::InstanceOrNull();
    if (!ui) return;
    QARNLocalizator* loc = QARNLocalizator::Locate();
    const QARNLocalizatorBDitem* r = loc ? loc->bd.FindByKey(key) : nullptr;
    if (!r) {
        Log::Warn("[Player] the language table has no \"{}\"", key);
        ui->ShowNotification("", english, "", "", "", "");
        return;
    }
    // The arguments go by position: Russian, English, German, French, Spanish, Korean. The
    // fallback above puts its English text in the same second place, so a change of the order has
    // to be made in both calls.
    ui->ShowNotification(r->rusText, r->engText, r->gerText, r->freText, r->spaText, r->korText);
}

// Switches on the HUD object at this path below the UI's own object and plays its animation if it
// has one. A missing HUD or part is passed over silently, so a pick-up doesn't depend on the HUD
// layout.
void ShowHudPart(const char* path) {
    UI* ui = UI::InstanceOrNull();
    GameObject* part = ui ? ui->gameObject().FindChild(path) : nullptr;
    if (!part) return;
    part->SetActive(true);
    if (auto* anim = part->GetComponent<Animation>()) anim->Play();
}

// Raises both entries by one for the same pick-up, so one kind of coin feeds two achievements with
// different keys.
void AddProgress(const char* a, const char* b) {
    if (Achievements* ach = Achievements::InstanceOrNull()) {
        ach->AddAchievementProgress(a, kAchievementSaveDelay);
        ach->AddAchievementProgress(b, kAchievementSaveDelay);
    }
}

}  // namespace

// Compares the whole tag, case included, with the table from top to bottom. "SawTrap" gives 25; a
// tag outside the table gives 0.
float Player::ContactDamage(std::string_view tag) {
    for (const Hazard& h : kHazards)
        if (tag == h.tag) return h.damage;
    return 0;
}

void Player::OnTriggerEnter(Collider& other) {
    // A dead player neither collects items nor takes further blows.
    if (_death) return;
    GameObject& touched = other.gameObject();
    // The item tag is tested before the hazards and ends the method in either case, so an object
    // tagged as an item can't also deal contact damage.
    if (touched.CompareTag(Item::kTag)) {
        if (Item* item = touched.GetComponent<Item>())
            PickUp(*item);
        else
            Log::Warn("[Player] {} is tagged Item but has no item", touched.Path());
        return;
    }
    // Touching "FireTrap" calls Hit with 80 and the trap as the source; a tag that isn't in the
    // table yields 0 and the contact is ignored.
    if (float damage = ContactDamage(touched.tag); damage > 0) Hit(damage, &touched);
}

// The lambdas below are the shared steps and the switch at the end picks one per item type. They
// capture the item by reference, and several still read its count, icon or event after take(), so
// Item::Destroy has to leave the component readable until this method returns.
void Player::PickUp(Item& item) {
    // Two entries in one step (two colliders, a copy made inside the player) find it switched off.
    if (!item.gameObject().activeInHierarchy() || !item.enabled()) return;
    // Each of the three may be null and is tested where it is used, so an item can still be taken
    // in a scene without a HUD, level or saved state.
    UI* ui = UI::InstanceOrNull();
    LevelEngine* level = LevelEngine::InstanceOrNull();
    Provider* state = Provider::InstanceOrNull();

    // The pitch is set back to 1 first, because a pitch left on the shared source by another sound
    // would also change this one.
    auto sound = [&] {
        if (AudioSource* a = audioSource.get(); a && item.pickupSound) {
            a->pitch = 1;
            a->PlayOneShot(item.pickupSound);
        }
    };
    // Adds the plus sign itself, so callers pass the bare number: "10" is shown as "+10".
    auto note = [&](const std::string& text) {
        if (ui) ui->ShowPickupNotification(item.itemMiniIcon, item.notificationColor, "+" + text);
    };
    auto take = [&] { item.Destroy(); };
    auto buzz = [] { flow::VibrateShortly(); };
    auto weaponButtons = [&] {
        if (ui) ui->ShowWeaponSwitchButtons();
    };
    auto ammo = [&](const char* weapon) {
        Handgun* h = WeaponComponent(weapon);
        if (!h) {
            Log::Warn("[Player] {} has no firearm \"{}\" for {}", gameObject().Path(), weapon,
                      item.gameObject().Path());
            return;
        }
        // With a full bag the item stays on the ground, without sound or message. With 89 of 90
        // rounds it is taken whole: AddAmmo gets the full item.count, and the note shows that
        // count too.
        if (h->bagAmmo >= h->maxAmmo) return;
        // The shotgun passes its bag on to the red shotgun, which shares it.
        h->AddAmmo(item.count);
        sound();
        take();
        buzz();
        note(std::to_string(item.count));
    };
    // Shared by health, energy and armour. The change argument is the Player method that gets
    // item.count, fx is a HUD part to flash or null, and shown is the text of the note, which need
    // not equal the count.
    auto vital = [&](float value, float max, int fullText, void (Player::*change)(float), const char* fx,
                     const std::string& shown) {
        // At the maximum the item stays for later and the player is told why; one point below it,
        // the whole item is used up.
        if (value >= max) {
            if (ui) ui->ShowNotification(QARNLocalizator::Text(fullText));
            return;
        }
        take();
        (this->*change)(static_cast<float>(item.count));
        if (fx) ShowHudPart(fx);
        sound();
        buzz();
        note(shown);
    };
    // A card is recorded on the level and not in the Provider, unlike the firearms and powers
    // below.
    auto card = [&](bool LevelEngine::*flag, const char* status, const char* key, const char* english) {
        if (level) level->*flag = true;
        ShowHudPart(status);
        sound();
        // Runs before take(), so what is wired to the event still finds the item in place.
        item.EventAfterPickup.Run(&item);
        take();
        Message(key, english);
        buzz();
    };
    // Ownership is written twice: on the player for the running level and in the Provider for the
    // state that outlasts it. Both are set before the switch buttons are refreshed and before the
    // callers change weapon.
    auto firearm = [&](bool Player::*owned, bool Provider::*stateOwned, const char* key,
                       const char* english) {
        this->*owned = true;
        if (state) state->*stateOwned = true;
        weaponButtons();
        sound();
        take();
        Message(key, english);
        buzz();
    };
    auto power = [&](bool PSI::*owned, bool Provider::*stateOwned, float PSI::*strength,
                     float Provider::*stateStrength, const char* name, const char* key, const char* english) {
        // A player without the PSI component just gets the HUD's power button switched on. The
        // Provider below still records the power as owned and active.
        if (PSI* psi = GetComponent<PSI>()) {
            psi->*owned = true;
            // A power found in play has the record's strength, as one owned from the start has.
            if (state) psi->*strength = state->*stateStrength;
            psi->ChangePSI(name);
        } else if (ui && ui->psiButton) {
            ui->psiButton->SetActive(true);
        }
        if (state) {
            state->*stateOwned = true;
            state->activePSI = name;
        }
        weaponButtons();
        sound();
        take();
        Message(key, english);
        buzz();
    };

    using T = Item::Type;
    // There is no default case: a type without an entry here would have no effect and leave the
    // item in place.
    switch (item.type) {
        case T::handgunAMMO:
            ammo("Handgun");
            break;
        case T::shotgunAMMO:
            ammo("Shotgun");
            break;
        case T::automatAMMO:
            ammo("Automat");
            break;
        case T::plasmerAMMO:
            ammo("Plasmer");
            break;
        case T::quasarAMMO:
            ammo("Quasar");
            break;
        case T::health:
            vital(hp, maxHp, 103, &Player::ChangeHealth, "HP_FX", std::to_string(item.count));
            break;
        case T::energy:
            // The note says 1 while ChangeEnergy gets the full item.count. The hub shows energy
            // divided by 10, so an item of 10 points reads as 1 there as well.
            vital(mp, maxMp, 110, &Player::ChangeEnergy, "MP_FX", "1");
            break;
        case T::armor:
            vital(armor, maxArmor, 111, &Player::ChangeArmor, nullptr, std::to_string(item.count));
            break;
        // The value is fixed and item.count isn't read. The level counts pieces while the Provider
        // counts money: three pieces add 3 to currCredit and 30 to credit.
        case T::credit:
            sound();
            if (level) ++level->currCredit;
            if (state) state->credit += 10;
            take();
            buzz();
            note("10");
            AddProgress("NoLongerABeggar", "RichMan");
            break;
        // The level keeps a flag here instead of a count, and no achievement progress is added.
        case T::SuperCredit:
            sound();
            if (level) level->superCredit = true;
            if (state) state->credit += 250;
            take();
            Message("pickup_super_credit", "Obtained 250 credits!");
            buzz();
            note("250");
            break;
        case T::ZCoin:
            sound();
            if (level) ++level->currZ;
            if (state) ++state->ZPoint;
            take();
            buzz();
            note("1");
            AddProgress("Collector", "Improver");
            break;
        case T::greenCard:
            card(&LevelEngine::greenCard, "PlayerStatus/GreenCard", "pickup_green_card",
                 "Obtained green access card");
            break;
        case T::blueCard:
            card(&LevelEngine::blueCard, "PlayerStatus/BlueCard", "pickup_blue_card",
                 "Obtained blue access card");
            break;
        case T::redCard:
            card(&LevelEngine::redCard, "PlayerStatus/RedCard", "pickup_red_card",
                 "Obtained red access card");
            break;
        case T::shotgun:
            firearm(&Player::shotgun, &Provider::shotgun, "pickup_shotgun", "Obtained weapon - Shotgun");
            ChangeWeapon("Shotgun");
            // Besides the cards, this is the one pick-up here that runs the item's event, and it
            // does so after the weapon is in hand.
            item.EventAfterPickup.Run(&item);
            break;
        case T::automat:
            firearm(&Player::automat, &Provider::automat, "pickup_automat", "Obtained weapon - Machine gun");
            ChangeWeapon("Automat");
            break;
        case T::plasmer:
            firearm(&Player::plasmer, &Provider::plasmer, "pickup_plasmer", "Obtained weapon - Plasma gun");
            ChangeWeapon("Plasmer");
            break;
        case T::quasar:
            firearm(&Player::quasar, &Provider::quasar, "pickup_quasar", "Obtained weapon - Quasar gun");
            ChangeWeapon("Quasar");
            break;
        case T::redShotgun:
            // The pistol (or whatever is in hand) stays; the shotgun's ownership comes with it.
            firearm(&Player::redShotgun, &Provider::shotgun, "pickup_red_shotgun",
                    "Obtained weapon - Red shotgun");
            break;
        case T::EnergyShot:
            power(&PSI::energyShot, &Provider::energyShot, &PSI::energyShotDamage, &Provider::energyShotDmg,
                  "EnergyShot", "pickup_energy_shot", "Obtained skill - Energy shot");
            break;
        // The strength copied for this power is a time, where the other two copy a damage value.
        case T::breakMind:
            power(&PSI::breakMind, &Provider::breakMind, &PSI::breakMindTimer, &Provider::breakMindTimer,
                  "BreakMind", "pickup_break_mind", "Obtained skill - Confusion");
            break;
        case T::HellFire:
            power(&PSI::hellfire, &Provider::hellFire, &PSI::hellfireDamage, &Provider::hellFireDmg,
                  "HellFire", "pickup_hell_fire", "Obtained skill - Hell Fire");
            break;
    }
}

}  // namespace ash
