#pragma once
// A pick-up lying in a level. `type` says what the player gains on touching it (the player decides,
// by the object's tag "Item"), `count` how much. In a playable level it adds itself to the level's
// credit and Z-coin totals and scales its amount to the difficulty once.
#include "platform/audio/AudioClip.h"
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

#include <cstdint>

namespace ash {

class Item : public Component {
  public:
    static constexpr const char* kTag = "Item";

    enum class Type : int32_t {
        handgunAMMO = 0,
        shotgunAMMO = 1,
        automatAMMO = 2,
        health = 3,
        energy = 4,
        credit = 5,
        armor = 6,
        greenCard = 7,
        blueCard = 8,
        redCard = 9,
        shotgun = 10,
        automat = 11,
        EnergyShot = 12,
        plasmer = 13,
        plasmerAMMO = 14,
        breakMind = 15,
        redShotgun = 16,
        quasar = 17,
        quasarAMMO = 18,
        SuperCredit = 19,
        HellFire = 20,
        ZCoin = 21,
    };

    Type type = Type::credit;
    int32_t count = 0;
    Sprite itemIcon;
    AudioClipRef pickupSound;
    bool canBeInitemChest = false;
    Sprite itemMiniIcon;
    Color notificationColor{1, 1, 1, 1};
    CallList EventAfterPickup;

    void Start() override;

    // Scales `count` to the game's difficulty; only the first call changes it.
    void SetDifficult();
    // Switches the item off for good: it stays in the scene, so a save sees it as taken.
    void Destroy();

    bool difficultySet() const { return difficultySet_; }
    // `count` after the difficulty's change (0 easy, 1 standart, 2 hard).
    static int32_t Adjusted(Type type, int32_t count, int32_t difficulty);

  private:
    bool difficultySet_ = false;
};

ASH_ENUM_NAMES(Item::Type, {0, "handgunAMMO"}, {1, "shotgunAMMO"}, {2, "automatAMMO"}, {3, "health"},
               {4, "energy"}, {5, "credit"}, {6, "armor"}, {7, "greenCard"}, {8, "blueCard"}, {9, "redCard"},
               {10, "shotgun"}, {11, "automat"}, {12, "EnergyShot"}, {13, "plasmer"}, {14, "plasmerAMMO"},
               {15, "breakMind"}, {16, "redShotgun"}, {17, "quasar"}, {18, "quasarAMMO"}, {19, "SuperCredit"},
               {20, "HellFire"}, {21, "ZCoin"});

}  // namespace ash
