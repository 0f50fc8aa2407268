/*
 * StairsTrigger widens the X limits of the player's MouseLook on entry and may close them again on
 * exit. AnalyticTrigger builds a JSON payload from the values its flags ask for and reports it,
 * with a named preference as an optional mark that it has already done so. TriggerEvent and
 * MainBehaviorTrigger are only registered here, which makes their call lists and methods reachable
 * by name.
 */
#include "world/TriggerRelays.h"

#include "flow/LevelEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "player/MouseLook.h"
#include "player/Player.h"
#include "state/Provider.h"
#include "world/Trigger.h"
#include "platform/core/FieldTraitsJson.h"

#include <nlohmann/json.hpp>

namespace ash {

namespace {
MouseLook* LookOf(const Collider& c) {
    return c.gameObject().GetComponent<MouseLook>();
}
}  // namespace

void StairsTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCollider(other)) return;
    if (MouseLook* look = LookOf(other)) {
        look->MinimumX = -kLimit;
        look->MaximumX = kLimit;
    }
}

void StairsTrigger::OnTriggerExit(Collider& other) {
    // The mode defaults to 1, so the limits set on entry stay in place unless CameraMode is stored
    // as 0. Entering makes no such check and widens them in each mode.
    if (!IsPlayerCollider(other) || Prefs::GetInt("CameraMode", 1) != 0) return;
    if (MouseLook* look = LookOf(other)) {
        look->MinimumX = 0;
        look->MaximumX = 0;
    }
}

void AnalyticTrigger::Start() {
    if (GameObject* marker = gameObject().GetChild(0)) marker->SetActive(false);
}

void AnalyticTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCollider(other)) return;
    // Without a preference name the trigger reports on each entry. With one, a stored 1 silences
    // it; the mark belongs to the name, not to this object, so triggers given the same name
    // silence each other.
    if (!PrefsSaveName.empty() && Prefs::GetInt(PrefsSaveName, 0) == 1) return;
    // Made an object explicitly because a default json value is null; with no flags set, the
    // report then carries an empty object.
    nlohmann::json payload = nlohmann::json::object();
    if (!ParamName.empty()) payload[ParamName] = ParamValue;
    // Fetched once for the four values taken from it. When there is no Provider their keys are
    // left out, so a missing value is not mistaken for a zero.
    Provider* p = Provider::InstanceOrNull();
    if (addGameDifficult && p) payload["game_difficult"] = static_cast<int32_t>(p->gameDifficult);
    if (addLevelTime)
        if (LevelEngine* level = LevelEngine::InstanceOrNull()) payload["level_time"] = level->levelTime;
    if (addPlayerHealth)
        if (Player* player = Player::InstanceOrNull()) payload["player_hp"] = player->hp;
    if (addTotalSuppliesUses && p) payload["supplies_uses"] = p->totalSuppliesUses;
    if (addTotalPistolAmmo && p) payload["pistol_ammo"] = p->gunBagAmmo;
    if (addTotalShotgunAmmo && p) payload["shotgun_ammo"] = p->shotgunBagAmmo;
    if (addPlayerDeathCount) payload["player_death"] = Prefs::GetInt("PLAYER_DEATH_COUNT", 0);
    if (addGameFps) {
        float dt = Time::unscaledDeltaTime();
        // The rate of this one frame, not an average. Adding 0.5 before the cast rounds to the
        // nearest whole number: 0.018 seconds gives 55.6 + 0.5, reported as 56 where plain
        // truncation would give 55. A frame time of zero reports 0 and avoids the division.
        payload["game_fps"] = dt > 0 ? static_cast<int>(1.f / dt + 0.5f) : 0;
    }
    Analytics::Report(EventName, payload);
    if (!PrefsSaveName.empty()) Prefs::SetInt(PrefsSaveName, 1);
}

ASH_REGISTER(TriggerEvent, Component) {
    t.Field("targetEvent", &TriggerEvent::targetEvent);
    t.Field("targetEvent2", &TriggerEvent::targetEvent2);
    t.Field("targetEvent3", &TriggerEvent::targetEvent3);
    t.Field("targetEvent4", &TriggerEvent::targetEvent4);
    t.Method("CallEvent", &TriggerEvent::CallEvent);
    t.Method("CallEvent2", &TriggerEvent::CallEvent2);
    t.Method("CallEvent3", &TriggerEvent::CallEvent3);
    t.Method("CallEvent4", &TriggerEvent::CallEvent4);
}

ASH_REGISTER(MainBehaviorTrigger, Component) {
    t.Field("onEnable", &MainBehaviorTrigger::onEnable);
    t.Field("onDisable", &MainBehaviorTrigger::onDisable);
    t.Field("onMouseDown", &MainBehaviorTrigger::onMouseDown);
    t.Field("onMouseUp", &MainBehaviorTrigger::onMouseUp);
    t.Field("onMouseEnter", &MainBehaviorTrigger::onMouseEnter);
    t.Field("onMouseExit", &MainBehaviorTrigger::onMouseExit);
}

ASH_REGISTER(StairsTrigger, Component) {}

ASH_REGISTER(AnalyticTrigger, Component) {
    using A = AnalyticTrigger;
    t.Field("EventName", &A::EventName);
    t.Field("ParamName", &A::ParamName);
    t.Field("ParamValue", &A::ParamValue);
    t.Field("addGameDifficult", &A::addGameDifficult);
    t.Field("addLevelTime", &A::addLevelTime);
    t.Field("addPlayerHealth", &A::addPlayerHealth);
    t.Field("addTotalSuppliesUses", &A::addTotalSuppliesUses);
    t.Field("addTotalPistolAmmo", &A::addTotalPistolAmmo);
    t.Field("addTotalShotgunAmmo", &A::addTotalShotgunAmmo);
    t.Field("addPlayerDeathCount", &A::addPlayerDeathCount);
    t.Field("addGameFps", &A::addGameFps);
    t.Field("PrefsSaveName", &A::PrefsSaveName);
}

}  // namespace ash
