/*
 * Gives a pick-up its share in the level's totals and fits its amount to the difficulty. In a
 * playable level Start counts the item on the LevelEngine, then calls SetDifficult, which takes
 * the difficulty from the Provider and runs the amount through Adjusted. The flag difficultySet_
 * is what keeps a repeated request from scaling an amount twice.
 */
#include "world/Item.h"

#include "flow/LevelEngine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "world/WorldScene.h"

namespace ash {

// Integer division drops the fraction of the change: 7 rounds at difficulty 1 gain 280 / 100 = 2
// and become 9; 25 health at difficulty 2 loses 12 and becomes 13.
int32_t Item::Adjusted(Type type, int32_t count, int32_t difficulty) {
    if (difficulty != 1 && difficulty != 2) return count;
    switch (type) {
        case Type::handgunAMMO:
        case Type::shotgunAMMO:
        case Type::automatAMMO:
        case Type::plasmerAMMO:
        case Type::quasarAMMO:
            return count + count * (difficulty == 1 ? 40 : 60) / 100;
        case Type::health:
        case Type::armor:
            return count - count * (difficulty == 1 ? 30 : 50) / 100;
        default:
            return count;
    }
}

void Item::Start() {
    if (!InPlayableLevel()) return;
    if (LevelEngine* level = LevelEngine::InstanceOrNull()) {
        // The totals grow by one per pick-up, whatever its count.
        if (type == Type::credit) ++level->maxCredit;
        if (type == Type::ZCoin) ++level->maxZ;
    }
    SetDifficult();
}

void Item::SetDifficult() {
    // Start and a level's own calls may both ask; the amount is scaled once.
    if (difficultySet_) return;
    // Without a Provider the flag stays clear, so a later call can still scale the amount.
    if (!GameObject::Find("Provider")) return;
    Provider* p = Provider::InstanceOrNull();
    if (!p) return;
    difficultySet_ = true;
    count = Adjusted(type, count, static_cast<int32_t>(p->gameDifficult));
}

void Item::Destroy() {
    gameObject().SetActive(false);
}

ASH_REGISTER(Item, Component) {
    t.Field("type", &Item::type);
    t.Field("count", &Item::count);
    t.Field("itemIcon", &Item::itemIcon);
    t.Field("pickupSound", &Item::pickupSound);
    t.Field("canBeInitemChest", &Item::canBeInitemChest);
    t.Field("itemMiniIcon", &Item::itemMiniIcon);
    t.Field("notificationColor", &Item::notificationColor);
    t.Field("EventAfterPickup", &Item::EventAfterPickup);
    t.Method("SetDifficult", &Item::SetDifficult);
    t.Method("Destroy", &Item::Destroy);
}

}  // namespace ash
