#pragma once
// Whether a power may still act on an enemy: it lives and neither it nor anything above it is being
// destroyed.
#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"

namespace ash {

inline bool PsiCanReach(const Enemy* enemy) {
    if (!enemy || enemy->dead() || enemy->destroyPending()) return false;
    for (const GameObject* g = enemy->gameObjectPtr(); g; g = g->parent())
        if (g->destroyPending()) return false;
    return true;
}

}  // namespace ash
