#include "player/BreakMind.h"

#include "enemies/Enemy.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "player/PsiTarget.h"

namespace ash {

void BreakMind::OnDestroy() {
    // A dead or departing enemy has nothing to resume (its agent is already off).
    Enemy* enemy = targetEnemy.get();
    if (PsiCanReach(enemy)) enemy->ClearBreakMind();
}

ASH_REGISTER(BreakMind, Component) {
    t.Field("targetEnemy", &BreakMind::targetEnemy, kRuntime);
}

}  // namespace ash
