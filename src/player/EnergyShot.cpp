/*
 * Waits out activateTimer, lands one hit on the target and then destroys its own object, so the
 * blast does not repeat. The strike has to come before the object is switched off and destroyed.
 */
#include "player/EnergyShot.h"

#include "enemies/Enemy.h"
#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "player/Player.h"
#include "player/PsiTarget.h"

namespace ash {

void EnergyShot::Start() {
    _timer = activateTimer;
}

void EnergyShot::Update() {
    _timer -= Time::deltaTime();
    if (_timer > 0) return;
    Strike();
    gameObject().SetActive(false);
    Destroy(&gameObject());
}

void EnergyShot::Strike() {
    Enemy* enemy = targetEnemy.get();
    // The lines below use enemy without a null check of their own, so they rely on this test
    // turning down a missing target.
    if (!PsiCanReach(enemy)) return;
    if (UI* ui = UI::InstanceOrNull())
        if (GameObject* audio = enemy->gameObject().FindChild("Audio"))
            if (auto* source = audio->GetComponent<AudioSource>())
                source->PlayOneShot(ui->energyShotHitSound);
    Player* player = Player::InstanceOrNull();
    // With dmg 90 the end boss takes 30 and other enemies take 90.
    enemy->Hit(enemy->isEndBoss ? dmg * kBossShare : dmg, enemy->transform().position() + Vec3(0, 1, 0),
               player ? player->gameObject().name : "Player");
}

ASH_REGISTER(EnergyShot, Component) {
    t.Field("targetEnemy", &EnergyShot::targetEnemy, kRuntime);
    t.Field("dmg", &EnergyShot::dmg);
    t.Field("activateTimer", &EnergyShot::activateTimer);
    t.Field("_timer", &EnergyShot::_timer, kRuntime);
}

}  // namespace ash
